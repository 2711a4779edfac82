/*
 * Builds message boxes, has the display in force show them and passes each answer to the
 * listeners. message() and choose() fill a Message, count an input wait, block on the display and
 * then notify on the calling thread; stop() goes through message() and on Abort runs the stored
 * handler. The listener list and the handler are shared by the whole process, each behind a mutex
 * of its own.
 */
#include "outside/runtime/message.h"

#include <mutex>

#include "outside/runtime/display.h"
#include "outside/runtime/listeners.h"

namespace rt {
namespace {

ListenerList<MessageListener>& listeners() {
    static ListenerList<MessageListener> l;
    return l;
}

// Isolates the lowest set bit: 36 (No and Ignore) gives 4, which is No. Zero gives 0.
int first_button(int buttons) { return buttons & -buttons; }

struct ProgramEnd {
    std::mutex mutex;
    std::function<void()> handler;
};
ProgramEnd& program_end() {
    static ProgramEnd end;
    return end;
}

}  // namespace

int message(std::string_view text, std::string_view caption, Icon icon, int buttons,
            int default_button) {
    // Bits above the eight buttons are dropped before the empty set is tested, so 256 alone ends
    // as a plain OK box.
    Message m{std::string(text), std::string(caption), icon, buttons & 0xFF, default_button};
    if (m.buttons == 0) m.buttons = kButtonOk;
    // The default must be a single bit that is offered: 6 differs from its lowest bit 2 and is
    // refused, while 0 passes this comparison and fails the test against the set.
    bool one_offered = first_button(m.default_button) == m.default_button &&
                       (m.default_button & m.buttons) != 0;
    if (!one_offered) m.default_button = first_button(m.buttons);

    // The display waits for the user; listeners hear the box with its answer afterwards.
    count_input_wait();
    int answer = display().message(m);
    listeners().notify(m, answer);
    return answer;
}

int choose(std::string_view text, std::string_view caption, Icon icon, std::string_view buttons,
           int default_number) {
    Message m{std::string(text), std::string(caption), icon, 0, 0};
    // Stops at eight texts, one for each button bit; later ones are ignored. An empty string still
    // yields one button with an empty text, so n is at least 1.
    for (std::size_t start = 0; m.texts.size() < 8;) {
        const std::size_t bar = buttons.find('|', start);
        m.texts.emplace_back(buttons.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    const int n = static_cast<int>(m.texts.size());
    // Three texts give 7, the bits 1, 2 and 4 in the order of the texts. Here the bits stand for
    // positions, not for OK, Yes or No.
    m.buttons = (1 << n) - 1;
    m.default_button = 1 << (default_number >= 1 && default_number <= n ? default_number - 1 : 0);
    count_input_wait();
    const int answer = display().message(m);
    listeners().notify(m, answer);
    // Turns the bit back into a position, so 4 returns 3. An answer that is no single offered bit
    // falls through to the default number.
    for (int i = 0; i < n; ++i)
        if (answer == 1 << i) return i + 1;
    return default_number >= 1 && default_number <= n ? default_number : 1;
}

int stop(std::string_view text) {
    const int answer = message(text, {}, Icon::Stop, kButtonAbort | kButtonIgnore, kButtonIgnore);
    if (answer != kButtonAbort) return answer;
    std::function<void()> end;
    {
        // The handler is copied under the lock and run after its release: it may not come back,
        // and if it called set_program_end with the lock held it would block on the same mutex.
        std::lock_guard lock(program_end().mutex);
        end = program_end().handler;
    }
    if (end) end();
    return answer;
}

void set_program_end(std::function<void()> handler) {
    std::lock_guard lock(program_end().mutex);
    program_end().handler = std::move(handler);
}

int add_message_listener(MessageListener listener) { return listeners().add(std::move(listener)); }
void remove_message_listener(int id) { listeners().remove(id); }

const char* icon_name(Icon icon) {
    switch (icon) {
        case Icon::None: return "none";
        case Icon::Stop: return "stop";
        case Icon::Question: return "question";
        case Icon::Exclamation: return "exclamation";
        case Icon::Information: return "information";
    }
    return "";
}

const char* button_name(int button) {
    switch (button) {
        case kButtonOk: return "ok";
        case kButtonYes: return "yes";
        case kButtonNo: return "no";
        case kButtonAbort: return "abort";
        case kButtonRetry: return "retry";
        case kButtonIgnore: return "ignore";
        case kButtonCancel: return "cancel";
        case kButtonHelp: return "help";
    }
    return "";
}

}  // namespace rt
