#pragma once
// What one check of a form's save found, and how the form shows it: the chains of checks of the
// record forms (clients, contracts) are tables of small functions that each answer one of these.
#include <functional>
#include <string>
#include <string_view>

#include "outside/runtime/message.h"

namespace rt {
class Control;
class Window;
}  // namespace rt

namespace core {

struct CheckFinding {
    enum Kind {
        Pass,     // the chain goes on
        Refuse,   // a beep, the box and the focus; the form stays open
        Ask,      // a Yes/No question, No the default: No stays, Yes goes on
        Quiet,    // stays without a box of the form's own (what the check called has shown one)
        Post,     // stays and presses the control `post` (an accepted event)
    };
    Kind kind = Pass;
    std::string text{};
    std::string_view caption{};
    rt::Icon icon = rt::Icon::None;
    std::string_view focus{};   // the control that takes the focus after a refusal
    std::string_view post{};
};

struct FindingDisplay {
    bool beep_before_question = false;
    // The control a refusal's focus names; the window's control of that name when empty.
    std::function<const rt::Control*(rt::Window&, std::string_view)> focus_target{};
};

// Shows a finding that is not Pass (the window may be null: no focus, no press); true when the
// chain goes on (Pass, or Yes to the question).
bool show_finding(const CheckFinding& finding, rt::Window* window, const FindingDisplay& how = {});

}  // namespace core
