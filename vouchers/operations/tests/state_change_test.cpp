// Cbte:CambiarEstado on one voucher and on the vouchers marked in tag set 300.
#include <regex>
#include <string>

#include "core/services/parameters.h"
#include "outside/datos/tags.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// One voucher is changed when nothing is marked; otherwise the marks in tag set 300 decide and the
// typed id is ignored. The tests run the window from a script, or call the operation below it
// directly, and compare the state in all five tables that hold one. Each voucher changes
// completely or not at all, and a mark goes away only when its voucher has changed.
class StateChange : public OperationsTest {
protected:
    static Outcome cambiar(std::string_view argument, std::string_view script) { return run_on(Cbte_CambiarEstado, argument, script); }
    // The state of the voucher's rows in the five tables, "|"-joined.
    std::string states(std::int32_t id) {
        // The voucher's own row comes last, so "2|2|2|2|1" would mean that all the dependent rows
        // had changed but the voucher had not.
        std::string out;
        for (const char* sql : {"SELECT ID_ESTADO_CBTE FROM Clientes_CtaCte WHERE ID_TRANS = ?",
                                "SELECT ID_ESTADO_CBTE FROM Proveedores_CtaCte WHERE ID_TRANS = ?",
                                "SELECT ID_ESTADO_MOV_CAJA FROM Cajas_Mov WHERE ID_TRANS = ?",
                                "SELECT ID_ESTADO_CBTE FROM Cbtes_Items WHERE ID_TRANS = ?",
                                "SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = ?"})
            out += (out.empty() ? "" : "|") + text_of(sql, id);
        return out;
    }
};

TEST_F(StateChange, OneVoucherGetsTheNewStateEverywhereAndItsObservationSaysWhatItWas) {
    add_voucher({.id = 500, .state = 1, .observation = "Entregado"});
    const Outcome r = cambiar("", "type ?LOC:ID_TRANS \"500\"\ntype ?LOC:ID_ESTADO_CBTE \"2\"\nsnapshot\n"
                                  "press ?CAMBIAR\nanswer \"Yes\"\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea cambiar el estado del/los comprobante/s?", "Cambio Satisfactorio"}));
    EXPECT_EQ(result_line(r), "Transacción 500 cambiada satisfactoriamente");
    EXPECT_EQ(states(500), "2|2|2|2|2");
    // The note carries the moment of the change, so only the shape of the date and time can be
    // checked. regex_match covers the whole text, so the old observation must still stand in front
    // and nothing may follow.
    EXPECT_TRUE(std::regex_match(
        text_of("SELECT OBSERVACION FROM Cbtes WHERE ID_TRANS = ?", 500),
        std::regex("Entregado\r\nEstado Anterior: Pendiente Operador: -1 Fecha: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")))
        << text_of("SELECT OBSERVACION FROM Cbtes WHERE ID_TRANS = ?", 500);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
}

TEST_F(StateChange, TheChecksOfOneVoucher) {
    const struct {
        Voucher v;
        const char* iva;
        const char* message;   // empty: changed
    } cases[] = {
        {{.state = 3}, "", "Error: No esta permitido cambiar estado los comprobantes anulados."},
        {{.state = 1, .asiento = 4}, "", "Error: No esta permitido cambiar estado por tener asiento resúmen generado."},
        {{.state = 1, .asiento = 4, .type = "RE"}, "", nullptr},   // a type that commits delivery notes
        {{.state = 1}, "2024-03-05", nullptr},                     // closed on the VAT period day itself: passes
        {{.state = 1}, "2024-03-06", "Error: No esta permitido cambiar estado por estar generado el cierre del Iva."},
    };
    // The VAT cases show where the limit lies: the voucher's VAT period day is 5 March, a closing
    // on the 5th still lets the change through, and one on the 6th refuses it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "changed");
        // The cases use the same voucher id, so the rows of the previous round have to go before
        // the next voucher is added.
        for (const datos::TableDef* t : voucher_tables()) execute("DELETE FROM " + t->sql_name());
        add_voucher(c.v);
        ASSERT_EQ(core::set_parameter("Fecha_Cierre_Iva", c.iva), "");
        // Taken after the parameter is set, so that only the window's own writes could make a
        // difference.
        const auto before = dump();
        const Outcome r = cambiar("500", "type ?LOC:ID_ESTADO_CBTE \"4\"\npress ?CAMBIAR\nanswer \"Yes\"");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCompleted) << "the window closes itself whatever the outcome";
        if (c.message) {
            // A refusal gives three messages: the confirmation, the reason, and the closing line
            // that counts it as an error.
            EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea cambiar el estado del/los comprobante/s?", c.message,
                                          "Proceso realizado con errores."}));
            EXPECT_EQ(dump(), before);
        } else {
            EXPECT_EQ(messages(r).back(), "Cambio Satisfactorio");
            EXPECT_EQ(states(500), "4|4|4|4|4");
        }
    }
}

TEST_F(StateChange, TheMarkedVouchersChangeAndThoseRefusedStayMarked) {
    add_voucher({.id = 500, .state = 1});
    add_voucher({.id = 600, .state = 3});
    add_voucher({.id = 700, .state = 1});
    add_voucher({.id = 800, .state = 1});   // not marked, though typed in
    // The marks are only ids, so 900 can be marked without a voucher behind it. It counts among
    // the 4 shown by the window.
    for (std::int32_t id : {500, 600, 700, 900}) SETTAG_PTRM(300, id);   // 900: no such voucher
    const Outcome r = cambiar("800", "snapshot\ntype ?LOC:ID_ESTADO_CBTE \"2\"\npress ?CAMBIAR\nanswer \"Yes\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown_text(r, "?LOC:CANTIDAD"), "4");
    // 600 reports why it was refused, while 900 is passed over without a message of its own; the
    // closing line stands for both.
    EXPECT_EQ(messages(r), (Shots{"Esta seguro que desea cambiar el estado del/los comprobante/s?",
                                  "Error: No esta permitido cambiar estado los comprobantes anulados.",
                                  "Proceso realizado con errores.|Verifique los comprobantes que quedaron marcados."}));
    EXPECT_EQ(states(500), "2|2|2|2|2");
    EXPECT_EQ(states(600), "3|3|3|3|3");
    EXPECT_EQ(states(700), "2|2|2|2|2");
    EXPECT_EQ(states(800), "1|1|1|1|1") << "the marks decide, not the argument";
    // Of the four marks, those of 500 and 700 are gone, which leaves 600 and 900 for the user to
    // look at.
    EXPECT_EQ(CNTTAG_PTRM(300), 2);
    EXPECT_EQ(GETTAG_PTRM(300, 600), 1);
    EXPECT_EQ(GETTAG_PTRM(300, 900), 1) << "a voucher that cannot be read is skipped and stays marked";
}

TEST_F(StateChange, AFailureAtEachWriteLeavesEveryTableAsItWas) {
    add_voucher({.id = 500, .state = 1});
    add_voucher({.id = 600, .state = 1});
    const auto before = dump();
    // One write for each table that holds the state. The operation is called directly here, so its
    // error text can be examined without going through the window.
    for (int nth = 1; nth <= 5; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        const vouchers::OperationResult r = vouchers::change_state(500, 2, "ana", "05/03/2024 14:07:09");
        EXPECT_FALSE(r.done);
        // The reason given by the failed write must reach the caller inside the operation's error.
        EXPECT_NE(r.error.find("refused by the test"), std::string::npos) << r.error;
        EXPECT_EQ(dump(), before);
    }
    SETTAG_PTRM(300, 500);
    SETTAG_PTRM(300, 600);
    {
        // The first four writes go to the dependent rows of 500, so they are already made when
        // this one is refused and must be taken back. Only the fifth write fails, so the five of
        // voucher 600 go through.
        FailingWrite failing(5);   // the first voucher's own row
        const Outcome r = cambiar("", "type ?LOC:ID_ESTADO_CBTE \"2\"\npress ?CAMBIAR\nanswer \"Yes\"\npress ?CLOSE");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r).back(), "Proceso realizado con errores.|Verifique los comprobantes que quedaron marcados.");
    }
    EXPECT_EQ(states(500), "1|1|1|1|1") << "all of the failed voucher came back";
    EXPECT_EQ(states(600), "2|2|2|2|2");
    // The mark follows the outcome of each voucher: 500 keeps its mark and can be tried again, 600
    // is finished and loses it.
    EXPECT_EQ(GETTAG_PTRM(300, 500), 1);
    EXPECT_EQ(GETTAG_PTRM(300, 600), 0);
}

}  // namespace
