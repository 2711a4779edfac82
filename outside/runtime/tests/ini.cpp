/*
 * Checks that settings files can be read and changed in place, and how their paths are formed. The
 * fixture gives a test its own folder and compares the raw bytes of the file, because a put or
 * remove must leave the lines it does not concern as they were. Sections and keys match without
 * regard to case, and separate IniFile objects on one path must agree at once. The path tests at
 * the end need no file.
 */
#include "outside/runtime/ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace rt {
namespace {

namespace fs = std::filesystem;

class Ini : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("moltra_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left. The folder is then empty, so a
        // test starts without a settings file unless it writes one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "Ventanas.cfg").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode here and in read keeps line ends exactly as given, which the Windows case
    // depends on. The temporary stream closes within the statement, so an IniFile used next sees
    // the full text.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(Ini, PutCreatesTheFileAndGetReadsItBack) {
    // The folder "sub" does not exist yet: get must fall back to the default, and put must create
    // the folder along with the file.
    IniFile ini((dir_ / "sub" / "nuevo.cfg").string());
    EXPECT_EQ(ini.get("Seteos_Pc", "Sucursal_Ult", "1"), "1");
    ini.put("Seteos_Pc", "Sucursal_Ult", "3");
    EXPECT_EQ(ini.get("SETEOS_PC", "sucursal_ult"), "3");
    ini.put("seteos_pc", "SUCURSAL_ULT", "4");   // same entry whatever the case
    EXPECT_EQ(ini.get("Seteos_Pc", "Sucursal_Ult"), "4");
    EXPECT_EQ(ini.get("Seteos_Pc", "Otra"), "");
}

TEST_F(Ini, PutKeepsOtherLinesAndComments) {
    write("; ajustes locales\n"
          "[Tab_Tel_Tipos:Elegir]\n"
          "UltimaSeleccionTabHoja?CurrentTab=2\n"
          "\n"
          "[Seteos_Pc]\n"
          "Sucursal_Ult = 1 \n");
    IniFile ini(path_);
    EXPECT_EQ(ini.get("tab_tel_tipos:elegir", "ultimaselecciontabhoja?currenttab"), "2");
    EXPECT_EQ(ini.get("Seteos_Pc", "Sucursal_Ult"), "1");   // blanks around the value do not count

    // A changed entry keeps its line and the spelling of its key. A new key goes after the last
    // entry of its section, before the blank line, and a new section goes at the end of the file.
    // The untouched "Sucursal_Ult = 1 " keeps its blanks.
    ini.put("Tab_Tel_Tipos:Elegir", "ULTIMASELECCIONTABHOJA?CURRENTTAB", "3");
    ini.put("Tab_Tel_Tipos:Elegir", "Ancho", "400");
    ini.put("Cbtes_Estados:Elegir", "UltimaSeleccionTabHoja?CurrentTab", "1");
    EXPECT_EQ(read(),
              "; ajustes locales\n"
              "[Tab_Tel_Tipos:Elegir]\n"
              "UltimaSeleccionTabHoja?CurrentTab=3\n"
              "Ancho=400\n"
              "\n"
              "[Seteos_Pc]\n"
              "Sucursal_Ult = 1 \n"
              "[Cbtes_Estados:Elegir]\n"
              "UltimaSeleccionTabHoja?CurrentTab=1\n");
}

TEST_F(Ini, ReadsWindowsFiles) {
    write("\xEF\xBB\xBF[DB]\r\nDB=\"C:\\Tavolant\\datos.db\"\r\n;DB=viejo\r\n");
    IniFile ini(path_);
    // Quotes around a value are taken off when reading but stay in the file, and the line starting
    // with a semicolon is not an entry.
    EXPECT_EQ(ini.get("DB", "DB"), "C:\\Tavolant\\datos.db");
    ini.put("DB", "Motor", "SQLITE");
    // Rewriting drops the byte order mark, and the added line takes the file's own CR LF ending.
    EXPECT_EQ(read(), "[DB]\r\nDB=\"C:\\Tavolant\\datos.db\"\r\n;DB=viejo\r\nMotor=SQLITE\r\n");
}

TEST_F(Ini, RemoveTakesOutAnEntryOrASection) {
    write("[A]\nx=1\ny=2\n[B]\nz=3\n");
    IniFile ini(path_);
    ini.remove("a", "X");
    EXPECT_EQ(read(), "[A]\ny=2\n[B]\nz=3\n");
    // An empty key stands for the whole section, header included.
    ini.remove("A", "");
    EXPECT_EQ(read(), "[B]\nz=3\n");
    ini.remove("Nada", "z");
    EXPECT_EQ(read(), "[B]\nz=3\n");
}

TEST_F(Ini, TwoObjectsOnOneFileSeeEachOthersWrites) {
    IniFile a(path_), b(path_);
    EXPECT_TRUE(a.put("S", "k", "uno"));
    EXPECT_EQ(b.get("S", "k"), "uno");
    // Left in place, the line break would put the rest of the value on a line of its own; it
    // becomes a blank.
    b.put("S", "k", "dos\ncon salto");   // a value stays on its line
    EXPECT_EQ(a.get("S", "k"), "dos con salto");
}

TEST_F(Ini, PutThatCannotWriteSaysSo) {
    fs::create_directories(path_);   // a folder where the file should be
    IniFile ini(path_);
    EXPECT_FALSE(ini.put("S", "k", "v"));
    EXPECT_EQ(ini.get("S", "k", "nada"), "nada");
    // Only the folder standing in the file's place may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);   // no temporary left
}

TEST(IniPath, WindowsNamesBecomeLocalPaths) {
    EXPECT_EQ(local_path(".\\Ventanas.cfg"), "./Ventanas.cfg");
    EXPECT_EQ(local_path("\\FingerPrint.INI"), "/FingerPrint.INI");
    EXPECT_EQ(local_path("datos/x.ini"), "datos/x.ini");
}

TEST(IniPath, UserSettingsLiveInTheUsersConfigFolder) {
    // Copies the value, since the pointer from getenv may not survive a later setenv, and keeps an
    // unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto config = saved("XDG_CONFIG_HOME"), home = saved("HOME");
    struct Case {
        const char* config;   // nullptr: not set
        const char* expected;
    } cases[] = {
        {"/cfg/home", "/cfg/home/moltra/Ventanas.cfg"},
        {nullptr, "/home/someone/.config/moltra/Ventanas.cfg"},
        {"", "/home/someone/.config/moltra/Ventanas.cfg"},
        {"relativo", "/home/someone/.config/moltra/Ventanas.cfg"},   // only an absolute path counts
    };
    ::setenv("HOME", "/home/someone", 1);
    for (const Case& c : cases) {
        if (c.config) ::setenv("XDG_CONFIG_HOME", c.config, 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        // A failed expectation does not end the test, so the loop below still restores the
        // environment for the tests that follow.
        EXPECT_EQ(user_settings_path("Ventanas.cfg"), c.expected) << (c.config ? c.config : "(not set)");
    }
    for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", config}, std::pair{"HOME", home}}) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
}

}  // namespace
}  // namespace rt
