/*
 * Plays the user for windows and message boxes so that a test can run a form without a screen. The
 * test queues steps and answers through calls that return the display itself and can be chained,
 * then runs the code, which takes them from the front in order. Creating the object installs it as
 * the display of the whole process, and destroying it installs none, so it has to outlive the code
 * under test and two must not overlap.
 */
#pragma once
// A display for tests: windows take their input from a queue of steps, message boxes their
// answers from a queue (the default button once it runs dry). It remembers what was shown.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "outside/runtime/display.h"

class ScriptedDisplay final : public rt::Display {
public:
    struct Step {
        rt::Input input;
        std::string control;                      // resolved in the waiting window ("?LOC:Id")
        std::function<void(rt::Window&)> look;    // runs instead of input, then the next step
    };

    ScriptedDisplay() { rt::install_display(this); }
    ~ScriptedDisplay() override { rt::install_display(nullptr); }

    ScriptedDisplay& type(std::string control, std::string text) {
        return add(rt::Input::Type, std::move(control), std::move(text));
    }
    ScriptedDisplay& press(std::string control) { return add(rt::Input::Press, std::move(control)); }
    ScriptedDisplay& choose(std::string control, int row) { return add(rt::Input::Select, std::move(control), {}, row); }
    ScriptedDisplay& key(int keycode, std::string control = {}) {
        return add(rt::Input::Key, std::move(control), {}, 0, keycode);
    }
    ScriptedDisplay& close() { return add(rt::Input::Close, {}); }
    ScriptedDisplay& look(std::function<void(rt::Window&)> fn) {
        // The step's input stays at its defaults, since next_input never returns it.
        steps.push_back(Step{{}, {}, std::move(fn)});
        return *this;
    }
    ScriptedDisplay& answer(int button) {
        answers.push_back(button);
        return *this;
    }

    void open(rt::Window& w) override { opened.push_back(w.title); }
    void update(rt::Window&) override {}
    void close(rt::Window& w) override { closed.push_back(w.title); }
    // A look step runs and the loop moves on, so several can stand before one input; the function
    // may itself queue further steps.
    rt::Input next_input(rt::Window& w) override {
        while (!steps.empty()) {
            Step s = std::move(steps.front());
            steps.pop_front();
            if (s.look) {
                s.look(w);
                continue;
            }
            if (!s.control.empty()) {
                rt::Control* c = w.find(s.control);
                // The name is resolved only now, against the window that is waiting, so a step can
                // be queued before its window exists. A name that is not found becomes -1.
                s.input.control = c ? c->number : -1;
            }
            return s.input;
        }
        // An empty queue answers with Stop instead of waiting, and the count lets a test see that
        // its script was too short.
        ++starved;
        rt::Input stop;
        stop.kind = rt::Input::Stop;
        return stop;
    }
    int message(const rt::Message& m) override {
        messages.push_back(m);
        if (answers.empty()) return m.default_button;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    void beep() override { ++beeps; }
    std::string name() const override { return "scripted"; }

    std::deque<Step> steps;
    std::deque<int> answers;
    std::vector<rt::Message> messages;
    std::vector<std::string> opened, closed;
    int beeps = 0;
    int starved = 0;   // waits the script had no input for

private:
    ScriptedDisplay& add(rt::Input::Kind kind, std::string control, std::string text = {}, int row = 0,
                         int keycode = 0) {
        Step s;
        s.input.kind = kind;
        s.input.text = std::move(text);
        s.input.row = row;
        s.input.keycode = keycode;
        s.control = std::move(control);
        steps.push_back(std::move(s));
        return *this;
    }
};
