#pragma once
// Message boxes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Icon { None, Stop, Question, Exclamation, Information };

// Buttons are bits; a box offers any set of them and answers with the one chosen.
enum Button : int {
    kButtonOk = 1,
    kButtonYes = 2,
    kButtonNo = 4,
    kButtonAbort = 8,
    kButtonRetry = 16,
    kButtonIgnore = 32,
    kButtonCancel = 64,
    kButtonHelp = 128,
};

struct Message {
    std::string text;        // "|" separates lines
    std::string caption;
    Icon icon = Icon::None;
    int buttons = kButtonOk;
    int default_button = kButtonOk;
    // Buttons of the box's own ("&Abrir Archivo"), one for each button bit offered, lowest first;
    // empty: the standard buttons.
    std::vector<std::string> texts = {};
};

// Shows the box on the display in force (rt::display()) and returns the button chosen; without a
// display the default button answers. No buttons means OK; a default that is not one of the
// buttons means the first of them.
int message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
            int buttons = kButtonOk, int default_button = 0);

// A box with buttons of its own ("&Abrir|Ca&ncelar", "|" between them); answers the number (from 1)
// of the button chosen. `default_number` 0 is the first.
int choose(std::string_view text, std::string_view caption, Icon icon, std::string_view buttons,
           int default_number = 0);

// The runtime's stop box: the text with the stop icon, Abort and Ignore (Ignore the default).
// Abort runs the program-end handler, which ends the program as its host does (it may not come
// back); Ignore, or Abort without a handler, goes on. Answers the button chosen.
int stop(std::string_view text);
// What ending the program means to the host: `moltra call` prints what it has and exits, the
// desktop frame closes its windows and stops the library. Empty: the program goes on.
void set_program_end(std::function<void()> handler);

// Listeners see every box of every thread with its answer, on the thread that showed it.
using MessageListener = std::function<void(const Message&, int answer)>;
int add_message_listener(MessageListener listener);
void remove_message_listener(int id);

// "stop", "question", …; "ok", "yes", … for transcripts and scripts ("" for unknown values).
const char* icon_name(Icon icon);
const char* button_name(int button);

}  // namespace rt
