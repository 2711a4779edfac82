#include "outside/runtime/message.h"

#include <mutex>

#include "outside/runtime/listeners.h"

namespace rt {
namespace {

struct State {
    std::mutex mutex;
    MessageHandler handler;
    ListenerList<MessageListener> listeners;
};

State& state() {
    static State s;
    return s;
}

int first_button(int buttons) { return buttons & -buttons; }

}  // namespace

int message(std::string_view text, std::string_view caption, Icon icon, int buttons,
            int default_button) {
    Message m{std::string(text), std::string(caption), icon, buttons & 0xFF, default_button};
    if (m.buttons == 0) m.buttons = kButtonOk;
    bool one_offered = first_button(m.default_button) == m.default_button &&
                       (m.default_button & m.buttons) != 0;
    if (!one_offered) m.default_button = first_button(m.buttons);

    auto& s = state();
    MessageHandler handler;
    {
        std::lock_guard lock(s.mutex);
        handler = s.handler;
    }
    // Outside the lock: the handler waits for the user.
    int answer = handler ? handler(m) : m.default_button;
    s.listeners.notify(m, answer);
    return answer;
}

void install_message_handler(MessageHandler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.handler = std::move(handler);
}

int add_message_listener(MessageListener listener) { return state().listeners.add(std::move(listener)); }
void remove_message_listener(int id) { state().listeners.remove(id); }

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
