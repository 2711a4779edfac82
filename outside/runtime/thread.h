#pragma once
// Runtime threads: numbered OS threads with an event queue each. The host's main thread is 1.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace rt {

// Smallest stack a runtime thread gets, whatever the caller asks: the system's customary 25000
// bytes are far too small for this code. The threads' static TLS comes on top of it.
constexpr std::size_t kMinStackBytes = 512 * 1024;

// The calling thread's number; a thread that did not come from start() gets one on first call
// (the first such thread of the process, the host's main thread, gets 1).
int thread_number();

// Starts procedure on a new runtime thread and returns its number; stack 0 means the default.
int start(std::function<void()> procedure, std::size_t stack_bytes = 0);

// Waits until every thread started by start() has ended (host shutdown, tests).
void join_all();
// Number of runtime threads started by start() that are still running.
int running_threads();

// An event posted to a thread, for a control (0 = the window itself).
struct Posted {
    int event = 0;
    int control = 0;
};

// Puts an event on a thread's queue (0 = the calling thread). False when no such thread runs.
bool post(int event, int control = 0, int thread = 0);
// Takes the next posted event of the calling thread, waiting at most `wait` (zero: do not wait).
std::optional<Posted> take_posted(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
// Wakes the calling-thread waiter of take_posted on `thread` without an event (displays use it).
void wake(int thread);

// Hooks run on every runtime thread as it starts and as it ends (close its tables, connection …).
int on_thread_start(std::function<void()> hook);
int on_thread_end(std::function<void()> hook);

}  // namespace rt
