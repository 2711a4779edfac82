// Cbte:Desaplicar: a receipt's applications undone.
#include <algorithm>
#include <string>

#include "core/services/parameters.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Scripts the window Cbte:Desaplicar on four linked vouchers, then compares balances, states,
// applications and items with what should be left. SetUp() puts the same rows in place for each
// test, so no test relies on another's result. The last test calls vouchers::unapply directly,
// because the window cannot list an application that is not in the table.
class Unapplication : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // These parameters hold the type codes to annul. With one set to "DC" and the others
        // blank, voucher 700 (DC) is annulled, while 900 (RC), 500 and 600 (FA) match none.
        for (const char* name : {"Cbte_Dif_Cam_Pos_Com", "Cbte_Dif_Cam_Pos_Vta", "Cbte_Dif_Cam_Neg_Com", "Cbte_Dif_Cam_Neg_Vta",
                                 "Apli_Vtas_Neg", "Apli_Vtas_Pos"})
            ASSERT_EQ(core::set_parameter(name, name == std::string("Cbte_Dif_Cam_Pos_Vta") ? "DC" : ""), "");
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_RECIBOS) VALUES ('RC', 'Recibo', 1), "
                "('DC', 'Diferencia de cambio', 0)");
        // Receipt 900 (150) applied to invoices 500 (100 of 100) and 600 (50 of 80, 30 still owed);
        // exchange-difference voucher 700 applied to the receipt for 5, and invoice 500 applied to it for 2.
        const struct {
            std::int32_t id;
            const char* type;
            const char* total;
            const char* saldo;
        } vouchers[] = {{900, "RC", "150.00", "0.00"}, {500, "FA", "100.00", "0.00"}, {600, "FA", "80.00", "30.00"},
                        {700, "DC", "7.00", "0.00"}};
        for (const auto& v : vouchers) {
            add_voucher({.id = v.id, .state = 4, .total = v.total, .saldo = v.saldo, .type = v.type});
            // Both current-account rows get the voucher's own total and balance, so balances() can
            // expect one figure in three tables, as in "80.00/1 80.00/1 80.00/1" for 600.
            for (const char* t : {"Clientes_CtaCte", "Proveedores_CtaCte"})
                execute(std::string("UPDATE ") + t + " SET IMPORTE = ?, SALDO = ? WHERE ID_TRANS = ?",
                        {money(v.total), money(v.saldo), std::int64_t{v.id}});
        }
        // add_voucher() brings applications of its own. They go first, so the four rows below are
        // the whole table and the expected lists can be exact.
        execute("DELETE FROM Cbtes_Aplica");
        execute("INSERT INTO Cbtes_Aplica (ID_TRANS, ITEM, ID_TRANS_D, ITEM_D, IMPORTE) VALUES (500, 1, 900, 1, 100), "
                "(600, 1, 900, 2, 50), (700, 1, 900, 3, 5), (500, 2, 700, 1, 2)");
    }
    static Outcome desaplicar(std::string_view argument, std::string_view script) { return run_on(Cbte_Desaplicar, argument, script); }
    // Balance and state of the voucher in Cbtes, Clientes_CtaCte and Proveedores_CtaCte.
    std::string balances(std::int32_t id) {
        std::string out;
        for (const char* t : {"Cbtes", "Clientes_CtaCte", "Proveedores_CtaCte"}) {
            const db::Row r = db.connection().first_row(std::string("SELECT SALDO, ID_ESTADO_CBTE FROM ") + t + " WHERE ID_TRANS = ?",
                                                        {std::int64_t{id}});
            out += (out.empty() ? "" : " ") + r[0].decimal(2).to_string() + "/" + r[1].text();
        }
        return out;
    }
    // The list's rows as "id amount", sorted: the applications come in the order the server gives.
    static Shots linked(const Outcome& r, std::string_view list) {
        // Splits a column's text at the bars. In "500|600" the first cell ends at 3; from 4 there
        // is no further bar, so min() ends the last cell at the text's size, 7.
        const auto cells = [&](std::size_t col) {
            Shots out;
            std::string text = scripted::column(last_snapshot(r), col, list);
            for (std::size_t from = 0, bar; from <= text.size(); from = bar + 1) {
                bar = std::min(text.find('|', from), text.size());
                out.push_back(text.substr(from, bar - from));
            }
            return out;
        };
        // Cell 0 is the id and cell 4 the applied amount; cell 3 would be the voucher's total.
        const Shots ids = cells(0), amounts = cells(4);
        Shots rows;
        for (std::size_t i = 0; i < ids.size() && i < amounts.size(); ++i) rows.push_back(ids[i] + " " + amounts[i]);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string applications() {
        std::string out;
        auto c = db.connection().query("SELECT ID_TRANS, ID_TRANS_D FROM Cbtes_Aplica ORDER BY ID_TRANS, ITEM");
        while (c->next()) out += (out.empty() ? "" : " ") + c->column(0).text() + ">" + c->column(1).text();
        return out;
    }
};

TEST_F(Unapplication, TheListsSortTheLinkedVouchersAndEverythingComesBack) {
    // The snapshot comes before the button, because a successful run closes the window and its
    // lists with it.
    const Outcome r = desaplicar("900", "snapshot\npress ?DESAPLICAR\nanswer \"Yes\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(linked(r, "?LIST1"), (Shots{"500 100.00", "600 50.00"}));
    // 700 twice: applied to the receipt, and to invoice 500 in the second pass.
    EXPECT_EQ(linked(r, "?LIST2"), (Shots{"700 2.00", "700 5.00"}));
    EXPECT_EQ(messages(r), Shots{"Esta seguro que desea Desaplicar de este comprobante?"});
    // With nothing left out the receipt goes back to its total. The listed amounts would add up to
    // 100 + 50 + 5 = 155, more than the receipt itself.
    EXPECT_EQ(balances(900), "150.00/1 150.00/1 150.00/1");
    EXPECT_EQ(balances(500), "100.00/1 100.00/1 100.00/1");
    // The 30.00 still owed plus the 50.00 undone gives 80.00.
    EXPECT_EQ(balances(600), "80.00/1 80.00/1 80.00/1");
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = ?", 700), "3");
    EXPECT_EQ(text_of("SELECT ID_ESTADO_CBTE FROM Clientes_CtaCte WHERE ID_TRANS = ?", 700), "3");
    EXPECT_EQ(amount_of("SELECT SALDO FROM Cbtes WHERE ID_TRANS = ?", 700), money("0.00")) << "annulled, not unapplied";
    EXPECT_EQ(applications(), "500>700 700>900") << "the annulled voucher's applications stay";
    EXPECT_EQ(rows_of(Cbtes_Items, 900), 0) << "a receipt's items go";
}

TEST_F(Unapplication, ARowLeftOutOfTheListKeepsItsApplicationAndWhatItTook) {
    // Invoice 600's row in the list, as the window's own read orders it.
    int row = 0;
    auto c = db.connection().query("SELECT Id_Trans, Item, Id_Trans_D, Item_D, Importe FROM Cbtes_Aplica WHERE Id_Trans_D = ?",
                                   {std::int64_t{900}});
    // Counts rows as ?LIST1 does, where 700 is missing because it belongs to the other list. In
    // the order 500, 700, 600 the count is 1 at 500, stays 1 at 700 and is 2 at 600.
    for (int n = 0; c->next();) {
        const auto id = c->column(0).integer();
        if (id != 700 && ++n && id == 600) row = n;
    }
    ASSERT_NE(row, 0);
    // Without an argument nothing is loaded at opening, so the id is typed and ?CARGAR pressed.
    // The row has to be removed after that, since loading fills both lists anew.
    const Outcome r = desaplicar("", "type ?LOC:ID_TRANS \"900\"\npress ?CARGAR\nselect ?LIST1 " + std::to_string(row) +
                                         "\npress ?BORRAR_DES\nsnapshot\npress ?DESAPLICAR\nanswer \"Yes\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::column(last_snapshot(r), 0, "?LIST1"), "500");
    EXPECT_EQ(balances(600), "30.00/4 30.00/4 30.00/4");
    // 100 from invoice 500 and 5 from the annulled 700 come back; the 50 of 600 stays taken.
    EXPECT_EQ(balances(900), "105.00/4 105.00/4 105.00/4");
    EXPECT_EQ(applications(), "500>700 600>900 700>900");
    EXPECT_EQ(rows_of(Cbtes_Items, 900), 1) << "its items stay while an application does";
}

TEST_F(Unapplication, AFailureAtEachWriteLeavesEveryTableAsItWas) {
    const auto before = dump();
    int writes = 0;
    // Refuses the first write, then the second, and so on, until a run ends before its Nth write.
    // The guard is created again on each turn with the new number.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        const Outcome r = desaplicar("900", "press ?DESAPLICAR\nanswer \"Yes\"\npress ?CLOSE");
        // A run that works leaves just the confirmation question; a refused one adds the failure
        // text. The break comes before the check of r.failure because a successful run has closed
        // the window before the script presses ?CLOSE.
        if (messages(r).size() == 1) {   // no failure told: every write of it came before the Nth
            writes = nth - 1;
            break;
        }
        ASSERT_EQ(r.failure, "");
        ASSERT_EQ(messages(r).size(), 2u);
        EXPECT_EQ(messages(r)[1].rfind("No se pudo completar la operación: no se modificó nada.|", 0), 0u);
        EXPECT_EQ(dump(), before);
        ASSERT_LT(nth, 100);
    }
    // 4 + 20 + 3 + 1 = 28 writes, so the 29th turn is the one that goes through. Both annulments
    // are of 700, which stands in the second list twice.
    EXPECT_EQ(writes, 2 * 2 + 2 * 10 + 3 + 1) << "two annulments, two unapplications, the receipt, its items";
    EXPECT_EQ(rows_of(Cbtes_Aplica, 900, "ID_TRANS_D"), 1) << "the last run went through";
}

TEST_F(Unapplication, AnApplicationGoneSinceTheLoadRefusesTheWhole) {
    const auto engine = [] {
        // The stored row is (500, 1, 900, 1). Destination item 9 matches no row, as if the
        // application had been deleted after the lists were loaded.
        vouchers::LinkedVoucher a{.id = 500, .applied = money("100.00"), .app_trans = 500, .app_item = 1, .app_trans_d = 900, .app_item_d = 9};
        return vouchers::unapply(900, {a}, {}, true);
    };
    const auto before = dump();
    const vouchers::OperationResult r = engine();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.error, "La aplicación de la transacción 500 ya no existe.");
    EXPECT_EQ(dump(), before);
}

}  // namespace
