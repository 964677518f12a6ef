#pragma once

namespace tx::login_text {

// What the login tells the user, word for word.
inline constexpr const char* kLoginTitle = "Login";
inline constexpr const char* kEnterUserName = "Please enter user name";
inline constexpr const char* kCannotConnect =
    "Cannot connect to the server. Please try again later.";
inline constexpr const char* kWrongCredentials = "Wrong user name or password. Please try again.";
inline constexpr const char* kServerBusy =
    "Server is temporarily not available. Please try again later.";
inline constexpr const char* kAddressNotAllowed =
    "You are not allowed to log in from the current IP address.";
inline constexpr const char* kClockTooFarOff =
    "It looks that the time on your local machine is too different from the real time.\n"
    "Please make sure that the time on your local machine is correct.";
inline constexpr const char* kNoActiveProject =
    "You do not have any active project assigned to you.\n"
    "Please contact your manager to assign an active project to you.";
// Appended to the product display name for the captions of errors.
inline constexpr const char* kFatalErrorCaption = "- Error ";
inline constexpr const char* kErrorCaption = " - Error";

}  // namespace tx::login_text
