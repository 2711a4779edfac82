/*
 * Turns scripted user actions into a queue of steps and plays them back, one for each time a
 * window waits for input. The builder methods wrap an input in a step and go through then(), which
 * returns the display so calls can be chained. What windows, messages and menus do is recorded in
 * public vectors for the test to compare.
 */
#include "outside/classlib/tests/script_display.h"

rt::Input ScriptDisplay::input(rt::Input::Kind kind, int control) {
    rt::Input in;
    in.kind = kind;
    in.control = control;
    return in;
}

ScriptDisplay::ScriptDisplay() { rt::install_display(this); }

// Leaves no display installed, even if another one was installed before this one.
ScriptDisplay::~ScriptDisplay() { rt::install_display(nullptr); }

ScriptDisplay& ScriptDisplay::then(Step step) {
    script_.push_back(std::move(step));
    return *this;
}

ScriptDisplay& ScriptDisplay::type(int control, std::string text) {
    rt::Input in = input(rt::Input::Type, control);
    in.text = std::move(text);
    return then([in](rt::Window&) { return in; });
}

ScriptDisplay& ScriptDisplay::press(int control) {
    return then([control](rt::Window&) { return input(rt::Input::Press, control); });
}

ScriptDisplay& ScriptDisplay::key(int keycode, int control) {
    rt::Input in = input(rt::Input::Key, control);
    in.keycode = keycode;
    return then([in](rt::Window&) { return in; });
}

ScriptDisplay& ScriptDisplay::close_box() {
    return then([](rt::Window&) { return input(rt::Input::Close); });
}

ScriptDisplay& ScriptDisplay::resize(int width, int height) {
    rt::Input in = input(rt::Input::Resize);
    in.width = width;
    in.height = height;
    return then([in](rt::Window&) { return in; });
}

ScriptDisplay& ScriptDisplay::post(int event, int control) {
    return then([event, control](rt::Window& w) {
        // The event is posted when the step runs, not when the script is written, so it keeps its
        // place among the other inputs.
        w.post(event, control);
        return input(rt::Input::Wake);
    });
}

void ScriptDisplay::open(rt::Window& w) { opened.push_back(w.title); }

void ScriptDisplay::close(rt::Window& w) {
    closed.push_back(w.title);
    // Pushed together with the title, so equal indexes in the two vectors belong to the same
    // window.
    closed_responses.push_back(w.response);
}

rt::Input ScriptDisplay::next_input(rt::Window& w) {
    if (script_.empty()) return input(rt::Input::Stop);
    // The step is taken off the queue before it runs, so steps_left() no longer counts it and it
    // may queue further steps.
    Step step = std::move(script_.front());
    script_.pop_front();
    return step(w);
}

int ScriptDisplay::message(const rt::Message& m) {
    messages.push_back(m);
    return m.default_button;
}

int ScriptDisplay::popup(rt::Window&, const std::vector<std::string>& items) {
    popups.push_back(items);
    if (popup_answers.empty()) return 0;
    int n = popup_answers.front();
    popup_answers.pop_front();
    return n;
}
