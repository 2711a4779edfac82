/*
 * Fills one static table with captureless lambdas that forward to Session, so the host reaches the
 * Qt code through plain pointers; what open creates, close deletes.
 */
#include "display/qt/module.h"

extern "C" __attribute__((visibility("default"))) const desktop::Module* moltra_desktop_module() {
    using desktop::Session;
    // Positional: the entries must keep the order of Module's fields.
    static const desktop::Module module{
        [](std::string* why) { return desktop::available(why); },
        [](int& argc, char** argv) { return new Session(argc, argv); },
        [](Session* s) { delete s; },
        [](Session& s) { s.serve_calls(); },
        [](Session& s, const std::string& title, std::vector<desktop::MenuEntry> entries) {
            return s.run_frame(title, std::move(entries));
        },
        [](Session& s) { s.end_program(); },
        [](Session& s, const std::string& text) { s.show_status(text); },
    };
    return &module;
}
