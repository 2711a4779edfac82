/*
 * Exercises three small utility classes: a procedure name shared between threads, an ini file
 * addressed by section and key, and a table of translated texts. The ini tests share a fixture
 * whose file name carries the process id and which removes the file before and after each test, so
 * a test finds there only what it wrote itself. The translator test also shows that Kill empties
 * the table, after which a text comes back as it went in.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "outside/classlib/error_class.h"
#include "outside/classlib/ini_class.h"
#include "outside/classlib/translator_class.h"

namespace {

TEST(ErrorClass, ProcedureNameIsSharedByThreadsLastWriterWins) {
    classlib::ErrorClass errors;
    errors.SetProcedureName("Clientes:Ficha");
    std::thread other([&] {
        // The last round is i = 999, which is odd, so this thread's final write is
        // Tab_Paises:Elegir. The check after join relies on that.
        for (int i = 0; i < 1000; ++i) errors.SetProcedureName(i % 2 ? "Tab_Paises:Elegir" : "Tab_Zonas:Elegir");
    });
    for (int i = 0; i < 1000; ++i) {
        // Read while the other thread is writing: the result has to be one of the three whole
        // names, never a mixture of two.
        std::string seen = errors.GetProcedureName();
        EXPECT_TRUE(seen == "Clientes:Ficha" || seen == "Tab_Paises:Elegir" || seen == "Tab_Zonas:Elegir") << seen;
    }
    other.join();
    EXPECT_EQ(errors.GetProcedureName(), "Tab_Paises:Elegir");
    errors.SetProcedureName();
    EXPECT_EQ(errors.GetProcedureName(), "") << "no name clears it, as a closing window does";
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() / ("classlib_ini_" + std::to_string(getpid()) + ".cfg")).string();
        std::filesystem::remove(path_);
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_F(IniFileTest, UpdatesAndFetchesBySectionAndKey) {
    classlib::INIClass ini;
    ini.Init(path_);
    // The number goes in as an int and is read back as the text "3".
    ini.Update("Tab_Provincias:Elegir", "UltimaSeleccionTabHoja?CurrentTab", 3);
    ini.Update("Seteos_Pc", "Impresora", "HP 1");
    EXPECT_EQ(ini.Fetch("Tab_Provincias:Elegir", "UltimaSeleccionTabHoja?CurrentTab"), "3");
    EXPECT_EQ(ini.Fetch("seteos_pc", "impresora"), "HP 1") << "sections and keys without case";
    EXPECT_EQ(ini.Fetch("Seteos_Pc", "Falta", "0"), "0");

    classlib::INIClass again;   // another object on the same file sees the writes
    again.Init(path_);
    EXPECT_EQ(again.Fetch("Seteos_Pc", "Impresora"), "HP 1");
}

TEST_F(IniFileTest, BeforeInitAndAfterKillReadsFallbackAndWritesNothing) {
    classlib::INIClass ini;
    EXPECT_EQ(ini.Fetch("S", "K", "def"), "def");
    ini.Update("S", "K", "x");
    ini.Init(path_);
    // The Update made before Init was dropped, not held back until a file was known, so the key is
    // missing and no fallback was given.
    EXPECT_EQ(ini.Fetch("S", "K"), "");
    ini.Kill();
    ini.Update("S", "K", "y");
    EXPECT_EQ(ini.Fetch("S", "K", "def"), "def");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST(TranslatorClass, TranslatesKnownTextsAndKeepsOthers) {
    classlib::TranslatorClass t;
    t.Init();
    t.AddTranslation("Aceptar   ", "OK");
    t.AddTranslation("Cancelar", "Cancel");
    t.AddTranslation("Cancelar", "Abort");
    EXPECT_EQ(t.Translate("Aceptar"), "OK") << "trailing blanks do not count";
    EXPECT_EQ(t.Translate("Cancelar  "), "Abort") << "a later translation replaces the earlier";
    EXPECT_EQ(t.Translate("Salir"), "Salir");
    t.Kill();
    EXPECT_EQ(t.Translate("Aceptar"), "Aceptar");
}

}  // namespace
