// Referenced clients with their fees, group members, and the holders of a boat.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "clients/calls.h"
#include "clients/query_lists/query_lists.h"
#include "clients/tests/clients_fixture.h"
#include "outside/datos/tables/client_links.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"

namespace {

using scripted::column;
using scripted::of_kind;

// Drops the blanks in front of an amount, so a total is compared by its digits and not by its
// padding.
std::string trimmed(const core::Json& control) { return std::string(rt::trim_left(control["text"].get<std::string>())); }

// Head 50 with members 51, 52 and the inactive 53; 50 holds the boat 60 and member 52; 70 heads a
// group of 71 and 50. Fees: what each is invoiced for this month.
class Groups : public ClientsTest {
protected:
    // Held by the hook while it appends to calls. The tests read calls without it, once
    // scripted::run has returned.
    std::mutex mutex;
    // One text for each hooked call, kept for the whole test and not emptied between runs.
    std::vector<std::string> calls;

    void SetUp() override {
        ClientsTest::SetUp();
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'Socio'), (2, 'Embarcación')");
        execute("INSERT INTO Clientes_Relaciones (ID_CLI_RELAC, DESCRIPCION) VALUES (1, 'Titular'), (2, 'Hijo')");
        // ID_CLIENTE_REF ties 51, 52 and 53 to 50, and ID_CLIENTE_GRUPO ties 50 and 71 to 70.
        // Bruno is born on 1 January ten years before the current year, so he is 10 on whatever
        // day the test runs.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_CLIENTE_REF, ID_CLIENTE_GRUPO, "
                "ID_TIPO_CLI, ID_CLI_RELAC, ACTIVO, FECHA_NAC, ID_COBRADOR) VALUES "
                "(50, 'Ruiz, Ana', 'R-50', 0, 70, 1, 1, 1, NULL, 'C1'), (51, 'Ruiz, Bruno', 'R-51', 50, 0, 1, 2, 1, ?, 'C1'), "
                "(52, 'Ruiz, Carla', 'R-52', 50, 0, 1, 2, 1, NULL, 'C2'), (53, 'Ruiz, Dario', 'R-53', 50, 0, 1, 2, 0, NULL, ''), "
                "(60, 'Velero Ana', 'REY-1', 0, 0, 2, 1, 1, NULL, ''), (70, 'Club Ruiz', 'G-70', 0, 0, 1, 1, 1, NULL, ''), "
                "(71, 'Alba, Eva', 'G-71', 0, 70, 1, 1, 1, NULL, '')",
                {rt::datetime_to_iso(rt::date_of(rt::ymd_of(rt::today()).year - 10, 1, 1), 1)});
        // ID_CLIENTE is what is held and ID_CLIENTE_TIT who holds it, with ITEM counting from 0
        // within each held client. 51 holds the boat twice, as items 1 and 2, which lets a test
        // see whether a baja reaches both rows.
        execute("INSERT INTO Clientes_Titulares (ID_CLIENTE, ITEM, ID_CLIENTE_TIT, TIPO, ACTIVO, PORC, FECHA_ALTA) VALUES "
                "(60, 0, 50, 'P', 1, 60, '2025-01-02 00:00:00'), (52, 0, 50, 'A', 1, 0, '2025-01-02 00:00:00'), "
                "(60, 1, 51, 'A', 1, 40, '2025-01-03 00:00:00'), (60, 2, 51, 'A', 1, 0, '2025-02-03 00:00:00')");
        execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_ESTADO_CBTE) VALUES (1, 50, 1)");
        // The first day of the current month: 2026-03-17 is cut to 2026-03- and gets 01, giving
        // 2026-03-01. A fixed date would fall out of the month the fees are counted for.
        const std::string month = rt::date_to_iso(rt::today()).substr(0, 8) + "01";
        // All four items sit on 50's voucher but name a client of their own, and the fee counts
        // for that client. The 99 of the inactive 53 is there to be left out.
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, IMP_FINAL, FECHA_QA) VALUES "
                "(1, 1, 50, 100, ?), (1, 2, 51, 30, ?), (1, 3, 52, 20, ?), (1, 4, 53, 99, ?)",
                {month, month, month, month});
        clients::set_call_hook([this](std::string_view name, std::vector<rt::Value>& args) {
            std::lock_guard lock(mutex);
            // CLIENTES:FICHA@F arrives without arguments, so its client and request can only be
            // seen in CLI and GlobalRequest while the call is under way.
            calls.push_back(std::string(name) + (args.empty() ? "" : " " + args[0].text()) +
                            (name == "CLIENTES:FICHA@F" ? " " + std::to_string(static_cast<std::int32_t>(CLI.ID_CLIENTE)) +
                                                              " request " + std::to_string(GlobalRequest)
                                                        : ""));
            return true;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed; a later
        // call would otherwise write into a dead object.
        clients::set_call_hook(nullptr);
        ClientsTest::TearDown();
    }
    // Leaves the client's stored row in CLI. The windows under test take their client from that
    // buffer, so this comes before each run that needs a different one.
    void load(int id) {
        CLI.clear();
        CLI.ID_CLIENTE = id;
        ASSERT_EQ(Access_Clientes.Open(), 0);
        ASSERT_EQ(Access_Clientes.Fetch(CLI_PORID), 0);
        Access_Clientes.Close();
    }
};

TEST_F(Groups, AHeadSeesItsFamilyWithFeesAndTotalAndTheBoatItHolds) {
    load(50);
    const auto r = scripted::run(0, "snapshot\nselect ?Q:CLIENTES 2\npress ?VerIntegrante\nchoose ?Q:CLIENTES 3\n"
                                    "press ?VerReferente\nsnapshot\npress ?Salir\n",
                                 [] { Clientes_GruposReferencia_Ver(0); });
    ASSERT_EQ(r.failure, "");
    const auto s = of_kind(r.events, "snapshot").front();
    // Rows are joined with "|" and ">" marks the selected one. The boat has no ID_CLIENTE_REF and
    // is listed because 50 holds it; 50 itself is not a row.
    EXPECT_EQ(column(s, 2, "?Q:CLIENTES"), ">Ruiz, Bruno|Ruiz, Carla|Ruiz, Dario|Velero Ana");
    // A referenced member the head also holds keeps one row, now as owner.
    EXPECT_EQ(column(s, 4, "?Q:CLIENTES"), ">Hijo|Propietario|Hijo|Propietario");
    EXPECT_EQ(column(s, 8, "?Q:CLIENTES"), ">10|0|0|0");
    // Dario's invoiced 99 shows as 0.00 because he is inactive, and the boat has no item at all.
    EXPECT_EQ(column(s, 10, "?Q:CLIENTES"), ">30.00|20.00|0.00|0.00");
    // The head's own fee is part of the total although it has no row: 100 + 30 + 20 = 150.
    EXPECT_EQ(trimmed(scripted::control(s, "?LOC:TOTALCUOTAS")), "150.00");
    EXPECT_EQ(trimmed(scripted::control(s, "?LOC:IMPORTETITULAR")), "100.00");
    EXPECT_EQ(scripted::control(s, "?CLIENTEREFERENCIADO")["text"], "50    R-50    Ruiz, Ana");
    // The group tab: the group client heads it; the head is a member, with the boat it holds.
    EXPECT_EQ(scripted::control(s, "?CLIENTEREFERENCIADOGRUPO")["text"], "70    G-70    Club Ruiz");
    // 71 and 50 belong to group 70, while Carla and the boat come in through 50's holder rows.
    // Bruno and Dario are only referenced to 50 and stay out, and so does 70, which heads the tab.
    EXPECT_EQ(column(s, 2, "?Q:CLIENTES_GRUPO"), "Alba, Eva|Ruiz, Ana|Ruiz, Carla|Velero Ana");
    // "Ver" and a double click show the client read-only; the window's client stays 50, and so
    // does the head "Ver" of the referent opens.
    EXPECT_EQ(calls, (std::vector<std::string>{"CLIENTES:FICHA@F 52 request 6", "CLIENTES:FICHA@F 53 request 6",
                                               "CLIENTES:FICHA@F 50 request 6"}));
    EXPECT_EQ(static_cast<std::int32_t>(CLI.ID_CLIENTE), 50);
}

// 51 points to 50 through ID_CLIENTE_REF, so the window starts from 50 and gives the same rows and
// total as when 50 itself is loaded.
TEST_F(Groups, AMemberSeesTheHeadsWholeFamilyItselfIncluded) {
    load(51);
    const auto r = scripted::run(0, "snapshot\npress ?Salir\n", [] { Clientes_GruposReferencia_Ver(0); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(column(last_snapshot(r), 2, "?Q:CLIENTES"), ">Ruiz, Bruno|Ruiz, Carla|Ruiz, Dario|Velero Ana");
    // No collector in the family's statement; the boat it holds has its own.
    EXPECT_EQ(column(last_snapshot(r), 9, "?Q:CLIENTES"), ">|||");
    EXPECT_EQ(shown(r, "?CLIENTEREFERENCIADO")["text"], "50    R-50    Ruiz, Ana");
    EXPECT_EQ(trimmed(shown(r, "?LOC:TOTALCUOTAS")), "150.00");
}

class Holders : public Groups {
protected:
    // The boat's holder rows as stored, each as holder/item/active with " baja" once an end date
    // is set: "51/1/0 baja" is holder 51, item 1, no longer active. It reads the table, so it
    // shows what was written whatever the list displays.
    std::string holder_rows() {
        std::string out;
        auto c = db.connection().query("SELECT ID_CLIENTE_TIT, ITEM, ACTIVO, FECHA_BAJA IS NOT NULL FROM Clientes_Titulares "
                                       "WHERE ID_CLIENTE = 60 ORDER BY ITEM");
        while (c->next())
            out += (out.empty() ? "" : "|") + c->column(0).text() + "/" + c->column(1).text() + "/" + c->column(2).text() +
                   (c->column(3).integer() ? " baja" : "");
        return out;
    }
};

TEST_F(Holders, TheHoldersOfABoatAndTheChangeButtonsByTheArgument) {
    load(60);
    auto r = scripted::run(0, "snapshot\npress ?Salir\n", [] { Embarcaciones_Titualres(0); });
    ASSERT_EQ(r.failure, "");
    // The list has one row per holder row, not per person, so Bruno appears twice, with 40 and
    // with 0 percent.
    EXPECT_EQ(column(last_snapshot(r), 2, "?Q:CLIENTES"), ">Ruiz, Ana|Ruiz, Bruno|Ruiz, Bruno");
    EXPECT_EQ(column(last_snapshot(r), 9, "?Q:CLIENTES"), ">60.00|40.00|0.00");
    EXPECT_EQ(shown(r, "?CambiarTitular")["hidden"], true);
    EXPECT_EQ(shown(r, "?CambiarDatos")["hidden"], true);
    r = scripted::run(0, "select ?Q:CLIENTES 2\npress ?CambiarTitular\npress ?CambiarDatos\nsnapshot\npress ?Salir\n",
                      [] { Embarcaciones_Titualres(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?CambiarTitular")["hidden"], false);
    // Sorting leaves the order of the two calls out of the comparison. One carries the selected
    // holder 51, the other the boat 60.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"CLIENTES:CAMBIAR@Fsb 51", "CLIENTES:CAMBIAR@Fsb 60"}));
}

TEST_F(Holders, ABajaEndsEveryRowOfTheHolderAndNeedsTheRightOnTheBoatsType) {
    load(60);
    // Row 2 is Bruno's item 1. Answer 2 turns the first question down and answer 1 confirms the
    // second; the baja then also ends his item 2, which was not selected.
    auto r = scripted::run(0, "select ?Q:CLIENTES 2\npress ?AnularTitular\nanswer 2\npress ?AnularTitular\nanswer 1\n"
                              "snapshot\npress ?Salir\n",
                           [] { Embarcaciones_Titualres(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(holder_rows(), "50/0/1|51/1/0 baja|51/2/0 baja");
    // The selected row's active mark is now blank, and the marks of the other rows are as they
    // were.
    EXPECT_EQ(column(last_snapshot(r), 5, "?Q:CLIENTES"), "1|>|1");

    // A user without the change right on boats' type: refused, nothing written.
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_CAMBIO) VALUES (2, 7, 0)");
    // User 7 has a row without the change right for type 2, the boat's. The selected holder 50 is
    // of type 1, so a refusal shows that the boat's type decides.
    SSEC::set_current_user(7);
    r = scripted::run(0, "select ?Q:CLIENTES 1\npress ?AnularTitular\nanswer 1\npress ?Salir\n",
                      [] { Embarcaciones_Titualres(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).back(), "No tiene permisos para esta operación con este tipo de cliente / categoría.");
    EXPECT_EQ(holder_rows(), "50/0/1|51/1/0 baja|51/2/0 baja");
}

TEST_F(Holders, AFailedBajaIsReportedAndTheRowStaysCurrent) {
    load(60);
    // Set after the fixture's inserts and for updates only, so the baja is the write that fails.
    db.refuse_writes("BEFORE UPDATE ON Clientes_Titulares", "bloqueado");
    const auto r = scripted::run(0, "select ?Q:CLIENTES 1\npress ?AnularTitular\nanswer 1\nsnapshot\npress ?Salir\n",
                                 [] { Embarcaciones_Titualres(1); });
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(messages(r).empty());
    // rfind from position 0 matches only at the start, so the text after the "|" is left open and
    // is printed if the check fails.
    EXPECT_EQ(messages(r).back().rfind("No se pudo dar de baja al propietario.|", 0), 0u) << messages(r).back();
    EXPECT_EQ(column(last_snapshot(r), 5, "?Q:CLIENTES"), ">1|1|1");
}

TEST_F(Holders, AddedHoldersOfABoatWithoutAnyAreItemsZeroAndOne) {
    // Without rows there is no highest item to count on from, so the first holder has to get 0 and
    // the second 1.
    execute("DELETE FROM Clientes_Titulares WHERE ID_CLIENTE = 60");
    load(60);
    const auto r = scripted::run(0,
                                 "press ?AgregarTitular\ntype ?CTIT:ID_CLIENTE_TIT \"52\"\ntype ?CTIT:PORC \"70\"\npress ?Aceptar\n"
                                 "press ?AgregarTitular\ntype ?CTIT:ID_CLIENTE_TIT \"71\"\npress ?CTIT:TIPO:Autorizado\n"
                                 "press ?Aceptar\nsnapshot\npress ?Salir\n",
                                 [] { Embarcaciones_Titualres(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(holder_rows(), "52/0/1|71/1/1");
    EXPECT_EQ(db.connection().first_row("SELECT TIPO FROM Clientes_Titulares WHERE ITEM = 1")[0].text(), "A");
    // Ordered by name, not by item: Eva is item 1 and comes before Carla, item 0.
    EXPECT_EQ(column(last_snapshot(r), 2, "?Q:CLIENTES"), ">Alba, Eva|Ruiz, Carla");
    EXPECT_EQ(static_cast<std::int32_t>(CLI.ID_CLIENTE), 60);   // the boat is back in the buffer
}

}  // namespace
