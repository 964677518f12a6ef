#pragma once

#include <functional>
#include <string>

#include "engine/offline_time_prompt.h"
#include "queue/slot_values.h"

namespace tx {

class IdleCheckView;

enum class BoxIcon { None, Information, Warning, Error };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// A message box: its text, caption, icon and buttons.
struct MessageBox {
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
};

// What the tray shows of the session.
struct TrayState {
    bool suspended = false;
    // The program is about to end because the clock went back: every menu entry is greyed.
    bool terminating = false;
};

// Everything the logging session shows the person and every window it opens. The Qt client
// implements it with windows, the headless client with console lines, tests with a recorder.
// Every call comes on the session's event loop and returns at once: what the person answers
// comes back through a callback, later, on the same loop.
class SessionUi {
  public:
    virtual ~SessionUi() = default;

    // A notice in the status window, such as "... has been suspended"; `kind` chooses its look.
    virtual void showStatusNotice(const std::string& text, int kind) = 0;
    virtual void showStatusWindow() = 0;
    virtual void closeStatusWindow() = 0;
    // The tray icon and tooltip after the session's state changed.
    virtual void updateTray(const TrayState& state) = 0;
    // Adds the tray icon again when the desktop lost it.
    virtual void recreateTrayIconIfGone() = 0;

    virtual void openTimeWidget() = 0;
    // Refreshes the time widget when it is open.
    virtual void refreshTimeWidget() = 0;

    // Opens the project dialog or brings it to the front; a code above 0 makes it refresh its
    // project list with that code.
    virtual void openProjectDialog(int refreshCode) = 0;
    // Opens the task dialog or brings it to the front; with `refresh` it reloads its task list.
    virtual void openTaskDialog(bool refresh) = 0;
    virtual void closeTaskDialog() = 0;

    // The suspend reminder window with the local time of the suspension ("%H:%M").
    virtual void openSuspendReminder(const std::string& suspendedSince) = 0;
    // Closes the suspend dialog and the suspend reminder window when open.
    virtual void closeSuspendWindows() = 0;

    // The offline-time window with its period, or the open one brought to the front (it keeps
    // its earlier period). Its OK opens the prompt's address in the browser.
    virtual void openOfflineTimeWindow(const OfflineTimePrompt& prompt) = 0;
    // The idle check window.
    virtual IdleCheckView& idleCheckView() = 0;

    // The service's system message; `onClosed` runs once the person has closed it.
    virtual void showSystemMessage(const std::string& title, const std::string& body, int shutdown,
                                   std::function<void()> onClosed) = 0;
    // `onAnswer` runs with the button the person chose; it may be empty.
    virtual void showMessageBox(const MessageBox& box, std::function<void(BoxAnswer)> onAnswer) = 0;

    // The screenshot notification of a slot; `decided` runs once with true to submit the slot
    // and false when the person discarded it.
    virtual void showScreenshotNotification(const SlotValues& slot,
                                            std::function<void(bool submit)> decided) = 0;
    // Closes the notification without a decision (its slot was submitted by the session).
    virtual void closeScreenshotNotification() = 0;
    // Plays a sound file of the application folder once; `played` runs when it has ended (at
    // once when the file is missing).
    virtual void playSound(const std::string& fileName, std::function<void()> played) = 0;
    // Opens an http or https address in the default browser.
    virtual void openInBrowser(const std::string& address) = 0;
    // The forced (`forced`) or the optional upgrade dialog with the version the service offers
    // and the upgrade address; `onAnswer` runs with true when the person chose to upgrade.
    virtual void showUpgradeDialog(bool forced, const std::string& version,
                                   const std::string& address,
                                   std::function<void(bool upgrade)> onAnswer) = 0;
    // Opens a file with the desktop's default program for its kind; nothing comes back.
    virtual void openFile(const std::string& path) = 0;

    // Ends the program once control returns to its event loop.
    virtual void quitApplication() = 0;
};

}  // namespace tx
