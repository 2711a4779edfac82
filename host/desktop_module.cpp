/*
 * Decides from the environment whether a window could be seen, loads the display module on first
 * need, and forwards each Desktop call to it. Opening checks the display first, then loads the
 * module and asks whether it is available, and only then opens a session. The module pointer is
 * shared by the whole process, while each Desktop holds its own session.
 */
#include "host/desktop_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace host {

namespace {

bool set(const char* name) {
    // A variable set to an empty string counts as unset.
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool display_named() {
    if (set("QT_QPA_PLATFORM")) {
        std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        // Options after a colon are dropped: "offscreen:x" gives "offscreen", so the answer is
        // false even when DISPLAY is set.
        std::string_view name = platform.substr(0, platform.find(':'));
        // Platforms that draw into memory show nobody a window.
        return name != "offscreen" && name != "minimal" && name != "minimalegl";
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

const desktop::Module* desktop_module(std::string* why) {
    static std::once_flag once;
    static const desktop::Module* module = nullptr;
    static std::string failure;
    // Runs once even with several threads calling; a failure is kept too, so later calls report
    // the same reason without trying again.
    std::call_once(once, [] {
        std::error_code ec;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path = (program.parent_path() / "moltra_desktop.so").string();
        // RTLD_NOW makes unresolved symbols fail here, not in a later call. The handle is never
        // closed, so the module's pointers stay valid.
        void* handle = ec ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            failure = "the desktop display cannot be loaded (" + (error ? std::string(error) : path) + ")";
            return;
        }
        auto entry = reinterpret_cast<const desktop::Module* (*)()>(dlsym(handle, "moltra_desktop_module"));
        if (!entry) {
            failure = "the desktop display " + path + " has no entry point";
            return;
        }
        module = entry();
    });
    if (!module && why) *why = failure;
    return module;
}

std::unique_ptr<Desktop> Desktop::open(int& argc, char** argv, std::string* why) {
    // Here `why` stays untouched.
    if (!display_named()) return nullptr;
    const desktop::Module* module = desktop_module(why);
    if (!module || !module->available(why)) return nullptr;
    return std::unique_ptr<Desktop>(new Desktop(module, module->open(argc, argv)));
}

Desktop::~Desktop() { module_->close(session_); }

void Desktop::serve_calls() { module_->serve_calls(*session_); }

int Desktop::run_frame(const std::string& title, std::vector<desktop::MenuEntry> entries) {
    return module_->run_frame(*session_, title, std::move(entries));
}

void Desktop::end_program() { module_->end_program(*session_); }

void Desktop::show_status(const std::string& text) { module_->show_status(*session_, text); }

}  // namespace host
