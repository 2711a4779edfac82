#pragma once
// Whole processes the benchmarks start and time.
#include <string>
#include <vector>

namespace bench {

struct Run {
    double seconds;
    long peak_kib;
};

// Starts the program through /usr/bin/time, which reports the program's own peak memory (the peak
// of a child started straight from a large benchmark process would count that process's memory
// too), headless as from a script or a service, its output thrown away; `env` adds "NAME=value"
// words to its environment. Throws when it cannot start or does not end with status 0.
Run run_process(const std::vector<std::string>& program, const std::vector<std::string>& env = {});

}  // namespace bench
