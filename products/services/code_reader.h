#pragma once
// The reader of a code reader's (or a scale's) port: a thread of its own blocks in the port's
// read, and hands each reading to a window's runtime thread as an event for one of its controls.
// The window takes the readings in the order they were read, each once.
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "outside/runtime/events.h"

namespace products {

class CodeReader {
public:
    // Posted to the window's thread for its control: a reading waits in next_reading().
    static constexpr int kReading = rt::event::User + 28;
    // Posted when the port failed under the reader, which has then ended (lost_error() says why).
    static constexpr int kPortLost = rt::event::User + 29;
    static constexpr std::size_t kReadBytes = 4096;

    CodeReader() = default;
    ~CodeReader();
    CodeReader(const CodeReader&) = delete;
    CodeReader& operator=(const CodeReader&) = delete;

    // Starts reading the open port `handle`; `mask` (0: none) drops the characters of those
    // classes from each reading (Com_FiltrarTexto). False when the thread could not be made.
    bool start(long handle, unsigned mask, int thread, int control);
    // Clears the flag, ends the pending read and waits for the thread; true when none runs now.
    bool stop();
    bool running() const { return thread_.joinable(); }

    // The oldest reading not yet taken.
    std::optional<std::string> next_reading();
    int lost_error() const { return lost_error_; }

private:
    void run();

    std::atomic<bool> capturing_{false};
    long handle_ = -1;
    unsigned mask_ = 0;
    int target_thread_ = 0, target_control_ = 0;
    std::atomic<int> lost_error_{0};
    std::atomic<bool> ended_{true};
    std::mutex mutex_;
    std::deque<std::string> readings_;
    std::thread thread_;
};

}  // namespace products
