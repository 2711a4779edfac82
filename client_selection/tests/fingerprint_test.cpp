// Fingerprint identification through the outside tool. The tool cannot run here: a small shell
// program written by each case stands in for it, writing the reply the case needs.
#include "client_selection/fingerprint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/startup/startup.h"
#include "outside/classlib/ini_class.h"
#include "outside/datos/globals.h"
#include "reference/families/tests/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using scripted::of_kind;

// Each case gets its own folder, configuration home and INI, put into the process's globals by
// SetUp and taken back by TearDown. identify() then runs the real code against the program that
// tool() wrote.
class FingerprintTest : public ::testing::Test {
protected:
    fs::path dir;
    // Empty when the variable was not set at all, so that TearDown can tell unsetting it from
    // giving back an empty value.
    std::optional<std::string> previous_config;
    classlib::INIClass ini;
    classlib::INIClass* previous_ini = nullptr;

    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder;
        // what an earlier process with the same id left is removed.
        dir = fs::temp_directory_path() / ("moltra_huella_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Copied into a string, because the pointer from getenv may not outlast the setenv below.
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) previous_config = c;
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        previous_ini = INIMgr.get();
        ini.Init((dir / "Ventanas.cfg").string());
        INIMgr.set(&ini);
        GLO.ID_EMPRESA = 3;
    }
    void TearDown() override {
        // The global must stop pointing at `ini` before this object goes away with its member.
        INIMgr.set(previous_ini);
        ini.Kill();
        if (previous_config) ::setenv("XDG_CONFIG_HOME", previous_config->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        GLO.ID_EMPRESA = 0;
        fs::remove_all(dir);
    }

    // The stand-in tool: the shell commands of its body, its arguments logged one a line.
    void tool(const std::string& body) {
        const fs::path path = dir / "lector";
        // The stream is a temporary, closed at the end of the statement: the system refuses to
        // execute a file still open for writing. $reply is worked out when the program runs, from
        // the XDG_CONFIG_HOME it inherits.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args").string() << "'\n"
                            << "reply=\"$XDG_CONFIG_HOME/Tavolant/FingerPrint/FingerPrint.INI\"\n"
                            << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        ini.Update("Huella", "Programa", rt::Value(path.string()));
    }

    struct Result {
        // Empty when the tool could not be used, 0 when it ran and named no client.
        std::optional<std::int32_t> client;
        scripted::Outcome run;
    };
    static Result identify() {
        Result r;
        r.run = scripted::run(0, "", [&] { r.client = client_selection::identify_fingerprint(); });
        return r;
    }
    static std::string boxes(const scripted::Outcome& r) {
        std::string out;
        for (const auto& m : of_kind(r.events, "message")) out += m["text"].get<std::string>() + "\n";
        return out;
    }
};

TEST_F(FingerprintTest, TheClientOfTheReplyThisRunWroteIsTheAnswer) {
    const struct {
        const char* body;
        std::int32_t client;
    } cases[] = {
        {"printf '[IDENT]\\nId_Cliente=1234\\n' > \"$reply\"", 1234},
        {"printf '[IDENT]\\nId_Cliente=0\\n' > \"$reply\"", 0},
        {"printf '[IDENT]\\nOtra=5\\n' > \"$reply\"", 0},              // no key
        {"printf '[IDENT]\\nId_Cliente=99999999999\\n' > \"$reply\"", 0},   // past a LONG: no client
        {"true", 0},                                                   // no reply at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        tool(c.body);
        Result r = identify();
        ASSERT_EQ(r.run.failure, "");
        EXPECT_EQ(r.client, std::optional<std::int32_t>(c.client));
        EXPECT_EQ(boxes(r.run), "");
    }
    std::ifstream args(dir / "args");
    std::string all((std::istreambuf_iterator<char>(args)), {});
    // Each run overwrites the log, so these are the arguments of the last case; the 3 is the
    // GLO.ID_EMPRESA of SetUp.
    EXPECT_EQ(all, "EMPRESA=3\n/IDENT\n/SUPREMA\n");
}

TEST_F(FingerprintTest, AReplyLeftByAnEarlierRunNeverAnswers) {
    // An earlier run identified 1234; this one writes nothing.
    tool("true");
    // Nothing has run yet, so the folder is made by hand. Were this reply read, the answer would
    // be 1234 and not 0.
    fs::create_directories(client_selection::fingerprint_reply_folder());
    std::ofstream(client_selection::fingerprint_reply_file()) << "[IDENT]\nId_Cliente=1234\n";
    Result r = identify();
    EXPECT_EQ(r.client, std::optional<std::int32_t>(0));
    EXPECT_FALSE(fs::exists(client_selection::fingerprint_reply_file()));
}

TEST_F(FingerprintTest, TheReplyFolderIsTheUsersAlone) {
    tool("printf '[IDENT]\\nId_Cliente=7\\n' > \"$reply\"");
    const std::string folder = client_selection::fingerprint_reply_folder();
    fs::create_directories(folder);
    // Opened to everybody on purpose; the run must narrow it to 0700 and still take the reply.
    fs::permissions(folder, fs::perms::all);
    EXPECT_EQ(identify().client, std::optional<std::int32_t>(7));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link in its place could send the reply anywhere: refused, and told.
    fs::remove_all(folder);
    fs::create_directories(dir / "otra");
    fs::create_directory_symlink(dir / "otra", folder);
    Result r = identify();
    EXPECT_EQ(r.client, std::nullopt);
    EXPECT_NE(boxes(r.run).find("no es una carpeta propia del usuario"), std::string::npos) << boxes(r.run);
}

TEST_F(FingerprintTest, AToolThatCannotRunFailsOrHangsIsTold) {
    const struct {
        std::string program;   // empty: the stand-in with the body
        const char* body;
        const char* told;
    } cases[] = {
        {"", "exit 3", "El lector de huellas terminó con error (código 3)."},
        {"", "printf '[IDENT]\\nId_Cliente=5\\n' > \"$reply\"; sleep 30", "no terminó en 1 segundos"},
        {"/no/existe/lector", "", "No se pudo iniciar el lector de huellas"},
        {"lector", "", "No se pudo iniciar el lector de huellas"},   // not an absolute path
    };
    // One second is enough to see the wait run out, as the second program sleeps 30. It has
    // already written client 5, yet a run that timed out gives no client.
    ini.Update("Huella", "Espera", rt::Value("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + c.body);
        tool(c.body);
        // After tool(), which sets the same entry. A program named `lector` does exist in the
        // case's folder, but a relative path is refused.
        if (!c.program.empty()) ini.Update("Huella", "Programa", rt::Value(c.program));
        Result r = identify();
        ASSERT_EQ(r.run.failure, "");
        EXPECT_EQ(r.client, std::nullopt);
        ASSERT_EQ(of_kind(r.run.events, "message").size(), 1u);
        EXPECT_NE(boxes(r.run).find(c.told), std::string::npos) << boxes(r.run);
        EXPECT_EQ(of_kind(r.run.events, "message")[0]["caption"], "Huella Dactilar");
        // The same text must be traced as well as shown.
        bool traced = false;
        for (const auto& t : of_kind(r.run.events, "trace"))
            traced |= t["text"].get<std::string>().find(c.told) != std::string::npos;
        EXPECT_TRUE(traced);
    }
}

}  // namespace
