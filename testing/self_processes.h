#pragma once
// This test program run again in processes of its own at once, each on one (disabled) test: the
// workstations of a test that several programs share a database in.
#include <string>
#include <vector>

// Starts one process per environment (each a whole environment, "NAME=value"), each running only
// the tests the gtest filter names, disabled ones included, and bounded to `seconds`; waits for
// them all. Their exit statuses, in order (-1 for one that did not exit on its own). Everything is
// made before fork, so the child only execs.
std::vector<int> run_self_in_processes(const std::string& filter, std::vector<std::vector<std::string>> environments,
                                       unsigned seconds = 120);
