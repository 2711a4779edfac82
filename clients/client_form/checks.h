#pragma once
// The checks of the full client form's save, in the order they run. Each step reads the client
// buffer (CLI) and what it looks up, and says whether the save goes on, stops with a message or
// asks first; the runner shows what the first step that does not pass found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/check_findings.h"

namespace rt {
class Window;
}

namespace clients::client_form {

// What the checks read besides the thread's buffers.
struct CheckInput {
    int request = 0;          // 1 add, 2 change, 3 delete, 6 view
    std::int32_t age = 0;     // Loc:Edad, whole years
};

// What a step found.
using Finding = core::CheckFinding;

struct CheckStep {
    int number;               // its place in the order, from 1
    std::string_view what;
    Finding (*run)(const CheckInput&);
};

// The steps in the order they run.
const std::vector<CheckStep>& check_steps();

struct CheckOutcome {
    int level = 0;            // 0 the save goes on; 5 it stays
    int step = 0;             // the step that stopped it, 0 when none did
};

// Runs the steps in order and shows the finding of each that does not pass: a beep, the box,
// the focus or the posted event. `window` may be null (no focus, no posted event).
CheckOutcome run_checks(const CheckInput& in, rt::Window* window);

// The operation letter of a request for the client-type rights: "A", "C", "B" or "V".
const char* rights_letter(int request);

}  // namespace clients::client_form
