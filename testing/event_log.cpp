/*
 * Searches and formats plain text logs: in_order makes one forward pass, and event_line appends
 * only the parts the event has.
 */
#include "testing/event_log.h"

#include <algorithm>

#include "outside/runtime/keys.h"

bool in_order(const std::vector<std::string>& log, const std::vector<std::string>& want) {
    auto at = log.begin();
    for (const std::string& w : want) {
        at = std::find(at, log.end(), w);
        if (at == log.end()) return false;
        // Moves past the match, so a text wanted twice needs two entries: the log a, b, a
        // satisfies a, a but not b, b.
        ++at;
    }
    return true;
}

std::string joined(const std::vector<std::string>& log) {
    std::string out;
    for (const auto& l : log) out += "\n  " + l;
    return out;
}

std::string event_line(std::string_view name, const rt::Window& w, const rt::Event& e) {
    std::string line(name);
    if (const rt::Control* c = w.control(e.control)) line += " " + c->label;
    if (std::string key = rt::key_name(e.keycode); !key.empty()) line += " " + key;
    if (e.column) line += " " + std::to_string(e.column);
    return line;
}
