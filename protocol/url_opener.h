#pragma once

#include <string>

namespace tx {

// Opens an address with the desktop's default action (the user's browser). The user interface
// implements it.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not open it.
    virtual bool openUrl(const std::string& address) = 0;
};

}  // namespace tx
