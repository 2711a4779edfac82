// Tarjeta:Validar from the shell: another process with the same key reads the stored number, the
// message comes back through the by-reference argument, and the transcript never holds the number.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "testing/shell_run.h"
#include "testing/temp_db.h"

namespace {

// Runs the real program as a child process on a database file, so what is checked is what a user
// of the shell would see: exit status, JSON answer and both output streams.
class ValidationFromTheShell : public ::testing::Test {
protected:
    // VI asks for 16 digits and a check digit. The two numbers of the test differ only in the last
    // digit, so nothing but that check can tell them apart.
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO VALORES_TARJETAS_CRED (ID_TARJETA, DESCRIPCION, TIPO, FLAG_VALIDA_LONG, VALIDA_DV, ACTIVO) "
                  "VALUES ('VI', 'Visa', 'C', 16, 1, 1)");
    }};

    // A skip raised in SetUp also keeps the test body from running.
    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        db_.connection();
    }
    static std::string stored(const std::string& readable) {
        std::string error;
        return db::server::convert_number(readable, error).value_or(error);
    }
};

TEST_F(ValidationFromTheShell, TheMessageComesBackInItsArgumentAndTheNumberNeverShows) {
    const struct {
        const char* readable;
        int result;
        const char* message;
    } cases[] = {{"4111111111111111", 0, "OK"}, {"4111111111111112", 1, "Nro. de tarjeta inválido."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readable);
        // The blank argument after the number is the place of the message, which comes back as
        // arguments[2], counted from 0.
        const ShellRun r = run_moltra({"call", "TARJETA:VALIDAR@FsbsbRsb", "VI", stored(c.readable), "", "--db", db_.path()});
        // The exit status is 0 for a refused number too; the verdict is in "result".
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        const nlohmann::json t = nlohmann::json::parse(r.out);
        EXPECT_EQ(t.at("result"), c.result);
        EXPECT_EQ(t.at("arguments").at(2), c.message);
        EXPECT_EQ(r.out.find(c.readable), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find(c.readable), std::string::npos) << r.err;
    }
}

}  // namespace
