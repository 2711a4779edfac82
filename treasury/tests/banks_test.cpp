// The bank pickers, the company's account pickers and the clients' account pickers.
#include "treasury/pickers/banks.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/treasury.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"
#include "treasury/pickers/client_accounts.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

class BankPickers : public TreasuryTest {
protected:
    // The ids cover the limits of the company's lists: account 0 must not be offered, an owner of
    // -1 counts as the company just as 0 does, and 4 tells the pickers that hide inactive accounts
    // from the one that shows them.
    void SetUp() override {
        TreasuryTest::SetUp();
        insert("BANCOS", {"ID_BANCO", "DESCRIPCION"}, {{"11", "Nación"}, {"14", "Provincia"}, {"20", "Córdoba"}});
        // The company's accounts (owner below 1) and one of a client; 3 names a bank that is not there.
        insert("BANCOS_CTAS", {"ID_CTA_BANCO", "DESCRIPCION", "ID_CLIENTE", "ACTIVO", "ID_BANCO", "ID_UNID_NEGOCIO", "ID_MONEDA"},
               {{"0", "Cero", "0", "1", "11", "", "PES"},
                {"1", "Caja club", "0", "1", "11", "", "PES"},
                {"2", "Cuenta neg", "-1", "1", "14", "U1", "PES"},
                {"3", "Cuenta U2", "0", "1", "99", "U2", "DOL"},
                {"4", "Inactiva", "0", "0", "11", "", "PES"},
                {"5", "De socio", "7", "1", "11", "", "PES"}});
    }
};

// The same fixture is listed by three pickers under different working units. Accounts without a
// unit stay in whatever the unit is: under U1 the list loses account 3, under U2 it loses account
// 2, and with a blank unit it loses neither.
TEST_F(BankPickers, TheCompanysActiveAccountsOfTheWorkingUnitAreListed) {
    const struct {
        const char* name;
        void (*picker)();
        std::size_t code;   // the column of the account's id
        const char* unit;
        const char* codes;
    } cases[] = {
        {"accounts", Bancos_Ctas_Elegir, 4, "", "1|2|3"},
        {"accounts of U1", Bancos_Ctas_Elegir, 4, "U1", "1|2"},   // no unit stays, another unit goes
        {"alias", Bancos_Ctas2_Elegir, 4, "U2", "1|3"},
        {"filtered, inactive too", Bancos_Ctas_ElegirConFiltro, 0, "", "1|2|3|4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pickers take no argument and read the working unit from this global, so it has to be
        // set before the run.
        GLO.ID_UNID_NEGOCIO = c.unit;
        const scripted::Outcome r = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", c.picker);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(unmarked(listed(r, c.code)), Shots{c.codes});
    }
}

TEST_F(BankPickers, ChoosingAnAccountPublishesItsIdAndCancellingDoesNot) {
    // 77 is the id of no account in the fixture, so finding it again after the cancel proves that
    // moving to row 2 alone publishes nothing.
    GLO.ID_CTA_BANCO = 77;
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 2\npress ?Cancelar", Bancos_Ctas_Elegir).failure, "");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 77);
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 2\npress ?Elegir", Bancos_Ctas2_Elegir).failure, "");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 2);
    // The alias picker leaves the chosen row in the BCTA2 buffer, while the id goes to the same
    // global that the first picker uses.
    EXPECT_EQ(static_cast<int>(BCTA2.ID_CTA_BANCO), 2);
    ASSERT_EQ(scripted::run(SelectRecord, "select ?List 3\npress ?Elegir", Bancos_Ctas_ElegirConFiltro).failure, "");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 3);
}

TEST_F(BankPickers, TheBankTabOrdersByBankAndShowsTheBankChosenWithItsButton) {
    // The bank button opens the bank picker inside the account picker, so the middle of the
    // script, from the second tab command to ?Elegir, drives the inner window. The last snapshot
    // and the cancel belong to the account picker again.
    const scripted::Outcome r = scripted::run(
        SelectRecord, "tab ?CurrentTab 3\nkey C\nsnapshot\npress ?ElegirBanco\ntab ?CurrentTab 1\nselect ?List 1\npress ?Elegir\n"
                      "snapshot\npress ?Cancelar",
        Bancos_Ctas_Elegir);
    ASSERT_EQ(r.failure, "");
    // Banks 11, 14 and 99 put the accounts in the order 1, 2, 3. Córdoba is bank 20, which no
    // account uses, so a restriction by the chosen bank would have emptied the second list.
    EXPECT_EQ(unmarked(listed(r, 4)), (Shots{"1|2|3", "1|2|3"})) << "typing positions nothing; the bank restricts nothing";
    // Row 1 of the bank picker's first tab is Córdoba, the first name in alphabetical order.
    EXPECT_EQ(shown(r, "?BAN:DESCRIPCION")["text"], "Córdoba");
}

TEST_F(BankPickers, ABankPickerReopensOnTheTabItClosedOn) {
    // Even a cancelled run leaves its tab remembered, and the next run depends on it: it opens on
    // tab 3 without a tab command.
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 3\npress ?Cancelar", Bancos_Elegir).failure, "");
    const scripted::Outcome again = scripted::run(SelectRecord, "snapshot\nselect ?List 2\npress ?Elegir", Bancos_Elegir);
    EXPECT_EQ(scripted::control(scripted::of_kind(again.events, "snapshot").at(0), "?CurrentTab")["tab"], 3);
    // This tab goes by code, shown with zeros to eight digits, so row 2 is bank 14.
    EXPECT_EQ(unmarked(listed(again)), Shots{"00000011|00000014|00000020"});
    EXPECT_EQ(static_cast<std::int32_t>(BAN.ID_BANCO), 14);
    // The twin lists by name. Had it taken over the other picker's tab, the code order 11, 14, 20
    // would have given Nación, Provincia, Córdoba.
    const scripted::Outcome twin = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", Bancos2_Elegir);
    EXPECT_EQ(unmarked(listed(twin, 1)), Shots{"Córdoba|Nación|Provincia"});
}

// ---- Clients' accounts ----

// Client 7's accounts, owned or held, of every type; the company's, another client's. Each
// account's description is "Cta" and its id, so that every tab lists them in id order.
class ClientAccountPickers : public TreasuryTest {
protected:
    // Each account differs from the others in owner, type, state or unit, so that an id wrongly
    // listed or left out shows which condition is at fault. Client 9 is there to own a savings
    // account that is neither the company's nor client 7's.
    void SetUp() override {
        TreasuryTest::SetUp();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL"}, {{"7", "Socio Siete"}, {"8", "Otro"}, {"9", "Ahorrista"}});
        struct Account {
            int id, owner, type, active;
            const char* unit;
        };
        const Account accounts[] = {{10, 7, 1, 1, ""}, {11, 8, 1, 1, ""}, {12, 7, 5, 1, ""}, {13, 7, 4, 1, ""},
                                    {14, 7, 8, 1, ""}, {15, 7, 1, 0, ""}, {16, 0, 1, 1, ""}, {17, 7, 6, 1, ""},
                                    {18, 7, 4, 1, ""}, {19, 7, 5, 1, ""}, {20, 7, 5, 1, "U2"}, {21, 9, 2, 1, ""},
                                    {22, 7, 3, 1, ""}};
        for (const Account& a : accounts)
            insert("BANCOS_CTAS", {"ID_CTA_BANCO", "DESCRIPCION", "ID_CLIENTE", "ID_BCO_CTA_TIPO", "ACTIVO", "ID_UNID_NEGOCIO"},
                   {{std::to_string(a.id), "Cta " + std::to_string(a.id), std::to_string(a.owner), std::to_string(a.type),
                     std::to_string(a.active), a.unit}});
        // Account 11 is owned by client 8, and only this holder row ties it to client 7. Without
        // it the "owned or held" lists could not show that holders count.
        insert("BANCOS_CTAS_TITULARES", {"ID_CTA_BANCO", "ID_CLIENTE"}, {{"11", "7"}, {"11", "8"}});
        insert("BANCOS_CTAS_TIPO", {"ID_BCO_CTA_TIPO", "DESCRIPCION"}, {{"1", "Corriente"}, {"4", "Plazo fijo"}});
        // Deposits: 18 matures today, 19 matured yesterday, 20 has no maturity.
        execute("UPDATE BANCOS_CTAS SET FECHA_HASTA = ? WHERE ID_CTA_BANCO = 18", {db::DateParam{rt::today()}});
        // Today and yesterday are the two sides of the limit: the live deposits case expects 18
        // and not 19, so a deposit that matures today is still live.
        execute("UPDATE BANCOS_CTAS SET FECHA_HASTA = ? WHERE ID_CTA_BANCO = 19", {db::DateParam{rt::today() - 1}});
    }
    // The ids listed on each tab given.
    static Shots ids(const std::function<void()>& picker, std::size_t column, std::vector<int> tabs = {1, 2, 3}) {
        // Tabs {1, 3} give "tab ?CurrentTab 1", "snapshot", "tab ?CurrentTab 3", "snapshot" and
        // then the cancel, so the result holds one entry for each tab asked for, in the same
        // order.
        std::string script;
        for (int t : tabs) script += "tab ?CurrentTab " + std::to_string(t) + "\nsnapshot\n";
        const scripted::Outcome r = scripted::run(SelectRecord, script + "press ?Cancelar", picker);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(r.failure, "");
        return unmarked(listed(r, column));
    }
};

TEST_F(ClientAccountPickers, EachPickerListsTheAccountsItIsFor) {
    const std::string all = "10|11|12|17|19|20|22";   // 11 only held; not 13, 18 (type 4), 14 (8), 15, 16, 21
    // The lambdas bind the client and, for two aliases, the account to leave out. Account 20 of U2
    // shows which pickers heed the working unit: under U1 the first case still lists it and the
    // second does not. The savings case takes types 2 and 3 of whatever client, hence 21 of client
    // 9 beside 22 of client 7.
    const struct {
        const char* name;
        std::function<void()> picker;
        const char* unit;
        std::size_t column;
        std::vector<int> tabs;
        Shots listed;
    } cases[] = {
        {"owned or held", [] { Bancos_Ctas_CLI_Elegir(7); }, "U1", 4, {1, 2, 3}, {all, all, all}},
        {"alias without 11, of U1", [] { Bancos_Ctas_CLI2_Elegir(7, 11); }, "U1", 4, {1, 3}, {"10|12|17|19|22", "10|12|17|19|22"}},
        {"alias, every type", [] { Bancos_Ctas_CLI3_Elegir(7, 10); }, "", 4, {1, 3},
         {"11|12|13|14|16|17|18|19|20|22", "11|12|13|14|17|18|19|20|22"}},   // the first tab adds the company's
        {"savings of everyone", Bancos_Ctas_Ahorro_Elegir, "", 4, {1, 2, 3, 4}, {"21|22", "21|22", "21|22", "21|22"}},
        {"loans", [] { PrestamosActivos_CLI_Elegir(7); }, "", 0, {1, 3}, {"17", "17"}},
        {"live deposits", [] { PlazosFijosActivos_CLI_Elegir(7); }, "", 8, {1, 3}, {"18", "18"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLO.ID_UNID_NEGOCIO = c.unit;
        EXPECT_EQ(ids(c.picker, c.column, c.tabs), c.listed);
    }
}

TEST_F(ClientAccountPickers, TheClientIsNamedAboveTheListAndTheChoiceIsPublished) {
    // Starts at a value other than the expected 11, so the check below proves that the pick wrote
    // it.
    GLO.ID_CTA_BANCO = 5;
    const scripted::Outcome r =
        scripted::run(SelectRecord, "tab ?CurrentTab 3\nsnapshot\nselect ?List 2\npress ?Elegir", [] { Bancos_Ctas_CLI_Elegir(7); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?CLI:RAZON_SOCIAL")["text"], "Socio Siete");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // The accounts are listed as 10, 11, 12 and so on, so row 2 is the one that client 7 only
    // holds.
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 11);
    EXPECT_EQ(static_cast<int>(BCTA.ID_CTA_BANCO), 11);

    // Client 0 has no row in the clients table, so the name above the list is blank, yet the owner
    // test still finds account 16. The global keeps the 11 of the first pick.
    const scripted::Outcome none =
        scripted::run(SelectRecord, "snapshot\npress ?Cancelar", [] { Bancos_Ctas_CLI_Elegir(0); });
    EXPECT_EQ(shown(none, "?CLI:RAZON_SOCIAL")["text"], "");
    EXPECT_EQ(unmarked(listed(none, 4)), Shots{"16"}) << "client 0 has the accounts owned by 0";
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 11) << "a cancelled pick changes nothing";
}

}  // namespace
