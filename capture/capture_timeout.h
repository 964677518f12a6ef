#pragma once

namespace tx {

// The capture programs' time-out when the service sets none.
inline constexpr int kDefaultCaptureTimeoutSeconds = 60;

// The time-out the capture programs run with: the service's `capturetimeout`, or 60 seconds when
// it is 0 or less, so that a capture program never runs without a limit.
constexpr int CaptureTimeoutSeconds(int serviceValue) {
    return serviceValue > 0 ? serviceValue : kDefaultCaptureTimeoutSeconds;
}

}  // namespace tx
