#pragma once

#include <string>
#include <vector>

#include "protocol/projects_ui.h"

namespace tx::test {

struct ShownMessage {
    std::string text;
    std::string title;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Keeps every warning the project requests showed.
class RecordingProjectsUi final : public ProjectsUi {
  public:
    void showWarning(const std::string& text, const std::string& title) override {
        shown.push_back({text, title});
    }
    std::vector<ShownMessage> shown;
};

}  // namespace tx::test
