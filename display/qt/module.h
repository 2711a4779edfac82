#pragma once
// The desktop display as a module (moltra_desktop.so beside the program) that the host opens only
// when windows are to be shown: a headless run never loads Qt. The entry points of desktop.h as
// one table, found by the C name below. Names nothing of Qt.
#include <string>
#include <vector>

#include "display/qt/desktop.h"

namespace desktop {

struct Module {
    bool (*available)(std::string* why);
    Session* (*open)(int& argc, char** argv);
    void (*close)(Session* session);
    void (*serve_calls)(Session& session);
    int (*run_frame)(Session& session, const std::string& title, std::vector<MenuEntry> entries);
    void (*end_program)(Session& session);
    void (*show_status)(Session& session, const std::string& text);
};

}  // namespace desktop

extern "C" const desktop::Module* moltra_desktop_module();
