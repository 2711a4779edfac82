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

void install_display(Display* d) { installed.store(d); }

}  // namespace rt
