#pragma once

#include <string>

namespace tx::dev {

// The object keys an auxiliary screenshot's images are stored under, apart from the slot images
// ("screen_<file id>.jpg") so that neither can stand in for the other.
inline std::string AuxiliaryImageKey(const std::string& fileId) {
    return "auxiliary_" + fileId + ".jpg";
}

inline std::string AuxiliaryWebcamKey(const std::string& fileId) {
    return "auxiliary_video_" + fileId + ".jpg";
}

}  // namespace tx::dev
