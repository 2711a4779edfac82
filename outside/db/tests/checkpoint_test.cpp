#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "outside/db/checkpoints.h"
#include "outside/db/connection.h"
#include "outside/db/faults.h"
#include "testing/temp_db.h"

namespace db {
namespace {

void create_schema(Connection& c) { c.execute("CREATE TABLE N (ID INTEGER PRIMARY KEY, TXT TEXT NOT NULL)"); }

// The rows the database file holds by itself, without its log, once every frame of the log has
// been copied (none while the table itself is only in the log).
long long rows_in_file_alone(const std::string& path) {
    const std::string copy = path + ".alone";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    long long rows = 0;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM N", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
    return rows;
}

void insert_one_by_one(Connection& c, int rows, const std::string& text) {
    for (int i = 0; i < rows; ++i) c.execute("INSERT INTO N (TXT) VALUES (?)", {text});
}

TEST(SqliteLog, CommitsBelowTheLimitStayInTheLog) {
    TempDb db(create_schema);
    const long long before = detail::settle_background_checkpoints().runs;
    insert_one_by_one(db.connection(), 20, "a");
    EXPECT_EQ(detail::settle_background_checkpoints().runs, before);
    EXPECT_EQ(rows_in_file_alone(db.path()), 0);
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM N").at(0).integer(), 20);
}

// Each commit here writes a frame or two: past the limit the log is copied into the file while
// the committing thread goes on.
TEST(SqliteLog, ALongLogIsCopiedIntoTheFileInTheBackground) {
    TempDb db(create_schema);
    const long long before = detail::settle_background_checkpoints().runs;
    const long long faults_before = faults().count;
    insert_one_by_one(db.connection(), detail::kBackgroundCheckpointFrames + 10, "a");
    // The file alone is a database only once the whole log is in it: the commits that went on
    // during the copy may have stayed in the log, so the count of frames copied is what tells.
    const detail::BackgroundCheckpoints after = detail::settle_background_checkpoints();
    EXPECT_EQ(after.runs, before + 1);
    EXPECT_GE(after.copied, detail::kBackgroundCheckpointFrames);
    EXPECT_EQ(faults().count, faults_before);
}

// One commit of a log far past the usual size is copied at once, as SQLite itself would.
TEST(SqliteLog, AHugeCommitIsCopiedByTheCommitter) {
    TempDb db(create_schema);
    Connection& c = db.connection();
    const std::string wide(3000, 'x');   // a row a page
    const int rows = detail::kInlineCheckpointFrames + 100;
    c.begin();
    insert_one_by_one(c, rows, wide);
    c.commit();
    EXPECT_EQ(rows_in_file_alone(db.path()), rows);
}

TEST(SqliteLog, ThreadsCommittingPastTheLimitLoseNoRow) {
    TempDb db(create_schema);
    constexpr int kThreads = 4;
    const int rows = detail::kBackgroundCheckpointFrames;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { insert_one_by_one(thread_connection(), rows, "t" + std::to_string(t)); });
    for (auto& th : threads) th.join();
    // Under four writers the last background run may find every frame in use and copy none.
    EXPECT_GT(detail::settle_background_checkpoints().runs, 0);
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM N").at(0).integer(), kThreads * rows);
}

}  // namespace
}  // namespace db
