/*
 * Logs the calls that reach a window manager and its components, so that a test can compare their
 * order. Probe writes its line and hands over to the base class, with the test's handlers hung in
 * between, while Recorder only logs and gives preset answers. A Recorder writes into a log it is
 * given by reference; if that is the Probe's, the lines of both stand in call order.
 */
#include "outside/classlib/tests/probe.h"

#include "outside/runtime/events.h"

using classlib::kLevelBenign;

int Probe::Init() {
    if (before_init)
        if (int rc = before_init(*this)) return rc;
    if (int rc = WindowManager::Init()) return rc;
    if (after_init)
        if (int rc = after_init(*this)) return rc;
    // Reached only when both handlers and the base Init answered zero, so a refused start never
    // opens the window.
    Open(window_to_open);
    return kLevelBenign;
}

int Probe::Kill() {
    // Logged after the base has run because the line carries its result; whatever is logged during
    // the base Kill therefore stands before it.
    const int rc = WindowManager::Kill();
    log.push_back("kill " + std::to_string(rc));
    return rc;
}

void Probe::Ask() {
    log.push_back("ask");
    WindowManager::Ask();
}

void Probe::Reset(bool force) {
    if (log_resets) log.push_back(force ? "reset forced" : "reset");
    WindowManager::Reset(force);
}

int Probe::TakeAccepted() {
    log.push_back("accepted " + std::to_string(field()) + (accepting_all() ? " (all)" : ""));
    auto it = on_accepted.find(field());
    if (it != on_accepted.end())
        if (int rc = it->second(*this)) return rc;
    return WindowManager::TakeAccepted();
}

int Probe::TakeCompleted() {
    log.push_back("completed");
    return WindowManager::TakeCompleted();
}

int Probe::TakeCloseEvent() {
    log.push_back("close");
    // A preset answer replaces the base's handling altogether, even when it is zero.
    if (!close_answers.empty()) {
        int rc = close_answers.front();
        close_answers.erase(close_answers.begin());
        return rc;
    }
    return WindowManager::TakeCloseEvent();
}

int Probe::TakeNotify() {
    log.push_back("notify");
    return WindowManager::TakeNotify();
}

void Probe::OnCloseEventCancelled() { log.push_back("close cancelled"); }

void Recorder::Reset(bool force) { log_.push_back(name_ + (force ? " reset forced" : " reset")); }

// Asking takes the request back, so one Accepted event leads to one reset and not to one at every
// later question.
bool Recorder::ResetRequired() {
    bool r = reset_required_;
    reset_required_ = false;
    return r;
}

void Recorder::Update() { log_.push_back(name_ + " update"); }

void Recorder::UpdateWindow() { log_.push_back(name_ + " redraw"); }

void Recorder::Kill() { log_.push_back(name_ + " kill"); }

int Recorder::TakeEvent(const rt::Event& e) {
    if (e.event != rt::event::Accepted) return kLevelBenign;
    log_.push_back(name_ + " accepted " + std::to_string(e.control));
    // Independent of the answer below: the same control can both ask for a reset and return a
    // level of its own.
    if (e.control == reset_required_after) reset_required_ = true;
    return e.control == answer_accepted_on ? answer : kLevelBenign;
}
