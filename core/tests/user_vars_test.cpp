/*
 * Tests the variables remembered for each user or computer, and the numbered presets a user can
 * save. Most cases write through the public calls, read back the same way and then look at the
 * table rows directly, since a correct answer alone would not show where it was stored. The
 * fixture installs a temporary database, an ini file next to it, a scripted display and user 7 as
 * the current one. The ini manager, display, user and preset record are shared with other tests,
 * so TearDown puts them back.
 */
#include "core/services/user_vars.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/startup/startup.h"
#include "core/tests/rows_text.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/text.h"
#include "testing/temp_db.h"

namespace {

// Answers a window from a list of inputs that name their control by label; Stop once they run out.
class ScriptDisplay final : public rt::Display {
public:
    // One input for a window. The control is given by label because its number is known only once
    // the window exists.
    struct Step {
        rt::Input::Kind kind;
        std::string control;
        std::string text;
    };
    std::deque<Step> steps;
    std::vector<std::string> opened, messages;

    void open(rt::Window& w) override { opened.push_back(w.title); }
    void update(rt::Window&) override {}
    void close(rt::Window&) override {}
    rt::Input next_input(rt::Window& w) override {
        rt::Input in;
        // Without this answer a window that stays open after a refused save would wait forever.
        if (steps.empty()) {
            in.kind = rt::Input::Stop;
            return in;
        }
        // A copy, as pop_front destroys the element it came from.
        const Step s = steps.front();
        steps.pop_front();
        in.kind = s.kind;
        in.text = s.text;
        // An unknown or empty label, as in the close-box step, leaves the control number at its
        // default.
        if (rt::Control* c = w.find(s.control)) in.control = c->number;
        return in;
    }
    int message(const rt::Message& m) override {
        messages.push_back(m.text);
        return m.default_button;
    }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "script"; }
};

// Owns the ini file and display that the program uses during a test. Both are installed by
// address, so they must be taken out again before the fixture is destroyed.
class UserVars : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    classlib::INIClass ini;
    ScriptDisplay display;
    classlib::INIClass* previous_ini = nullptr;

    void SetUp() override {
        ini.Init((std::filesystem::path(db.path()).parent_path() / "Ventanas.cfg").string());
        // Kept so that TearDown can put back whatever manager was in force.
        previous_ini = INIMgr.get();
        INIMgr.set(&ini);
        rt::install_display(&display);
        SSEC::set_current_user(7);
    }
    void TearDown() override {
        SUVP.clear();   // the preset window leaves its record for the caller
        SSEC::set_current_user(datos::kUnrestrictedUser);
        rt::install_display(nullptr);
        INIMgr.set(previous_ini);
    }

    // Clips the value, because a stored variable comes back padded with blanks. The leading 1
    // chooses the table; 0 would choose the ini file.
    static std::string read(std::int16_t preset, const char* variable = "LOC:TIPO") {
        return std::string(rt::clip(UsuarioVar_Leer(1, preset, "Retenciones_Tipos:Elegir", variable)));
    }
    static void write(std::int16_t preset, const char* value, const char* variable = "LOC:TIPO") {
        UsuarioVar_Grabar(1, preset, "Retenciones_Tipos:Elegir", variable, value);
    }
    // Fields are separated by a blank and rows by " | ". An empty value therefore shows as a blank
    // at the end, as in "7 0 LOC:TIPO ".
    static std::string stored() {
        return rows_text(
            "SELECT Id_Usuario, Id_Preset, Variable, Valor FROM Seg_Usuarios_Var ORDER BY Id_Usuario, Id_Preset");
    }
};

TEST_F(UserVars, FirstReadCreatesAnEmptyRowThatTheNextWriteUpdates) {
    const std::string value = UsuarioVar_Leer(1, 0, "Retenciones_Tipos:Elegir", "LOC:TIPO");
    EXPECT_EQ(value, std::string(kUserVarValueSize, ' '));
    EXPECT_EQ(stored(), "7 0 LOC:TIPO ");

    write(0, "2");
    EXPECT_EQ(stored(), "7 0 LOC:TIPO 2");
    EXPECT_EQ(read(0), "2");
    EXPECT_TRUE(display.messages.empty());
}

TEST_F(UserVars, TheIniFileSeedsAVariableOnlyOnce) {
    ini.Update("Retenciones_Tipos:Elegir", "LOC:TIPO", rt::Value("3"));
    EXPECT_EQ(read(0), "3");
    ini.Update("Retenciones_Tipos:Elegir", "LOC:TIPO", rt::Value("4"));
    // The first read copied 3 into the table, and from then on the row wins over the ini file's 4.
    EXPECT_EQ(read(0), "3");
    EXPECT_EQ(stored(), "7 0 LOC:TIPO 3");
}

TEST_F(UserVars, PresetsAndUsersKeepIndependentValues) {
    struct Write {
        int user;
        std::int16_t preset;
        const char* value;
    } writes[] = {{7, 0, "cero"}, {7, 3, "tres"}, {8, 0, "otro usuario"}};
    // All the writes come before the first read: if the user or the preset were left out of the
    // key, a later write would replace an earlier value and the second loop would see it.
    for (const Write& w : writes) {
        SSEC::set_current_user(w.user);
        write(w.preset, w.value);
    }
    for (const Write& w : writes) {
        SCOPED_TRACE("user " + std::to_string(w.user) + " preset " + std::to_string(w.preset));
        SSEC::set_current_user(w.user);
        EXPECT_EQ(read(w.preset), w.value);
    }
}

TEST_F(UserVars, WithoutTheTableFlagTheIniFileIsUsed) {
    UsuarioVar_Grabar(0, 0, "Retenciones_Tipos:Elegir", "LOC:TIPO", "5");
    EXPECT_EQ(ini.Fetch("Retenciones_Tipos:Elegir", "LOC:TIPO"), "5");
    EXPECT_EQ(rt::clip(UsuarioVar_Leer(0, 0, "Retenciones_Tipos:Elegir", "LOC:TIPO")), "5");
    EXPECT_EQ(stored(), "");
}

TEST_F(UserVars, LongValuesAndNamesAreCut) {
    const std::string procedure(150, 'p'), variable(120, 'v'), value(6000, 'x');
    UsuarioVar_Grabar(1, 0, procedure, variable, value);
    EXPECT_EQ(rows_text("SELECT LENGTH(Procedimiento), LENGTH(Variable), LENGTH(Valor) FROM Seg_Usuarios_Var"),
              "100 100 5000");
    // The full-length names still find the row, so reading must cut them to 100 characters just as
    // writing does.
    EXPECT_EQ(UsuarioVar_Leer(1, 0, procedure, variable), std::string(5000, 'x'));
}

TEST_F(UserVars, AMissingTableIsShownAndTheCallerGetsNothing) {
    db::thread_connection().execute("DROP TABLE Seg_Usuarios_Var");
    write(0, "2");
    EXPECT_EQ(read(0), "");
    // One box for the write and one for the read, as each tries to open the table itself.
    ASSERT_EQ(display.messages.size(), 2u);
    EXPECT_TRUE(display.messages[0].starts_with("Error al intentar abrir Seg_Usuarios_Var:")) << display.messages[0];
    // The first mention of the table takes positions 24 to 39 of the message. Searching from 40
    // skips it, so a match must come from the reason after the colon.
    EXPECT_NE(display.messages[0].find("Seg_Usuarios_Var", 40), std::string::npos) << "the reason is missing";
}

TEST_F(UserVars, PcVariablesBelongToTheirComputer) {
    const std::string here = NombrePC.get();
    NombrePC = "CAJA-1";
    PcVar_Grabar("MOLTRA", "Comprobantes:Renumerar", "LOC:DESDE", "10");
    // The same key again: the row is updated, as the single row checked at the end shows.
    PcVar_Grabar("MOLTRA", "Comprobantes:Renumerar", "LOC:DESDE", "11");
    EXPECT_EQ(rt::clip(PcVar_Leer("MOLTRA", "Comprobantes:Renumerar", "LOC:DESDE")), "11");
    NombrePC = "CAJA-2";
    EXPECT_EQ(PcVar_Leer("MOLTRA", "Comprobantes:Renumerar", "LOC:DESDE"), std::string(kUserVarValueSize, ' '));
    NombrePC = here;
    // CAJA-2 has no row although it was read: unlike UsuarioVar_Leer, this read creates nothing.
    EXPECT_EQ(rows_text("SELECT Nombre_Pc, Modulo, Procedimiento, Variable, Valor FROM TAB_PC_VAR"),
              "CAJA-1 MOLTRA Comprobantes:Renumerar LOC:DESDE 11");
}

using Step = ScriptDisplay::Step;

// The two inputs that fill in the preset window and accept it.
std::vector<Step> save_as(const char* description) {
    return {{rt::Input::Type, "?SUVP:DESCRIPCION", description}, {rt::Input::Press, "?OKBUTTON", ""}};
}

TEST_F(UserVars, PresetsAreNumberedFromTheHighestExistingOne) {
    struct Case {
        const char* description;
        std::int16_t expected;
    } cases[] = {{"Mayoristas", 1}, {"Minoristas", 2}, {"Exentos", 3}};
    for (const Case& c : cases) {
        for (const Step& s : save_as(c.description)) display.steps.push_back(s);
        EXPECT_EQ(Preset_Guardar("Clientes:SeleccionMasiva"), c.expected) << c.description;
        // The saved record stays in the shared buffer after the call, where the caller can read
        // it.
        EXPECT_EQ(std::string_view(SUVP.Descripcion), c.description);
    }
    EXPECT_EQ(display.opened.front(), "Guardar Seteos de Variables");

    // After the highest one is gone its number is given again.
    db::thread_connection().execute("DELETE FROM Seg_Usuarios_Var_Preset WHERE Id_Preset = 3");
    for (const Step& s : save_as("Otros")) display.steps.push_back(s);
    // The number is the highest existing one plus 1, so with 1 and 2 left it is 3 again.
    EXPECT_EQ(Preset_Guardar("Clientes:SeleccionMasiva"), 3);
    // Another procedure starts from 1.
    for (const Step& s : save_as("Todos")) display.steps.push_back(s);
    // The highest number is looked up for each procedure separately.
    EXPECT_EQ(Preset_Guardar("Proveedores:SeleccionMasiva"), 1);
    EXPECT_EQ(rows_text("SELECT Id_Usuario, Procedimiento, Id_Preset, Descripcion FROM Seg_Usuarios_Var_Preset "
                      "ORDER BY Procedimiento, Id_Preset"),
              "7 Clientes:SeleccionMasiva 1 Mayoristas | 7 Clientes:SeleccionMasiva 2 Minoristas | "
              "7 Clientes:SeleccionMasiva 3 Otros | 7 Proveedores:SeleccionMasiva 1 Todos");
}

// A return of 0 means that nothing was saved; real presets start at 1. The cases share one
// database and their setups add up, so their order matters: the last one first drops the trigger
// made by the one before.
TEST_F(UserVars, CancelOrAFailedSaveWritesNoPreset) {
    struct Case {
        const char* name;
        std::vector<const char*> setup;   // statements run first
        std::vector<Step> steps;
        std::size_t messages;
    } cases[] = {
        {"cancel", {}, {{rt::Input::Type, "?SUVP:DESCRIPCION", "Nada"}, {rt::Input::Press, "?CANCELBUTTON", ""}}, 0},
        {"close box", {}, {{rt::Input::Close, "", ""}}, 0},
        // The insert is refused: the window stays for another try or a cancel.
        {"refused insert",
         {"CREATE TRIGGER refuse BEFORE INSERT ON Seg_Usuarios_Var_Preset BEGIN SELECT RAISE(ABORT, 'refused'); END"},
         {{rt::Input::Type, "?SUVP:DESCRIPCION", "Nada"}, {rt::Input::Press, "?OKBUTTON", ""},
          {rt::Input::Press, "?CANCELBUTTON", ""}},
         0},
        // The highest number cannot be read: no number is guessed, the user is told why.
        {"unreadable number",
         {"DROP TRIGGER refuse", "DROP TABLE Seg_Usuarios_Var_Preset",
          "CREATE TABLE Seg_Usuarios_Var_Preset (Id_Usuario INTEGER, Procedimiento TEXT, Descripcion TEXT)"},
         {{rt::Input::Type, "?SUVP:DESCRIPCION", "Nada"}, {rt::Input::Press, "?OKBUTTON", ""},
          {rt::Input::Press, "?CANCELBUTTON", ""}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : c.setup) db::thread_connection().execute(sql);
        display.messages.clear();
        display.steps.assign(c.steps.begin(), c.steps.end());
        EXPECT_EQ(Preset_Guardar("Clientes:SeleccionMasiva"), 0);
        // Using up every step proves that the window stayed open after the refused save until
        // Cancel was pressed.
        EXPECT_TRUE(display.steps.empty()) << "the window closed too early";
        EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Seg_Usuarios_Var_Preset"), "0");
        EXPECT_EQ(display.messages.size(), c.messages);
    }
    // The messages are cleared for each case, so this is the box of the last one, which must name
    // the procedure.
    EXPECT_NE(display.messages.front().find("Clientes:SeleccionMasiva"), std::string::npos) << display.messages.front();
}

}  // namespace
