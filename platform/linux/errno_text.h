#pragma once

#include <string>
#include <system_error>

namespace tx {

// The system's description of an errno value, such as "No such file or directory".
inline std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

}  // namespace tx
