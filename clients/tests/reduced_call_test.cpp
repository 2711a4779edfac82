// The reduced client forms from the shell: `moltra call` on a fetched client edits its e-mail
// list; a save that fails stores nothing and the run says so in its transcript.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/rows_text.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/shell_run.h"
#include "testing/temp_db.h"

namespace {

// Runs the built program as a separate process against a temporary database, then judges it by its
// exit status, the JSON transcript it prints and the rows it leaves. The database is filled before
// the program starts, and the form's input travels in a script file that call writes for each run.
// The tests are skipped when the program's path is not known.
class ReducedFormFromTheShell : public ::testing::Test {
protected:
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, EMAIL, ACTIVO, TIPO_PERSONA) VALUES "
                  "(7, 'Siete SRL', 'a@siete.com.ar', 1, 'J')");
        c.execute("INSERT INTO Clientes_Mails (ID_CLIENTE, ITEM, EMAIL) VALUES (7, 1, 'b@siete.com.ar'), (8, 9, 'x@ocho.com')");
    }};
    std::filesystem::path script_;

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        db_.connection();
        script_ = std::filesystem::temp_directory_path() / ("moltra_reduced_script_" + std::to_string(getpid()));
    }
    void TearDown() override { std::filesystem::remove(script_); }

    // The script's stream closes at the end of its statement, so the program finds the whole text.
    // The caller's options go last, after the settings common to these runs.
    ShellRun call(const std::string& name, std::vector<std::string> options, const std::string& script) {
        std::ofstream(script_) << script;
        std::vector<std::string> words{"call", name, "--db", db_.path(), "--script", script_.string(), "--param", "Idioma=0",
                                       "--param", "Browse_Alto_Fila=0"};
        words.insert(words.end(), options.begin(), options.end());
        return run_moltra(words);
    }
    std::string emails() { return rows_text("SELECT ID_CLIENTE, ITEM, EMAIL FROM Clientes_Mails ORDER BY 1, 2"); }
};

// Goes to the e-mail tab, adds one line through the edit-in-place field and accepts the form.
constexpr const char* kAddEmail =
    "tab ?Sheet 4\npress ?Agregar\ntype ?EIP:1 \"c@siete.com.ar\"\nkey Enter\npress ?Aceptar\n";

// The next item is counted over the whole table, not per client: client 8 holds item 9, so the new
// line of client 7 gets 10 and not 2.
TEST_F(ReducedFormFromTheShell, AnEmailLineAddedToTheFetchedClientIsStoredWithTheNextItem) {
    const ShellRun r = call("CLIENTES:FICHA:RED@F", {"--fetch", "CLI:ID_CLIENTE=7", "--request", "2"}, kAddEmail);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("response"), 1);
    EXPECT_EQ(emails(), "7 1 b@siete.com.ar | 7 10 c@siete.com.ar | 8 9 x@ocho.com");
}

TEST_F(ReducedFormFromTheShell, ASaveRefusedByTheDatabaseStoresNothingAndShowsWhy) {
    db_.refuse_writes("BEFORE INSERT ON Clientes_Mails");
    // After the failed save the form is still open: the script closes the message, cancels and
    // confirms dropping the changes. The response is therefore 2, while the process itself still
    // ends with status 0.
    const ShellRun r = call("CLIENTES:FICHA:RED@F", {"--fetch", "CLI:ID_CLIENTE=7", "--request", "2"},
                            std::string(kAddEmail) + "answer 1\npress ?Cancelar\nanswer \"Sí\"\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto transcript = nlohmann::json::parse(r.out);
    EXPECT_EQ(transcript.at("response"), 2);
    bool told = false;
    // Only the beginning of the message is compared, because the text after the bar depends on the
    // database.
    for (const auto& e : transcript.at("events"))
        if (e.at("kind") == "message" && e.at("text").get<std::string>().starts_with("No se pudo grabar el registro.|"))
            told = true;
    EXPECT_TRUE(told) << r.out;
    EXPECT_EQ(emails(), "7 1 b@siete.com.ar | 8 9 x@ocho.com");
}

TEST_F(ReducedFormFromTheShell, TheNewClientProcedureStoresANewClient) {
    const ShellRun r = call("CLIENTES:FICHA:RED:NUEVO@F", {},
                            "press ?Radio:Humana\ntype ?CLI:APELLIDO \"Ruiz\"\ntype ?CLI:NOMBRE \"Paula\"\npress ?Aceptar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The highest client stored is 7, so the new one gets 8; its name is put together from the
    // surname and first name typed.
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, RAZON_SOCIAL, ACTIVO FROM Clientes WHERE ID_CLIENTE = 8"), "8 Ruiz Paula 1");
}

}  // namespace
