#pragma once
// Checks on the logs of what a test window saw, one text per event.
#include <string>
#include <vector>

// True when every wanted entry appears in the log, in that order (others may come between).
bool in_order(const std::vector<std::string>& log, const std::vector<std::string>& want);
// The log as indented lines, for failure messages.
std::string joined(const std::vector<std::string>& log);
