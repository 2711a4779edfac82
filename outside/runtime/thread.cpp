#include "outside/runtime/thread.h"

#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/runtime/listeners.h"

namespace rt {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Posted> events;
    bool woken = false;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    int next_number = 1;
    int running = 0;
    std::map<int, std::shared_ptr<Queue>> queues;
    // Threads whose procedure has returned; joined (their thread-locals are gone) when reaped.
    std::vector<pthread_t> finished;
};

// Never destroyed: a detached thread may still be ending while the process exits.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Joins the threads that have finished their procedure.
void reap() {
    auto& r = registry();
    std::vector<pthread_t> done;
    {
        std::lock_guard lock(r.mutex);
        done.swap(r.finished);
    }
    for (pthread_t t : done) pthread_join(t, nullptr);
}

ListenerList<std::function<void()>>& start_hooks() {
    static ListenerList<std::function<void()>> l;
    return l;
}
ListenerList<std::function<void()>>& end_hooks() {
    static ListenerList<std::function<void()>> l;
    return l;
}

// Owns the calling thread's number and queue; unregisters them when the thread ends.
struct ThreadSlot {
    int number = 0;
    std::shared_ptr<Queue> queue;
    void release() {
        if (number == 0) return;
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.queues.erase(number);
        number = 0;
    }
    ~ThreadSlot() { release(); }
};

thread_local ThreadSlot slot;

ThreadSlot& current_slot() {
    if (slot.number == 0) {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        slot.number = r.next_number++;
        slot.queue = std::make_shared<Queue>();
        r.queues[slot.number] = slot.queue;
    }
    return slot;
}

std::shared_ptr<Queue> queue_of(int thread) {
    if (thread == 0) return current_slot().queue;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(thread);
    return it == r.queues.end() ? nullptr : it->second;
}

struct StartArgs {
    std::function<void()> procedure;
    int number;
};

void* thread_main(void* raw) {
    std::unique_ptr<StartArgs> args(static_cast<StartArgs*>(raw));
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        slot.number = args->number;
        slot.queue = r.queues[args->number];
    }
    start_hooks().notify();
    args->procedure();
    end_hooks().notify();
    // Done before the thread counts as ended, so nothing of it runs once join_all() returns.
    slot.release();
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.finished.push_back(pthread_self());
        --r.running;
    }
    registry().ended.notify_all();
    return nullptr;
}

}  // namespace

int thread_number() { return current_slot().number; }

namespace {

// The threads' static TLS (the thread_local buffers of every loaded library, hundreds of KB here):
// glibc carves it out of the stack a thread is given, so a floor must stand above it.
std::size_t static_tls_bytes() {
    static const std::size_t bytes = [] {
        std::size_t total = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_TLS) *static_cast<std::size_t*>(data) += info->dlpi_phdr[i].p_memsz;
                return 0;
            },
            &total);
        return total;
    }();
    return bytes;
}

}  // namespace

int start(std::function<void()> procedure, std::size_t stack_bytes) {
    current_slot();   // the starting thread takes its number before the new one
    reap();
    auto& r = registry();
    int number;
    {
        std::lock_guard lock(r.mutex);
        number = r.next_number++;
        r.queues[number] = std::make_shared<Queue>();
        ++r.running;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    constexpr std::size_t kDefaultStackBytes = 8u << 20;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers give every temporary a padded slot of its own: building a large window
    // resource on first use needs many times the stack it needs otherwise.
    constexpr std::size_t kFloor = kDefaultStackBytes;
#else
    constexpr std::size_t kFloor = kMinStackBytes;
#endif
    pthread_attr_setstacksize(&attr, stack_bytes == 0 ? kDefaultStackBytes : std::max(stack_bytes, kFloor + static_tls_bytes()));
    auto* args = new StartArgs{std::move(procedure), number};
    pthread_t id;
    int rc = pthread_create(&id, &attr, &thread_main, args);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete args;
        std::lock_guard lock(r.mutex);
        r.queues.erase(number);
        --r.running;
        return 0;
    }
    return number;
}

void join_all() {
    auto& r = registry();
    {
        std::unique_lock lock(r.mutex);
        r.ended.wait(lock, [&] { return r.running == 0; });
    }
    reap();
}

int running_threads() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.running;
}

bool post(int event, int control, int thread) {
    auto q = queue_of(thread);
    if (!q) return false;
    {
        std::lock_guard lock(q->mutex);
        q->events.push_back({event, control});
    }
    q->ready.notify_all();
    return true;
}

std::optional<Posted> take_posted(std::chrono::milliseconds wait) {
    auto q = current_slot().queue;
    std::unique_lock lock(q->mutex);
    if (q->events.empty() && wait.count() > 0) {
        q->ready.wait_for(lock, wait, [&] { return !q->events.empty() || q->woken; });
    }
    q->woken = false;
    if (q->events.empty()) return std::nullopt;
    Posted p = q->events.front();
    q->events.pop_front();
    return p;
}

void wake(int thread) {
    auto q = queue_of(thread);
    if (!q) return;
    {
        std::lock_guard lock(q->mutex);
        q->woken = true;
    }
    q->ready.notify_all();
}

int on_thread_start(std::function<void()> hook) { return start_hooks().add(std::move(hook)); }
int on_thread_end(std::function<void()> hook) { return end_hooks().add(std::move(hook)); }

}  // namespace rt
