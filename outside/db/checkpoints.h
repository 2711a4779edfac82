#pragma once
// The embedded database's write-ahead log is copied back into the database file (a checkpoint)
// on a thread of its own. SQLite would do it inside the commit that makes the log long enough,
// and that commit (an audit row, say) would wait for the disk to take the whole log.
struct sqlite3;

namespace db::detail {

// Log frames committed between two background checkpoints of one file.
constexpr int kBackgroundCheckpointFrames = 250;
// A log this long is checkpointed by the committing connection itself, as SQLite would: the
// background thread has not caught up, or writers never pause long enough for it to finish.
constexpr int kInlineCheckpointFrames = 4000;

// Installs on a connection in WAL mode the commit hook that asks for those checkpoints.
void checkpoint_in_background(sqlite3* db);

// Waits until the background checkpoints asked for so far have run (tests).
struct BackgroundCheckpoints {
    long long runs = 0;   // in this process
    int log = 0;          // the last one's: frames in the log, frames copied from it
    int copied = 0;
};
BackgroundCheckpoints settle_background_checkpoints();

}  // namespace db::detail
