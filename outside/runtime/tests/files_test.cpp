// Whole files read and written only where a regular file stands.
#include "outside/runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "outside/runtime/errors.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the name has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/moltra_files_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string content(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(Files, ARegularFileIsReadAndWrittenWhole) {
    const fs::path file = dir / "a.jpg";
    // The explicit length 7 keeps the zero byte and what follows it; without it the string would
    // end after "uno".
    ASSERT_EQ(rt::write_file(file.string(), std::string("uno\0dos", 7)), 0);
    ASSERT_EQ(rt::write_file(file.string(), "tres"), 0);   // replaced, not appended
    std::string bytes = "antes";
    ASSERT_EQ(rt::read_file(file.string(), bytes), 0);
    EXPECT_EQ(bytes, "tres");
}

// A FIFO without a writer (or reader) would block an ordinary open for ever.
TEST_F(Files, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItIs) {
    const fs::path fifo = dir / "tubo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "carpeta");
    for (const fs::path& p : {fifo, dir / "carpeta", fs::path("/dev/null")}) {
        SCOPED_TRACE(p.string());
        // The buffer starts with text so that the check below can show that a refused read leaves
        // it untouched.
        std::string bytes = "antes";
        EXPECT_EQ(rt::read_file(p.string(), bytes), rt::kAccessDenied);
        EXPECT_EQ(bytes, "antes");
        EXPECT_NE(rt::error_state().file_text.find(p.string()), std::string::npos);
        EXPECT_NE(rt::write_file(p.string(), "x"), 0);
    }
    // Writing must not swap the pipe for a regular file, nor leave anything inside the folder.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(dir / "carpeta"));
    std::string bytes;
    EXPECT_EQ(rt::read_file((dir / "ninguno").string(), bytes), rt::kFileNotFound);
}

TEST_F(Files, ALinkIsNeverWrittenThroughAndIsReadOnlyWhenTheCallerFollowsIt) {
    const fs::path outside = dir / "fuera.txt", there = dir / "existe.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // link to it is used.
    std::ofstream(there) << "NO TOCAR";
    // An ordinary open for writing would follow this link and create its target.
    fs::create_symlink(outside, dir / "colgante");   // points at nothing yet
    fs::create_symlink(there, dir / "enlace");
    for (const char* link : {"colgante", "enlace"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(rt::write_file((dir / link).string(), "x"), rt::kAccessDenied);
        EXPECT_TRUE(fs::is_symlink(dir / link));
    }
    // symlink_status looks at the name itself without following links, so it would reveal anything
    // created there, even another link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_EQ(content(there), "NO TOCAR");

    std::string bytes;
    EXPECT_EQ(rt::read_file((dir / "enlace").string(), bytes, rt::Links::Refuse), rt::kAccessDenied);
    EXPECT_EQ(bytes, "");
    // The same link is readable once the caller asks to follow it, so the refusal above depends on
    // the argument and not on the file.
    EXPECT_EQ(rt::read_file((dir / "enlace").string(), bytes, rt::Links::Follow), 0);
    EXPECT_EQ(bytes, "NO TOCAR");
}

}  // namespace
