/*
 * Holds one process-wide text behind a mutex, or hands reads and writes to an installed handler,
 * and tells the registered listeners about each text set. The functions share the single object
 * behind state(), and handlers and listeners run with the mutex released.
 */
#include "outside/runtime/clipboard.h"

#include <map>
#include <mutex>

namespace rt {
namespace {

struct State {
    std::mutex mutex;
    std::string text;
    ClipboardHandler handler;
    std::map<int, std::function<void(std::string_view)>> listeners;
    int next_id = 1;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void set_clipboard(std::string_view text) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    // Copies let the calls below run without the lock. A listener that another thread removes in
    // the meantime can therefore still receive this text once.
    auto handler = s.handler.set;
    auto listeners = s.listeners;
    if (!handler) s.text = text;
    lock.unlock();
    // Called outside the lock: a listener or the display may read the clipboard back.
    if (handler) handler(text);
    for (auto& [id, fn] : listeners) fn(text);
}

std::string clipboard() {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    if (auto get = s.handler.get) {
        lock.unlock();
        return get();
    }
    return s.text;
}

void install_clipboard_handler(ClipboardHandler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.handler = std::move(handler);
}

int add_clipboard_listener(std::function<void(std::string_view)> listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners[s.next_id] = std::move(listener);
    return s.next_id++;
}

void remove_clipboard_listener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace rt
