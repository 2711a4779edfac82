#include "testing/event_log.h"

#include <algorithm>

bool in_order(const std::vector<std::string>& log, const std::vector<std::string>& want) {
    auto at = log.begin();
    for (const std::string& w : want) {
        at = std::find(at, log.end(), w);
        if (at == log.end()) return false;
        ++at;
    }
    return true;
}

std::string joined(const std::vector<std::string>& log) {
    std::string out;
    for (const auto& l : log) out += "\n  " + l;
    return out;
}
