#pragma once
// Checks on the logs of what a test window saw, one text per event.
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/window.h"

// True when every wanted entry appears in the log, in that order (others may come between).
bool in_order(const std::vector<std::string>& log, const std::vector<std::string>& want);
// The log as indented lines, for failure messages.
std::string joined(const std::vector<std::string>& log);
// One entry of such a log: the event's name, then its control's label, its key and its column
// when it has them ("accepted ?LOC:Nombre", "alertkey ?List Ctrl+W", "headerpressed ?List 2").
std::string event_line(std::string_view name, const rt::Window& w, const rt::Event& e);
