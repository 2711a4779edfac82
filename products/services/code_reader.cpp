/*
 * Reads a port on a worker thread and queues each non-blank reading for a window, which is told by
 * a posted event. The mutex guards the queue, while atomic flags carry the start, stop and end of
 * the worker between threads.
 */
#include "products/services/code_reader.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include "core/services/serial_port.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace products {

CodeReader::~CodeReader() { stop(); }

bool CodeReader::start(long handle, unsigned mask, int thread, int control) {
    // After a lost port the ended thread is still joinable, so stop() must come before a new
    // start.
    if (running()) return true;
    handle_ = handle;
    mask_ = mask;
    target_thread_ = thread;
    target_control_ = control;
    lost_error_ = 0;
    ended_ = false;
    {
        std::lock_guard lock(mutex_);
        readings_.clear();
    }
    // Set before the thread exists, or run() could find it false and leave at once.
    capturing_ = true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        capturing_ = false;
        ended_ = true;
        return false;
    }
    return true;
}

bool CodeReader::stop() {
    if (!running()) return true;
    capturing_ = false;
    // The read that waits returns at once; again until the thread is out, in case it was just
    // about to start a read when the flag went.
    while (!ended_) {
        Com_Purgar(handle_, 0x2);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    thread_.join();
    return true;
}

std::optional<std::string> CodeReader::next_reading() {
    std::lock_guard lock(mutex_);
    if (readings_.empty()) return std::nullopt;
    std::string r = std::move(readings_.front());
    readings_.pop_front();
    return r;
}

void CodeReader::run() {
    // Raises ended_ on each way out of run(), which the loop in stop() waits for.
    struct Ended {
        std::atomic<bool>& flag;
        ~Ended() { flag = true; }
    } ended{ended_};
    while (capturing_) {
        int error = 0;
        std::string text = core::Com_Leer(handle_, kReadBytes, &error);
        if (error == ECANCELED) continue;
        if (error != 0) {
            // A port that went away would fail every read from now on.
            lost_error_ = error;
            capturing_ = false;
            rt::post(kPortLost, target_control_, target_thread_);
            return;
        }
        if (text.empty()) continue;
        // A full read of 4096 bytes is cut to 4095.
        if (text.size() >= kReadBytes) text.resize(kReadBytes - 1);   // the terminator's byte
        if (mask_ != 0) {
            std::string kept;
            Com_FiltrarTexto(kept, mask_, text);
            text = std::move(kept);
        }
        if (rt::clip(text).empty()) continue;
        {
            std::lock_guard lock(mutex_);
            readings_.push_back(std::move(text));
        }
        // Posted after the push, so the reading is already queued when the event arrives.
        rt::post(kReading, target_control_, target_thread_);
    }
}

}  // namespace products
