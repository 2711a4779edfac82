// The program loads Qt only when it is to show windows on a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "testing/shell_run.h"

namespace {

// The display variables as a case sets them, and back as they were afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_DEBUG"}) {
            const char* v = std::getenv(name);
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class DesktopModule : public testing::Test {
protected:
    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        db_ = (std::filesystem::temp_directory_path() / ("moltra_module_" + std::to_string(getpid()) + ".db")).string();
    }
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db_ + suffix);
    }
    // The loader's report of the files it opens goes to standard error.
    ShellRun call(const std::map<std::string, std::string>& environment) const {
        std::map<std::string, std::string> with = environment;
        with["LD_DEBUG"] = "files";
        Environment set(with);
        return run_moltra({"call", "IGUALAR:SIGNO@Fsd", "2", "-3", "--db", db_});
    }
    std::string db_;
};

TEST_F(DesktopModule, AHeadlessCallLoadsNothingOfQt) {
    for (const std::map<std::string, std::string>& environment :
         {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "offscreen"}}}) {
        SCOPED_TRACE(environment.empty() ? "no display" : "offscreen");
        ShellRun r = call(environment);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << "Qt was loaded";
        EXPECT_EQ(r.err.find("moltra_desktop.so"), std::string::npos);
    }
}

// A display that is named is tried through the module; one that cannot be reached leaves the
// call headless with one line that says so.
TEST_F(DesktopModule, ANamedDisplayLoadsTheModuleAndFallsBackWhenItIsNotThere) {
    ShellRun r = call({{"DISPLAY", ":97"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("moltra_desktop.so"), std::string::npos);
    EXPECT_NE(r.err.find("moltra: the display DISPLAY=:97 cannot be used; running without windows"), std::string::npos)
        << r.err;
}

}  // namespace
