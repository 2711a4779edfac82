/*
 * Turns the finding of one save check into beeps, boxes, focus or a pressed control, and tells the
 * caller whether its chain of checks may go on.
 */
#include "core/frame/check_findings.h"

#include "outside/runtime/display.h"
#include "outside/runtime/events.h"
#include "outside/runtime/window.h"

namespace core {

bool show_finding(const CheckFinding& f, rt::Window* window, const FindingDisplay& how) {
    switch (f.kind) {
        case CheckFinding::Pass: return true;
        case CheckFinding::Quiet: return false;
        case CheckFinding::Post:
            if (window)
                if (const rt::Control* c = window->find(f.post)) window->post(rt::event::Accepted, c->number);
            return false;
        case CheckFinding::Ask:
            if (how.beep_before_question) rt::display().beep();
            // Any answer other than Yes keeps the form open.
            return rt::message(f.text, f.caption, f.icon, rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) == rt::kButtonYes;
        case CheckFinding::Refuse:
            rt::display().beep();
            rt::message(f.text, f.caption, f.icon);
            if (window && !f.focus.empty()) {
                // A focus_target that is set replaces the lookup by name: if it returns null, no
                // control is selected.
                const rt::Control* c = how.focus_target ? how.focus_target(*window, f.focus) : window->find(f.focus);
                if (c) window->select(c->number);
            }
            return false;
    }
    // Reached only by a kind outside the enumeration, which stops the chain.
    return false;
}

}  // namespace core
