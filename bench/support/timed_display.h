#pragma once
// A display that answers a window from a fixed list and notes when the window waits: the wait
// that follows an answer ends the step the answer started, so a benchmark times its steps.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "outside/runtime/display.h"
#include "outside/runtime/window.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Each answer is taken when the window waits, the time noted: the wait that follows an answer ends
// the step it started.
class TimedDisplay final : public rt::Display {
public:
    struct Answer {
        rt::Input::Kind kind;
        std::string control;
        std::string text;
        int row = 0;
        int keycode = 0;
    };

    explicit TimedDisplay(std::vector<Answer> answers) : answers_(std::move(answers)) { rt::install_display(this); }
    ~TimedDisplay() override { rt::install_display(nullptr); }

    void open(rt::Window&) override {}
    void update(rt::Window&) override {}
    void close(rt::Window&) override {}
    rt::Input next_input(rt::Window& w) override {
        waits.push_back(Clock::now());
        rt::Input in;
        in.kind = rt::Input::Stop;
        if (next_ >= answers_.size()) return in;
        const Answer& a = answers_[next_++];
        const rt::Control* c = a.control.empty() ? nullptr : w.find(a.control);
        in.kind = a.kind;
        in.control = c ? c->number : 0;
        in.text = a.text;
        in.row = a.row;
        in.keycode = a.keycode;
        answered.push_back(Clock::now());
        return in;
    }
    int message(const rt::Message& m) override {
        ++messages;
        last_message = m.text;
        return m.default_button;
    }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "bench"; }

    std::vector<Clock::time_point> waits, answered;
    int messages = 0;
    std::string last_message;   // the text of the last box, to say why a run failed

private:
    std::vector<Answer> answers_;
    std::size_t next_ = 0;
};

inline double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace bench
