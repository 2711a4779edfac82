/*
 * Changes the start and end date of a contract through its small window and checks the result in
 * the database as well as on screen. change() opens the window on one contract and plays a script,
 * stored() reads the row back with its own query, and entry() reads a field from the last
 * snapshot. The tests follow the change from opening, through the checks on the typed dates, to
 * the update, including an update that fails or is refused, and end with the window opened from a
 * client's contract list.
 */
#include "contracts/period_change.h"

#include <gtest/gtest.h>

#include "contracts/client_contracts.h"
#include "contracts/tests/contracts_fixture.h"
#include "core/services/user_vars.h"
#include "outside/datos/tests/statement_listeners.h"

namespace {

using scripted::Outcome;

// Contract 100 from 2024-03-01 to 2024-12-31; 101 a system record; both of client 10.
class PeriodChange : public ContractsTest {
protected:
    // Contract 101 is inserted with an empty end date, which the tests read back as NULL. It
    // serves both as the system record and as the neighbour that a change to 100 must not touch.
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ACTIVO"}, {{"10", "Titular", "1"}});
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "DESCRIPCION", "ACTIVO", "FECHA_ALTA", "FECHA_DESDE",
                             "FECHA_HASTA", "FLAG_SISTEMA"},
               {{"100", "10", "Cuota", "1", "2024-02-15", "2024-03-01", "2024-12-31", "0"},
                {"101", "10", "Sistema", "1", "2024-02-15", "2024-03-01", "", "1"}});
    }
    // The request is 0 here and not SelectRecord, as the window edits a contract and hands back no
    // choice.
    static Outcome change(std::int32_t contract, const std::string& script) {
        return run(0, script, [contract] { CambiarPeriodoContrato(contract); });
    }
    // Desde, Hasta and the rest of the row, as stored.
    std::string stored(int contract) {
        // Reads description, creation date and active flag along with the two dates, so an update
        // that wrote more than the period would be noticed.
        const db::Row r = db.connection().first_row(
            "SELECT Fecha_Desde, Fecha_Hasta, Descripcion, Fecha_Alta, Activo FROM Contratos WHERE Id_Contrato = ?",
            {std::int64_t{contract}});
        std::string out;
        // Ten characters keep the date of a stored date and time, such as "2024-04-01"; the
        // descriptions used here are shorter and pass whole. NULL is written out so that it
        // differs from an empty text, and each cell ends in "|", the last one too.
        for (const db::Cell& c : r) out += (c.is_null() ? std::string("NULL") : c.text().substr(0, 10)) + "|";
        return out;
    }
    // Takes blanks off both sides, as a displayed date may be padded. It looks at the last
    // snapshot, so the script must take one while the window is open.
    static std::string entry(const Outcome& r, const char* label) {
        return std::string(rt::clip(rt::trim_left(scripted::control(last_snapshot(r), label)["text"].get<std::string>())));
    }
};

TEST_F(PeriodChange, OpensOnTheContractsDatesAndWritesOnlyTheTwoDates) {
    // The second case has equal dates, which is a valid period of one day. The third clears the
    // end, and the column must then hold NULL and not an empty or zero date.
    const struct {
        const char* from;
        const char* to;
        const char* stored;
    } cases[] = {
        {"01/04/2024", "30/04/2024", "2024-04-01|2024-04-30|Cuota|2024-02-15|1|"},
        {"01/04/2024", "01/04/2024", "2024-04-01|2024-04-01|Cuota|2024-02-15|1|"},   // one day
        {"01/04/2024", "", "2024-04-01|NULL|Cuota|2024-02-15|1|"},                   // open-ended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // "answer 1" closes the message of success, and no ?Cancelar follows: a change that was
        // saved closes the window by itself.
        Outcome r = change(100, std::string("snapshot\ntype ?LOC:DESDEPERIODO \"") + c.from + "\"\ntype ?LOC:HASTAPERIODO \"" +
                                    c.to + "\"\npress ?Aceptar\nanswer 1");
        ASSERT_EQ(r.failure, "");
        const core::Json first = scripted::of_kind(r.events, "snapshot").front();
        EXPECT_EQ(first["title"], "Cambiar Periodo del Contrato");
        EXPECT_EQ(messages(r), Shots{"Cambio Satisfactorio."});
        EXPECT_EQ(stored(100), c.stored);
        EXPECT_EQ(stored(101), "2024-03-01|NULL|Sistema|2024-02-15|1|") << "no other contract";
        // Puts the seeded dates back, so the next case, and the run after the loop, start from the
        // same contract.
        execute("UPDATE Contratos SET Fecha_Desde = '2024-03-01', Fecha_Hasta = '2024-12-31' WHERE Id_Contrato = 100");
    }
    Outcome r = change(100, "snapshot\npress ?Cancelar");
    // The day is shown without a leading zero, so the first of March reads "1/03/2024" although
    // dates are typed here as "01/04/2024".
    EXPECT_EQ(entry(r, "?LOC:DESDEPERIODO"), "1/03/2024");
    EXPECT_EQ(entry(r, "?LOC:HASTAPERIODO"), "31/12/2024");
}

TEST_F(PeriodChange, AMissingStartOrAnEndBeforeItIsRefusedAndTheWindowStays) {
    // The first case has an end but no start. In the second the end is one day before the start,
    // the nearest pair that is refused, next to the equal dates accepted above.
    const struct {
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        {"", "30/04/2024", "Debe colocar el periodo desde"},
        {"01/04/2024", "31/03/2024", "La fecha desde debe ser menor a la fecha hasta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The window refuses and stays open, so after the message the script can still take a
        // snapshot and has to leave by ?Cancelar.
        Outcome r = change(100, std::string("type ?LOC:DESDEPERIODO \"") + c.from + "\"\ntype ?LOC:HASTAPERIODO \"" + c.to +
                                    "\"\npress ?Aceptar\nanswer 1\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{c.said});
        // Typed and shown text can be compared directly because both ends have a two-digit day;
        // "01/04/2024" would be shown without its zero.
        EXPECT_EQ(entry(r, "?LOC:HASTAPERIODO"), c.to) << "the typed values stay";
        EXPECT_EQ(stored(100), "2024-03-01|2024-12-31|Cuota|2024-02-15|1|");
    }
}

TEST_F(PeriodChange, AContractThatCannotBeReadOrIsASystemRecordNeverOpens) {
    // 101 exists but carries the system flag, 999 does not exist. Both are turned away before a
    // window is shown.
    const struct {
        std::int32_t contract;
        const char* said;
    } cases[] = {
        {101, "No esta permitido modificar este contrato por ser un registro del sistema."},
        {999, "Error al leer el contrato."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contract);
        // The script has nothing but the answer to the message; a press would have no window to
        // act on.
        Outcome r = change(c.contract, "answer 1");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{c.said});
        EXPECT_TRUE(scripted::of_kind(r.events, "snapshot").empty());
        // No statement with an UPDATE may be sent, which is stricter than finding the row
        // unchanged.
        EXPECT_EQ(sent("UPDATE"), 0);
    }
    EXPECT_EQ(stored(101), "2024-03-01|NULL|Sistema|2024-02-15|1|");
}

TEST_F(PeriodChange, AFailedOrRefusedUpdateIsToldAndLeavesTheContractAsItWas) {
    {
        // The braces end the life of this object before the second half, whose update has to reach
        // the database and be refused there.
        FailingStatements failing("UPDATE Contratos");
        Outcome r = change(100, "type ?LOC:DESDEPERIODO \"01/04/2024\"\npress ?Aceptar\nanswer 1\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        ASSERT_EQ(messages(r).size(), 1u);
        EXPECT_EQ(messages(r)[0].rfind("No se cambió el período del contrato.", 0), 0u) << messages(r)[0];
        EXPECT_EQ(last_snapshot(r)["title"], "Cambiar Periodo del Contrato") << "the window stays open";
    }
    EXPECT_EQ(stored(100), "2024-03-01|2024-12-31|Cuota|2024-02-15|1|");
    // Marked a system record by another workstation once the window stood open: the statement
    // itself refuses it.
    const int id = db::add_statement_listener([this](const db::LoggedStatement& st) {
        if (st.sql.rfind("INSERT INTO SEG_AUDITORIA", 0) == 0)
            execute("UPDATE Contratos SET Flag_Sistema = 1 WHERE Id_Contrato = 100");
    });
    Outcome r = change(100, "type ?LOC:DESDEPERIODO \"01/04/2024\"\npress ?Aceptar\nanswer 1\npress ?Cancelar");
    // Removed before the assertions: the lambda holds this, and a failing ASSERT returns from the
    // test at once, which would leave it registered after the fixture is gone.
    db::remove_statement_listener(id);
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    // The "|" after the sentence is part of what is checked: more text must follow the first line.
    EXPECT_EQ(messages(r)[0].rfind("No se cambió el período del contrato.|", 0), 0u) << messages(r)[0];
    // The flag set by the listener is not among the columns of stored(), so the row is expected
    // exactly as it was seeded.
    EXPECT_EQ(stored(100), "2024-03-01|2024-12-31|Cuota|2024-02-15|1|");
}

TEST_F(PeriodChange, TheContractsOfAClientOpenItOnTheHighlightedContract) {
    // Stores the user's setting before the window opens, so the list does not depend on a default.
    UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Agrupar_GF", "0");
    // With 101 gone, 100 is the client's one contract and therefore the highlighted one.
    execute("DELETE FROM Contratos WHERE Id_Contrato = 101");
    // Two windows are open at the snapshot. ?Cancelar closes the period window and ?Salir the
    // contract list under it, so their order matters.
    Outcome r = run(0, "press ?CambiarPeriodo\nsnapshot\npress ?Cancelar\npress ?Salir", [] { Contratos_Cli(10); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(last_snapshot(r)["title"], "Cambiar Periodo del Contrato");
    EXPECT_EQ(entry(r, "?LOC:HASTAPERIODO"), "31/12/2024");
}

}  // namespace
