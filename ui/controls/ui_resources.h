#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tx {

// Registers the artwork of ui/resources (built into a static library, so nothing else pulls it
// in); windows call it before loading an icon. Registers once per process.
void EnsureUiResources();

// One of the project's pictures (":/tx/...") as an icon, and drawn at `size` x `size` pixels.
QIcon ArtIcon(const QString& resource);
QPixmap ArtPixmap(const QString& resource, int size);

}  // namespace tx
