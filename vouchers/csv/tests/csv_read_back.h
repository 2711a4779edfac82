#pragma once
// What a spreadsheet reads from a file of the CSV writer: the rows as Python's csv module reads
// them with ";" between cells. Header-only, so that the owners' tests use it too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/exports/transcript.h"
#include "outside/runtime/program.h"

namespace csv_test {

using Rows = std::vector<std::vector<std::string>>;

inline std::string bytes_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Rows read_back(const std::string& file) {
    const std::string out = file + ".rows.json";
    int status = -1;
    EXPECT_EQ(rt::run_program("/usr/bin/python3",
                              {"-c",
                               "import csv, json, sys\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                               "    rows = list(csv.reader(f, delimiter=';'))\n"
                               "json.dump(rows, open(sys.argv[2], 'w', encoding='utf-8'), ensure_ascii=False)\n",
                               file, out},
                              true, &status),
              0);
    EXPECT_EQ(status, 0);
    Rows rows;
    const std::string json = bytes_of(out);
    std::filesystem::remove(out);
    if (json.empty()) return rows;
    for (const auto& row : core::Json::parse(json)) rows.push_back(row.get<std::vector<std::string>>());
    return rows;
}

// The export's folder for a test: TMPDIR is DIR while it lives and as it was afterwards, so the
// export writes DIR/Tavolant/<file>.
class ExportFolder {
public:
    explicit ExportFolder(std::string dir) : dir_(std::move(dir)) {
        if (const char* t = std::getenv("TMPDIR")) saved_ = t;
        ::setenv("TMPDIR", dir_.c_str(), 1);
    }
    ~ExportFolder() {
        if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;
    std::string file(const std::string& name) const { return (std::filesystem::path(dir_) / "Tavolant" / name).string(); }

private:
    std::string dir_;
    std::optional<std::string> saved_;
};

}  // namespace csv_test
