// Cbtes_Aplica: two vouchers loaded side by side, saved with F10 and F11, and the applications and
// current-account rows of one of them edited in place.
#include <string>

#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Scripts the window Cbtes_Aplica with vouchers 500 and 600 and compares what its panes and lists
// show with what the tables hold. The helpers turn formatted list columns and a voucher's row into
// short strings, so that one comparison covers several cells.
class VoucherApplications : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // Each with a row in every table and an application of the next transaction to it.
        add_voucher({.id = 500, .state = 1, .total = "100.00", .saldo = "40.00"});
        add_voucher({.id = 600, .state = 4, .total = "80.00", .saldo = "80.00"});
        // The panes show these global buffers, which outlive a window. A voucher left by an
        // earlier test would appear in a pane that has loaded nothing, where 0.00 is expected.
        CBT.clear();
        CBT2.clear();
    }
    static Outcome open_applications(std::string_view argument, std::string_view script) {
        // The namespace picks the window's procedure; the plain name Cbtes_Aplica is the table.
        return run_on(vouchers::Cbtes_Aplica, argument, script);
    }
    // Column `col` (from 0) of the list as numbers, without the highlight's mark: "500|501".
    static std::string numbers(const core::Json& snapshot, std::size_t col, std::string_view list) {
        std::string out;
        bool leading = true;
        // `leading` holds from the start of a cell to its first digit other than 0, so ">
        // 0500|501" becomes "500|501" and the zeros inside 500 stay. A cell holding just 0 comes
        // out empty.
        for (char ch : scripted::column(snapshot, col, list)) {
            if (ch == '|') leading = true;
            else if (ch == '>' || ch == ' ' || (leading && ch == '0')) continue;
            else leading = false;
            out += ch;
        }
        return out;
    }
    // The first column of each list in the last snapshot.
    static std::string lists(const Outcome& r) {
        const core::Json s = last_snapshot(r);
        // A list without rows leaves its place empty, as in "500|500 / 500 / " once the supplier
        // row is deleted.
        return numbers(s, 0, "?LISTAPLICA") + " / " + numbers(s, 0, "?LISTCLIENTES") + " / " +
               numbers(s, 0, "?LISTPROVEEDORES");
    }
    std::string header(std::int32_t id) {
        const db::Row r = db.connection().first_row(
            "SELECT ID_ESTADO_CBTE, ID_CLIENTE, COMPROBANTE_NRO, SALDO, IMP_TOTAL, DESTINATARIO FROM Cbtes WHERE ID_TRANS = ?",
            {std::int64_t{id}});
        return r[0].text() + " " + r[1].text() + " " + r[2].text() + " " + r[3].decimal(2).to_string() + " " +
               r[4].decimal(2).to_string() + " " + r[5].text();
    }
};

TEST_F(VoucherApplications, OpenedWithAnIdItLoadsNothingUntilTheIdIsAccepted) {
    // Typing the id that the entry already shows still accepts it, and accepting is what loads.
    // The two snapshots stand on either side of that step.
    const Outcome r = open_applications("500", "snapshot\ntype ?LOC:ORIGEN \"500\"\nsnapshot\nclose");
    ASSERT_EQ(r.failure, "");
    const auto snapshots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(trimmed(scripted::control(snapshots[0], "?LOC:ORIGEN")["text"].get<std::string>()), "500");
    EXPECT_EQ(trimmed(scripted::control(snapshots[0], "?CBT:SALDO")["text"].get<std::string>()), "0.00");
    // Unfiltered at opening: every row of each table in key order.
    EXPECT_EQ(numbers(snapshots[0], 0, "?LISTAPLICA"), "500|501|600|601");
    EXPECT_EQ(trimmed(scripted::control(snapshots[1], "?CBT:SALDO")["text"].get<std::string>()), "40.00");
    EXPECT_EQ(lists(r), "500 / 500 / 500");
    EXPECT_EQ(numbers(last_snapshot(r), 2, "?LISTAPLICA"), "501") << "the applications whose origin it is";
}

TEST_F(VoucherApplications, TheLastSideUsedDecidesWhatTheListsShow) {
    // Origin 500 used last lists the rows whose Id_Trans is 500; destination 600 used last lists
    // those whose Id_Trans_D is 600. Both panes are read again either way, which is why the second
    // case shows 80.00 for the destination although the origin came last.
    const struct {
        const char* script;
        const char* applications;   // origin > destination of each listed application
        const char* shown;          // the destination pane's total
    } cases[] = {
        {"type ?LOC:ORIGEN \"500\"\ntype ?LOC:DESTINO \"600\"", "601>600", "80.00"},
        {"type ?LOC:DESTINO \"600\"\ntype ?LOC:ORIGEN \"500\"", "500>501", "80.00"},
        {"type ?LOC:ORIGEN \"500\"\ndrop ?LOC:DESTINO \"Drag_Trans\" \"600\"", "601>600", "80.00"},
        // The destination still 0: the lists show nothing and its pane what its buffer held.
        {"drop ?LOC:ORIGEN \"drag_trans\" \"600\"\npress ?FILTRARDESTINO", "", "0.00"},
        {"type ?LOC:DESTINO \"600\"\ntype ?LOC:ORIGEN \"0\"\npress ?FILTRARORIGEN", "", "80.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // CBT2 still holds the voucher of the case before. Left there, the case whose destination
        // stays 0 would show 80.00 instead of 0.00.
        CBT2.clear();
        const Outcome r = open_applications("", std::string(c.script) + "\nsnapshot\nclose");
        ASSERT_EQ(r.failure, "");
        const core::Json s = last_snapshot(r);
        std::string apps;
        const std::string from = numbers(s, 0, "?LISTAPLICA"), to = numbers(s, 2, "?LISTAPLICA");
        // Whole columns are joined, so this reads as origin > destination as long as a case lists
        // one application.
        if (!from.empty()) apps = from + ">" + to;
        EXPECT_EQ(apps, c.applications);
        EXPECT_EQ(shown_text(r, "?CBT2:IMP_TOTAL"), c.shown);
    }
}

TEST_F(VoucherApplications, ADropOfAnotherDragIdIsNotTaken) {
    const Outcome r = open_applications("", "drop ?LOC:ORIGEN \"Drag_Prod\" \"500\"");
    // The refusal is reported by the script itself, so it is looked for in r.failure and not among
    // the window's messages. The case above that drops "drag_trans" is taken, so upper and lower
    // case do not matter in a drag id.
    EXPECT_NE(r.failure.find("takes no drops of \"Drag_Prod\""), std::string::npos) << r.failure;
}

TEST_F(VoucherApplications, F10AndF11WriteThePaneAsEditedAndNothingElse) {
    // Both ids are accepted before any field is typed. Accepting an id reads both panes again and
    // would replace values typed earlier.
    const Outcome r = open_applications("", "type ?LOC:ORIGEN \"500\"\ntype ?LOC:DESTINO \"600\"\n"
                                  "type ?CBT:SALDO \"12.34\"\ntype ?CBT:ID_ESTADO_CBTE \"2\"\nkey F10\n"
                                  "type ?CBT2:ID_CLIENTE \"77\"\ntype ?CBT2:COMPROBANTE_NRO \"6001\"\nkey F11\nclose");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{});
    EXPECT_EQ(header(500), "2 0 5000 12.34 100.00 Cliente 500");
    // The recipient stays "Cliente 600" although the client is now 77: saving writes the pane and
    // looks up nothing from the new client.
    EXPECT_EQ(header(600), "4 77 6001 80.00 80.00 Cliente 600");
}

TEST_F(VoucherApplications, APaneNeverReadIsNotSaved) {
    const auto before = dump();
    // Three ways to have no voucher read: the id is still 0, the id is not found, or a good id was
    // replaced by one that is not found. The last case saves with the button and the others with a
    // key; the check is the same for both.
    const struct {
        const char* script;
        Shots told;
    } cases[] = {
        {"key F11", {"Error al grabar el cbte.|No se leyó el comprobante de destino."}},
        {"type ?LOC:ORIGEN \"999\"\nkey F10",
         {"Error al leer el cbte.", "Error al grabar el cbte.|No se leyó el comprobante de origen."}},
        // The id changed since its voucher was read: the pane still shows the other one.
        {"type ?LOC:ORIGEN \"500\"\ntype ?LOC:DESTINO \"600\"\ntype ?LOC:ORIGEN \"999\"\ntype ?CBT:SALDO \"1\"\npress ?GRABARORIGEN",
         {"Error al leer el cbte.", "Error al grabar el cbte.|No se leyó el comprobante de origen."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome r = open_applications("", std::string(c.script) + "\nclose");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), c.told);
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(VoucherApplications, AFailedSaveIsToldAndLeavesEveryTableAsItWas) {
    const auto before = dump();
    int writes = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        FailingWrite failing(nth);
        const Outcome r = open_applications("", "type ?LOC:ORIGEN \"500\"\ntype ?CBT:SALDO \"1\"\nkey F10\nsnapshot\nclose");
        ASSERT_EQ(r.failure, "");
        // Saving asks for no confirmation, so no message at all means that no write was refused.
        // There is one write, so the second turn ends the loop with 2 - 1 = 1.
        if (messages(r).empty()) {
            writes = nth - 1;
            break;
        }
        ASSERT_EQ(messages(r).size(), 1u);
        EXPECT_EQ(messages(r)[0], "Error al grabar el cbte.|refused by the test at write " + std::to_string(nth));
        EXPECT_EQ(shown_text(r, "?CBT:SALDO"), "1") << "the values typed stay";
        EXPECT_EQ(dump(), before);
        ASSERT_LT(nth, 10);
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(amount_of("SELECT SALDO FROM Cbtes WHERE ID_TRANS = ?", 500), money("1.00"));
}

TEST_F(VoucherApplications, RowsAreChangedInsertedAndDeletedInPlace) {
    // ?EIP:n is the edit over column n. In the applications 1 to 4 are origin, item, destination
    // and its item, and 6 is the amount; column 5, the quantity, is not typed. In the client list
    // column 8 is the balance. The tab is chosen before its list is used.
    const Outcome r = open_applications("", "type ?LOC:ORIGEN \"500\"\n"
                                  "select ?LISTAPLICA 1\npress ?INSERT\ntype ?EIP:1 \"500\"\ntype ?EIP:2 \"2\"\n"
                                  "type ?EIP:3 \"600\"\ntype ?EIP:4 \"1\"\ntype ?EIP:6 \"7.50\"\nkey Enter\n"
                                  "tab ?SHEET2 1\nselect ?LISTCLIENTES 1\npress ?CHANGE:2\ntype ?EIP:8 \"3.25\"\nkey Enter\n"
                                  "tab ?SHEET2 2\nselect ?LISTPROVEEDORES 1\npress ?DELETE:3\nanswer \"Yes\"\nsnapshot\nclose");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(amount_of("SELECT IMPORTE FROM Cbtes_Aplica WHERE ID_TRANS = ? AND ITEM = 2 AND ID_TRANS_D = 600", 500),
              money("7.50"));
    EXPECT_EQ(amount_of("SELECT SALDO FROM Clientes_CtaCte WHERE ID_TRANS = ?", 500), money("3.25"));
    EXPECT_EQ(rows_of(Proveedores_CtaCte, 500), 0);
    EXPECT_EQ(rows_of(Proveedores_CtaCte, 600), 1) << "only the highlighted row";
    // The inserted application is listed beside the old one because its origin, 500, meets the
    // filter in force.
    EXPECT_EQ(lists(r), "500|500 / 500 / ");
}

}  // namespace
