#pragma once

#include <string>

namespace tx {

// What the project and task requests show the user; the user interface implements it.
class ProjectsUi {
  public:
    virtual ~ProjectsUi() = default;
    // A message box with `text`, `title` and a warning icon; returns when the user has closed it.
    virtual void showWarning(const std::string& text, const std::string& title) = 0;
};

}  // namespace tx
