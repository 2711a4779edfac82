#pragma once
// A display for the class library's tests: plays a queue of inputs to whichever window waits and
// stops the window when the queue is empty; records windows, message boxes and pop-up menus.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "outside/runtime/display.h"

class ScriptDisplay final : public rt::Display {
public:
    // A step runs when a window waits; it may act on the window before handing over its input.
    using Step = std::function<rt::Input(rt::Window&)>;

    static rt::Input input(rt::Input::Kind kind, int control = 0);

    ScriptDisplay();    // installs itself
    ~ScriptDisplay() override;

    ScriptDisplay& type(int control, std::string text);
    ScriptDisplay& press(int control);
    ScriptDisplay& key(int keycode, int control = 0);
    ScriptDisplay& close_box();
    ScriptDisplay& resize(int width, int height);
    ScriptDisplay& post(int event, int control = 0);   // queued on the window, then a wake-up
    ScriptDisplay& then(Step step);
    std::size_t steps_left() const { return script_.size(); }

    void open(rt::Window& w) override;
    void update(rt::Window&) override {}
    void close(rt::Window& w) override;
    rt::Input next_input(rt::Window& w) override;
    int message(const rt::Message& m) override;
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window& w, const std::vector<std::string>& items) override;
    std::string name() const override { return "script"; }

    std::vector<std::string> opened;    // titles, as each window opened
    std::vector<std::string> closed;
    std::vector<int> closed_responses;  // what each window's manager said it would answer
    std::vector<rt::Message> messages;
    std::vector<std::vector<std::string>> popups;
    std::deque<int> popup_answers;      // item numbers to choose, in turn; none left: dismissed

private:
    std::deque<Step> script_;
};
