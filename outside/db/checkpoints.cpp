#include "outside/db/checkpoints.h"

#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "outside/db/faults.h"

namespace db::detail {
namespace {

// Busy means another connection is checkpointing or a reader holds the frames: the next one
// copies them. Anything else is the file failing, and is noted.
void note_unless_busy(int rc, sqlite3* db, const std::string& path) {
    if (rc == SQLITE_OK || (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return;
    note_fault("sqlite: checkpoint of " + path + " failed: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// One thread for the process, started on the first request; each checkpoint opens the file
// for itself, so that nothing stays open between them.
class Checkpointer {
public:
    // At exit: a checkpoint under way finishes, the rest are left to the next connection.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // A child process made by fork() has the object but not the thread.
        if (thread_.joinable() && owner_ == ::getpid()) thread_.join();
    }

    // `frames`: the log's length after a commit.
    void ask(const std::string& path, int frames) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        Log& log = logs_[path];
        if (frames < log.checkpointed) log.checkpointed = 0;   // the log started again from its beginning
        if (log.queued || frames < log.checkpointed + kBackgroundCheckpointFrames) return;
        log.queued = true;
        queue_.push_back(path);
        if (!thread_.joinable()) {
            owner_ = ::getpid();
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    BackgroundCheckpoints settle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        return done_;
    }

private:
    struct Log {
        int checkpointed = 0;   // the log's length at our last checkpoint
        bool queued = false;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            const std::string path = queue_.front();
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            const auto [frames, copied] = checkpoint(path);
            lock.lock();
            busy_ = false;
            ++done_.runs;
            done_.log = frames;
            done_.copied = copied;
            Log& log = logs_[path];
            log.queued = false;
            log.checkpointed = frames;
            if (queue_.empty()) idle_.notify_all();
        }
        queue_.clear();
        idle_.notify_all();
    }

    // Answers the log's length when it ran and the frames copied (0 when the file is gone).
    static std::pair<int, int> checkpoint(const std::string& path) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        int log = 0, copied = 0;
        // A connection finds the file in WAL mode only once it has read it.
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
        // A file removed since its commit (with its folder, say) has nothing to copy.
        std::error_code ignored;
        if (rc != SQLITE_OK && std::filesystem::exists(path, ignored)) note_unless_busy(rc, db, path);
        sqlite3_close_v2(db);
        return {log > 0 ? log : 0, copied > 0 ? copied : 0};
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, Log> logs_;
    std::deque<std::string> queue_;
    std::thread thread_;
    pid_t owner_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    BackgroundCheckpoints done_;
};

// Never destroyed: a thread still committing while the process exits may still ask.
Checkpointer& checkpointer() {
    static Checkpointer* c = [] {
        auto* made = new Checkpointer;
        std::atexit([] { checkpointer().stop(); });
        return made;
    }();
    return *c;
}

int after_commit(void*, sqlite3* db, const char* schema, int frames) {
    if (frames >= kInlineCheckpointFrames) {
        note_unless_busy(sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr), db,
                         sqlite3_db_filename(db, schema));
    } else if (frames >= kBackgroundCheckpointFrames) {
        const char* path = sqlite3_db_filename(db, schema);
        if (path && *path) checkpointer().ask(path, frames);
    }
    return SQLITE_OK;   // the commit has happened whatever the checkpoint does
}

}  // namespace

void checkpoint_in_background(sqlite3* db) {
    sqlite3_wal_hook(db, after_commit, nullptr);
}

BackgroundCheckpoints settle_background_checkpoints() { return checkpointer().settle(); }

}  // namespace db::detail
