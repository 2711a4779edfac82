// The numbers of payment means: checked against their means by Tarjeta:Validar and edited in
// readable form by Tarjeta_Nro:Editar, never shown whole anywhere else.
#include "treasury/card_numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

// A failed conversion is recorded as a test failure with its reason, and the blank returned lets
// the test go on.
std::string stored(const std::string& readable) {
    std::string error;
    const std::optional<std::string> out = db::server::convert_number(readable, error);
    EXPECT_TRUE(out) << error;
    return out.value_or("");
}

// The conversion works in both directions: given a stored form, the same call answers the readable
// number.
std::string readable_of(const std::string& stored_form) { return stored(stored_form); }

// Means: VI a card of 16 digits beginning with 4 and its Luhn digit, AX a card of 15 digits with
// no check, P45 leading characters 4 and 5 and any length, CBU a 22-digit key with both check
// digits, L25 any 25 characters.
class CardNumbers : public TreasuryTest {
protected:
    void SetUp() override {
        TreasuryTest::SetUp();
        // Three columns steer the checks: the length (0 accepts any), the check digit (0 none, 1
        // the card's, 2 the CBU's) and the leading characters. AX is stored with length 16, so the
        // cases refuse 15 digits and accept 16.
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION", "TIPO", "FLAG_VALIDA_LONG", "VALIDA_DV", "VALIDA_PIMERDIG", "ACTIVO"},
               {{"VI", "Visa", "C", "16", "1", "4", "1"},
                {"AX", "Amex", "C", "16", "0", "", "1"},
                {"P45", "Prueba", "D", "0", "0", "45", "1"},
                {"CBU", "Débito en cuenta", "B", "22", "2", "", "1"},
                {"L25", "Larga", "C", "25", "0", "", "1"}});
    }

    // One validation: the returned code, the text left in the by-reference argument and the
    // transcript of the run.
    struct Checked {
        int result;
        std::string message;
        scripted::Outcome run;
    };
    // The result starts at -1, which is neither the 0 of a pass nor the 1 of a refusal, so a call
    // that never finished cannot look like either. The script is empty because the validation
    // opens no window.
    static Checked check(const std::string& code, const std::string& number) {
        Checked c{-1, "", {}};
        c.run = scripted::run(0, "", [&] { c.result = Tarjeta_Validar(code, number, c.message); });
        return c;
    }
    // Counts the logged SQL statements whose text contains the given piece. An answer of 0 proves
    // that a step was never asked of the server.
    static int statements_naming(const scripted::Outcome& r, const std::string& text) {
        int n = 0;
        for (const core::Json& e : scripted::of_kind(r.events, "sql"))
            if (e["text"].get<std::string>().find(text) != std::string::npos) ++n;
        return n;
    }
};

// The cases are chosen so that one setting decides each. For P45, with "45", the characters are
// compared place by place and one match is enough: 4199 matches the 4 in the first place, 3599 the
// 5 in the second, and 5499 neither, since both digits are there but swapped.
TEST_F(CardNumbers, EachSettingOfTheMeansTestsTheReadableNumber) {
    // 30 characters cut to 25 are exactly the length L25 asks for; without the cut this number
    // would fail on its length.
    const std::string digits30(30, '7');
    const struct {
        const char* code;
        std::string readable;
        int result;
        const char* message;
    } cases[] = {
        {"", "4111111111111112", 0, "OK"},   // no means: nothing is read
        {"ZZ", "", 1, "Error a leer el archivo de tarjetas. Código de Tarjeta: \"ZZ\""},
        {"AX", "378282246310005", 1, "Error en la cantidad de dígitos. (15)"},
        {"AX", "3782822463100051", 0, "OK"},
        {"P45", "4199", 0, "OK"},
        {"P45", "3599", 0, "OK"},   // the second position matches
        {"P45", "5499", 1, "El nro. no corresponde a la Tarjeta/CBU selecionado."},
        {"VI", "5555555555554444", 1, "El nro. no corresponde a la Tarjeta/CBU selecionado."},
        {"VI", "4111111111111111", 0, "OK"},
        {"VI", "4111111111111112", 1, "Nro. de tarjeta inválido."},
        {"CBU", "2850590940090418135201", 0, "OK"},
        {"CBU", "2850590940090418135202", 1, "Nro. de CBU inválido."},
        {"L25", digits30, 0, "OK"},   // tested on its first 25 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.readable);
        const Checked got = check(c.code, stored(c.readable));
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.message, c.message);
        // Short numbers are left out of the search: four digits such as 4199 could turn up in a
        // transcript by chance.
        if (c.readable.size() >= 8) {
            EXPECT_FALSE(transcript_holds(got.run, c.readable)) << "the number shows whole";
        }
    }
    // "x" is not a converted number, which does not matter here because a blank code passes before
    // the number is looked at.
    EXPECT_EQ(statements_naming(check("", "x").run, "VALORES_TARJETAS_CRED"), 0) << "a blank code reads nothing";
    // Fifteen digits against the 16 of VI: the length is tested first, so the check digit function
    // is not called.
    EXPECT_EQ(statements_naming(check("VI", stored("411111111111111")).run, "SF_Tar_Validar"), 0)
        << "a wrong length never reaches the server";
}

TEST_F(CardNumbers, ACheckTheServerCannotAnswerOrANumberThatCannotBeReadDoesNotPass) {
    // The listener throws only on the check digit statement. The card's row is still read, so the
    // failure falls exactly on the check.
    const int refuse = db::add_statement_listener([](const db::LoggedStatement& s) {
        if (s.sql.find("SF_Tar_Validar") != std::string::npos) throw db::Error("server gone");
    });
    const Checked failed = check("VI", stored("4111111111111111"));
    // Removed before the expectations, so that the refusal does not reach later statements.
    db::remove_statement_listener(refuse);
    EXPECT_EQ(failed.result, 1);
    EXPECT_EQ(failed.message, "No se pudo verificar el N° de Tarjeta / CBU.");

    // Converted while the key can still be read. Once the variable below points at a file that
    // does not exist, this conversion would fail too.
    const std::string number = stored("4111111111111111");
    setenv("MOLTRA_CARD_KEY", (db.dir() + "/no-such.key").c_str(), 1);
    const Checked unreadable = check("VI", number);
    // The variable belongs to the whole process, so it is taken back as soon as the call returns.
    unsetenv("MOLTRA_CARD_KEY");
    EXPECT_EQ(unreadable.result, 1);
    EXPECT_EQ(unreadable.message, "No se pudo verificar el N° de Tarjeta / CBU.");
}

// ---- The edit dialog ----

class CardNumberDialog : public TreasuryTest {
protected:
    struct Edited {
        std::string result;
        scripted::Outcome run;
    };
    // Runs the dialog under the script and keeps the stored form it returns beside the transcript,
    // so that a test can check both.
    static Edited edit(const std::string& stored_form, const std::string& script) {
        Edited e;
        e.run = scripted::run(0, script, [&] { e.result = Tarjeta_Nro_Editar(stored_form); });
        return e;
    }
};

TEST_F(CardNumberDialog, ShowsTheReadableNumberAndAnswersTheStoredFormOfTheTypedOne) {
    // The snapshot comes before the typing, so it shows the number the dialog was opened with and
    // not the new one.
    const Edited e = edit(stored("4111111111111111"), "snapshot\ntype ?LOC:NUMERO \"4509953566233704\"\npress ?Aceptar");
    ASSERT_EQ(e.run.failure, "");
    EXPECT_EQ(shown(e.run, "?LOC:NUMERO")["text"], "4111111111111111") << "only the dialog shows the number";
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Two checks are needed: the answer must differ from what was typed, and converting it back
    // must give the typed number.
    EXPECT_NE(e.result, "4509953566233704");
    EXPECT_EQ(readable_of(e.result), "4509953566233704");
    // The typed number has to reach the conversion without appearing in a logged statement, so the
    // whole event is searched and not just its text.
    for (const core::Json& s : scripted::of_kind(e.run.events, "sql"))
        EXPECT_EQ(s.dump().find("4509953566233704"), std::string::npos) << s.dump();

    const Edited longer = edit("", "type ?LOC:NUMERO \"123456789012345678901234567890\"\npress ?Aceptar");
    EXPECT_EQ(readable_of(longer.result), "1234567890123456789012345") << "a typed number keeps 25 characters";
}

TEST_F(CardNumberDialog, CancellingOrClosingAnswersTwoAndABlankNumber) {
    // The button and the window's own close must end alike: the number typed before is dropped and
    // the original is not handed back either.
    for (const char* close : {"press ?Cancelar", "close"}) {
        SCOPED_TRACE(close);
        const Edited e = edit(stored("4111111111111111"), std::string("type ?LOC:NUMERO \"5555\"\n") + close);
        ASSERT_EQ(e.run.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(e.result, "");
    }
    // With nothing stored there is nothing to convert, so opening the dialog must not send the
    // conversion statement.
    const Edited blank = edit("", "snapshot\npress ?Cancelar");
    EXPECT_EQ(shown(blank.run, "?LOC:NUMERO")["text"], "");
    for (const core::Json& s : scripted::of_kind(blank.run.events, "sql"))
        EXPECT_EQ(s["text"].get<std::string>().find("CF_Cotiza"), std::string::npos) << "a blank number is not sent";
}

TEST_F(CardNumberDialog, AConversionThatFailsOnAceptarHandsNothingBack) {
    const std::string number = stored("4111111111111111");
    setenv("MOLTRA_CARD_KEY", (db.dir() + "/no-such.key").c_str(), 1);
    // Aceptar fails and shows a message, "answer 1" closes it, the second snapshot can only be
    // taken if the dialog is still open, and Cancelar then ends it. The cancelled response and
    // blank result come from that last step.
    const Edited e = edit(number,
                          "snapshot\ntype ?LOC:NUMERO \"4509953566233704\"\npress ?Aceptar\nanswer 1\nsnapshot\npress ?Cancelar");
    // Before the first ASSERT, which leaves the test at once on failure and would otherwise leave
    // the variable set for the tests that follow.
    unsetenv("MOLTRA_CARD_KEY");
    ASSERT_EQ(e.run.failure, "");
    EXPECT_EQ(scripted::control(scripted::of_kind(e.run.events, "snapshot").at(0), "?LOC:NUMERO")["text"], "")
        << "the stored number could not be read: the entry starts blank";
    EXPECT_EQ(messages(e.run), std::vector<std::string>{"No se pudo convertir el N° de Tarjeta / CBU: el número no se cambió."});
    EXPECT_EQ(scripted::of_kind(e.run.events, "snapshot").size(), 2u) << "the dialog stays open";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(e.result, "");
}

}  // namespace
