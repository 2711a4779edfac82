#pragma once
// A list of listeners that any thread may add to, remove from and notify.
#include <map>
#include <mutex>

namespace rt {

template <typename Fn>
class ListenerList {
public:
    int add(Fn fn) {
        std::lock_guard lock(mutex_);
        fns_[next_id_] = std::move(fn);
        return next_id_++;
    }
    void remove(int id) {
        std::lock_guard lock(mutex_);
        fns_.erase(id);
    }
    // Calls each listener outside the lock: a listener may add listeners or notify again.
    template <typename... Args>
    void notify(const Args&... args) const {
        std::unique_lock lock(mutex_);
        auto fns = fns_;
        lock.unlock();
        for (auto& [id, fn] : fns) fn(args...);
    }

private:
    mutable std::mutex mutex_;
    std::map<int, Fn> fns_;
    int next_id_ = 1;
};

}  // namespace rt
