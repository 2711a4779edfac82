#pragma once
// The checks of the full client form's save, in the order they run. Each step reads the client
// buffer (CLI) and what it looks up, and says whether the save goes on, stops with a message or
// asks first; the runner shows what the first step that does not pass found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/message.h"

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
struct Finding {
    enum Kind {
        Pass,     // the save goes on
        Refuse,   // a message and the form stays open
        Ask,      // a Yes/No question, No the default: No stays, Yes goes on
        Quiet,    // stays without a message of the form's own (the table's error was shown)
        Post,     // stays and opens a window of the form by an accepted event to `post`
    };
    Kind kind = Pass;
    std::string text{};
    std::string_view caption{};
    rt::Icon icon = rt::Icon::None;
    std::string_view focus{};   // the control that takes the focus
    std::string_view post{};
};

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
