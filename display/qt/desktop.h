#pragma once
// The desktop for the host program: the Qt application, the desktop display and the host frame.
// This header names nothing of Qt, so that the host stays free of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Windows can be shown to a person: DISPLAY or WAYLAND_DISPLAY names a server that answers, or
// QT_QPA_PLATFORM names a platform that shows windows (offscreen and minimal show none). When a
// display is named but cannot be used, `why` says so in one line.
bool available(std::string* why = nullptr);

// One procedure the frame's menu offers, under its group.
struct MenuEntry {
    std::string group;
    std::string text;
    std::function<void()> run;   // on the GUI thread; starts the procedure where it is to run
};

// The Qt application and the desktop display in force, while it lives. Made and destroyed on the
// process's main thread, which becomes the GUI thread.
class Session {
public:
    Session(int& argc, char** argv);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // `moltra call` without a script shows its windows here.
    void serve_calls();
    // Shows the host frame (title, menu of the entries, the MDI area, a status bar) and runs it
    // until the user closes it; the windows still open are asked to close first. The exit status.
    int run_frame(const std::string& title, std::vector<MenuEntry> entries);
    // Closes the frame, its windows first, as the person ending the program asks; from any thread.
    void end_program();
    // The frame's status bar; from any thread.
    void show_status(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
