#pragma once
// A window manager and a component that write down what reaches them, for the class library's
// tests; handlers of a test can be hung on either.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outside/classlib/window_manager.h"

// Runs its window: the base Init, then the test's own steps, then the window opens.
class Probe : public classlib::WindowManager {
public:
    using Handler = std::function<int(Probe&)>;
    explicit Probe(rt::Window& w) : window_to_open(w) {}

    int Init() override;
    int Kill() override;
    void Ask() override;
    void Reset(bool force) override;
    int TakeAccepted() override;
    int TakeCompleted() override;
    int TakeCloseEvent() override;
    int TakeNotify() override;
    void OnCloseEventCancelled() override;

    rt::Window& window_to_open;
    std::vector<std::string> log;
    Handler before_init;                    // non-zero: refused before the base Init runs
    Handler after_init;                     // non-zero: refused after it
    std::map<int, Handler> on_accepted;     // by control; non-zero answers stop the event
    std::vector<int> close_answers;         // TakeCloseEvent's answers in turn; then the base's
    bool log_resets = false;
};

class Recorder : public classlib::WindowComponent {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void Reset(bool force) override;
    bool ResetRequired() override;
    void Update() override;
    void UpdateWindow() override;
    void Kill() override;
    int TakeEvent(const rt::Event& e) override;

    int answer_accepted_on = 0;             // the control whose Accepted gets `answer`
    int answer = classlib::kLevelBenign;
    int reset_required_after = 0;           // the control whose Accepted asks for a reset

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool reset_required_ = false;
};
