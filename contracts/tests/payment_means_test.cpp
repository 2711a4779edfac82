/*
 * Runs the payment means picker for several clients and checks which contract cards it offers, how
 * it shows them and what it hands back. Card numbers go into the contracts encrypted, appear
 * masked on screen, and come back to the caller in GCOL.VALORES still encrypted, with the bank
 * account in GLO.ID_CTA_BANCO. Those globals are reset in SetUp and deliberately kept between the
 * runs of one test, where a later step checks what an earlier choice left there.
 */
#include "contracts/payment_means.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/gcol.h"
#include "outside/datos/globals.h"
#include "outside/datos/tests/statement_listeners.h"
#include "outside/runtime/date_time.h"

namespace {

using scripted::Outcome;

// The three numbers end in 5678, 1014 and 1111, so the masked text is enough to tell which one a
// row shows.
constexpr const char* kVisa = "4509123412345678";
constexpr const char* kMaster = "5300120000211014";
constexpr const char* kOther = "4509000000001111";

// Clients 10 Titular (no group), 11 Hijo and 12 Hija (of 10's group), 20 Suelto and 21 Solo (both
// without a group). Contracts with cards: 100 and 103 of 10 with the same Visa and account 40000,
// 107 of 10 ending today, 101 of 11 ended yesterday, 102 of 12, 106 of 20; 104 of 10 inactive
// and 105 of 10 without a card are never listed.
class PaymentMeans : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ID_CLIENTE_REF", "ACTIVO"},
               {{"10", "Titular", "0", "1"}, {"11", "Hijo", "10", "1"}, {"12", "Hija", "10", "1"},
                {"20", "Suelto", "0", "1"}, {"21", "Solo", "0", "1"}});
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION"}, {{"VI", "Visa"}, {"MC", "Master"}});
        insert("BANCOS_CTAS", {"ID_CTA_BANCO", "CUENTA_NRO", "DESCRIPCION", "ID_CLIENTE"}, {{"5", "0140-5", "Caja Hijo", "11"}});
        // The end dates are worked out from the current day. With fixed dates, contract 107 would
        // stop being current and the expected lists would change with the calendar.
        const std::string today = rt::date_to_iso(rt::today());
        const std::string yesterday = rt::date_to_iso(rt::today() - 1);
        contract(100, 10, 1, "VI", kVisa, "", "40000", "");
        contract(103, 10, 1, "VI", kVisa, "", "40000", "");
        // Ending today still counts as running, while 101, ended yesterday, does not: the two rows
        // mark both sides of that limit.
        contract(107, 10, 1, "MC", kMaster, "Otra Persona", "", today);
        contract(101, 11, 1, "MC", kOther, "Hijo Titular", "5", yesterday);
        // Sixty characters, ten more than the picker hands back, to show that the list has the
        // full holder and the result a cut one.
        contract(102, 12, 1, "VI", kOther, std::string(60, 'H'), "", "");
        contract(106, 20, 1, "MC", kMaster, "Suelto", "", "");
        contract(104, 10, 0, "VI", kOther, "Inactivo", "", "");
        contract(105, 10, 1, "", "", "Sin tarjeta", "", "");
        // These globals outlive a single run, so they are emptied for the later checks to see
        // values set by the picker itself.
        GCOL.VALORES = {};
        GLO.ID_CTA_BANCO = 0;
    }
    void contract(int id, int client, int active, const std::string& card, const std::string& number,
                  const std::string& holder, const std::string& account, const std::string& until) {
        // A number is encrypted with its own length, 16 for the constants above. An empty number
        // stays empty instead of being encrypted, so contract 105 really has no card.
        const std::string stored =
            number.empty() ? "" : Security_.EncryptPassword(number, static_cast<int>(number.size()));
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ACTIVO", "ID_TARJETA", "TAR_NRO", "TAR_TITULAR", "ID_CTA_BANCO",
                             "FECHA_DESDE", "FECHA_HASTA"},
               {{std::to_string(id), std::to_string(client), std::to_string(active), card, stored, holder, account,
                 "2024-01-01", until}});
    }
    static Outcome pick(std::int32_t client, const std::string& script) {
        return run(SelectRecord, script, [client] { MediosPagos_Elegir(client); });
    }
};

TEST_F(PaymentMeans, TheClientsAndItsGroupsActiveCardsAreListedOnceEachWithTheNumberMasked) {
    // Client 11 gets rows from 107, then 100 and 103 merged, then 102: the Master row stands
    // before the Visa rows, and the holder does not set the order, or the H row would be first.
    // Contract 100 has no holder of its own, so the client's name, Titular, is shown. Clients 20
    // and 21 both have reference 0, which must not join them.
    const struct {
        std::int32_t client;
        const char* holders;
        const char* numbers;
    } cases[] = {
        // The head of a group sees its own contracts only; 100 and 103 are one row.
        {10, ">Otra Persona|Titular", ">****1014|****5678"},
        // A member sees its holder's and the other members', not its own ended contract.
        {11, ">Otra Persona|Titular|HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
         ">****1014|****5678|****1111"},
        // Two clients without a group are not one group.
        {21, "", ""},
        {20, ">Suelto", ">****1014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        Outcome r = pick(c.client, "snapshot\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 3), Shots{c.holders});
        EXPECT_EQ(listed(r, 2), Shots{c.numbers});
        // The search covers the whole event dump, not just the number column, so a number in a
        // message, title or hidden column would be found too.
        for (const char* number : {kVisa, kMaster, kOther})
            EXPECT_EQ(r.events.dump().find(number), std::string::npos) << "no whole number in the transcript";
    }
    Outcome r = pick(11, "snapshot\npress ?Salir");
    // 40000 lies above 32767, the top of a signed 16-bit integer, so a narrowed id would come out
    // as another number. The rows of 107 and 102 have no account and show 0.
    EXPECT_EQ(listed(r, 6)[0], ">0|40,000|0") << "an account id past 16 bits";
    // Column 7 repeats the client asked for, although these contracts belong to clients 10 and 12.
    EXPECT_EQ(listed(r, 7)[0], ">11|11|11");
}

TEST_F(PaymentMeans, TheCheckBoxAddsEndedContractsOnceAndStaysTicked) {
    // The box is pressed twice with a snapshot after each press. The second press must neither
    // untick it nor add the ended contract again, so both lists have to be equal.
    Outcome r = pick(11, "press ?LOC:INCTARINACTIVAS\nsnapshot\npress ?LOC:INCTARINACTIVAS\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    const Shots holders = listed(r, 3);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0], holders[1]);
    EXPECT_EQ(holders[1], ">Hijo Titular|Otra Persona|Titular|HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
    // Account 40000 has no row in BANCOS_CTAS: its account text stays empty and the contract is
    // listed all the same.
    EXPECT_EQ(listed(r, 4)[1], ">0140-5|||") << "the ended contract's account 5";
}

TEST_F(PaymentMeans, ElegirHandsBackTheStoredNumberTheHolderCutAndTheAccountAndSalirClearsTheCard) {
    // Row 3 for client 11 is contract 102, with the number ending in 1111, the 60-character holder
    // and no account.
    Outcome r = pick(11, "select ?List 3\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GCOL.VALORES.ID_TARJETA, "VI");
    EXPECT_EQ(GCOL.VALORES.TARJETA_NRO, Security_.EncryptPassword(kOther, 16)) << "the stored number, not the shown one";
    EXPECT_EQ(GCOL.VALORES.TITULAR, std::string(50, 'H'));
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 0);

    // Row 2 for client 10 is the merged row of 100 and 103. It also fills the card, holder and
    // account that the next step needs: leaving by ?Salir proves something only if there are
    // values to clear.
    r = pick(10, "select ?List 2\npress ?Elegir");
    EXPECT_EQ(GCOL.VALORES.TITULAR, "Titular") << "the owner's name for an empty holder";
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 40000);

    r = pick(10, "press ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GCOL.VALORES.ID_TARJETA, "") << "the caller copies nothing";
    EXPECT_EQ(GCOL.VALORES.TARJETA_NRO, "");
    // The holder from the previous choice survives; the card, its number and the account are what
    // ?Salir empties.
    EXPECT_EQ(GCOL.VALORES.TITULAR, "Titular");
    EXPECT_EQ(GLO.ID_CTA_BANCO.get(), 0);
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

TEST_F(PaymentMeans, NothingToChooseOrAFailedReadIsSaid) {
    // Client 21 has no contracts, so ?Elegir has no row to take. "answer 1" closes the message,
    // and the snapshot after it can only come from a window that is still open.
    Outcome r = pick(21, "press ?Elegir\nanswer 1\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Debe seleccionar algún medio de pago"});
    EXPECT_EQ(last_snapshot(r)["title"], "Medios de Pago") << "the window stays open";
    EXPECT_EQ(GCOL.VALORES.ID_TARJETA, "");

    // Declared after the first run so that just the second one meets the failure. It makes the
    // statement with this text fail until the object goes out of scope at the end of the test.
    FailingStatements failing("FROM CONTRATOS C");
    r = pick(10, "answer 1\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    // rfind with position 0 tests the beginning of the message, leaving its remaining text open.
    EXPECT_EQ(messages(r)[0].rfind("No se pudieron leer los medios de pago del cliente.", 0), 0u);
    EXPECT_EQ(listed(r, 0), Shots{""});
}

}  // namespace
