#pragma once
// The host's way to the desktop: the display module is opened only when a window is to be shown
// on a display, so that the program without one (scripts, services) does not load Qt.
#include <memory>
#include <string>
#include <vector>

#include "display/qt/module.h"

namespace host {

class Desktop {
public:
    // The desktop, when windows can be shown; nullptr otherwise. When a display is named but
    // cannot be used (or the module cannot be loaded), `why` says so in one line.
    static std::unique_ptr<Desktop> open(int& argc, char** argv, std::string* why);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    void serve_calls();
    int run_frame(const std::string& title, std::vector<desktop::MenuEntry> entries);
    void end_program();
    void show_status(const std::string& text);

private:
    Desktop(const desktop::Module* module, desktop::Session* session) : module_(module), session_(session) {}
    const desktop::Module* module_;
    desktop::Session* session_;
};

// Whether the environment names a display that could show windows at all, without loading Qt:
// DISPLAY, WAYLAND_DISPLAY or a QT_QPA_PLATFORM that draws somewhere a person sees.
bool display_named();
// The display module: loaded once, from beside the program; nullptr with `why` when it cannot be.
const desktop::Module* desktop_module(std::string* why);

}  // namespace host
