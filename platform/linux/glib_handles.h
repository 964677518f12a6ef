#pragma once

#include <gio/gio.h>

#include <memory>

namespace tx {

// Owners for the GLib objects the platform code receives, freed with their own functions.
struct GCharFree {
    void operator()(gchar* text) const { g_free(text); }
};
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GHashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

using GCharPtr = std::unique_ptr<gchar, GCharFree>;
using GDBusConnectionPtr = std::unique_ptr<GDBusConnection, GObjectUnref>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GHashTablePtr = std::unique_ptr<GHashTable, GHashTableUnref>;

// Receives the error of a GLib call through `&out` and takes ownership when it goes:
//   GErrorOut error; call(..., &error.raw); if (error) ... error->message
class GErrorOut {
  public:
    GErrorOut() = default;
    GErrorOut(const GErrorOut&) = delete;
    GErrorOut& operator=(const GErrorOut&) = delete;
    ~GErrorOut() {
        if (raw != nullptr) {
            g_error_free(raw);
        }
    }
    explicit operator bool() const { return raw != nullptr; }
    const GError* operator->() const { return raw; }

    GError* raw = nullptr;
};

}  // namespace tx
