/*
 * Keeps the pointer to the display in force, with a built-in fallback that answers at once. A
 * counter per thread records waits on the person; ask_file and ask_printer raise it before they
 * call the display, whereas code that calls the display directly has to call count_input_wait
 * itself.
 */
#include "outside/runtime/display.h"

#include <atomic>

namespace rt {
namespace {

// Until a display is installed nothing can answer: waits stop, boxes take their default.
class NoDisplay final : public Display {
public:
    void open(Window&) override {}
    void update(Window&) override {}
    void close(Window&) override {}
    Input next_input(Window&) override {
        Input stop;
        stop.kind = Input::Stop;
        return stop;
    }
    int message(const Message& m) override { return m.default_button; }
    std::optional<std::string> file_dialog(const FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "none"; }
};

NoDisplay no_display;
std::atomic<Display*> installed{nullptr};

}  // namespace

Display& display() {
    Display* d = installed.load();
    return d ? *d : no_display;
}

// Stores the bare pointer without taking ownership, so the display must outlive its use. Null
// brings the fallback back.
void install_display(Display* d) { installed.store(d); }

namespace {
thread_local std::uint64_t t_input_waits = 0;
}  // namespace

std::uint64_t input_waits() { return t_input_waits; }
void count_input_wait() { ++t_input_waits; }

std::optional<std::string> ask_file(const FileDialog& d) {
    count_input_wait();
    return display().file_dialog(d);
}

bool ask_printer(std::string& printer) {
    count_input_wait();
    return display().printer_dialog(printer);
}

}  // namespace rt
