/*
 * Checks the window that lists a member's credit card batch items, and the text that names a
 * voucher. Each window test opens it through a script that takes a snapshot and leaves, then
 * compares the list column by column with rows inserted in SetUp. In the expected strings a bar
 * separates rows and ">" marks the highlighted one.
 */
#include "contracts/card_batches.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"

namespace {

using scripted::Outcome;

// Members 10 (no group), 11 (of 10's group) and 30 (no items); batch 7 on the Visa card with
// items of 11 and 10, batch 8 with one of 12, whom nobody here asks for.
class CardBatches : public ContractsTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the inserts below need the database it prepares.
        ContractsTest::SetUp();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ID_CLIENTE_EXTERNO", "ID_CLIENTE_REF"},
               {{"10", "Titular", "S10", "0"}, {"11", "Hijo", "S11", "10"}, {"12", "Otro", "S12", "0"},
                {"30", "Sin Lotes", "S30", "0"}});
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION"}, {{"VI", "Visa"}});
        insert("Cbtes_Estados", {"ID_ESTADO_CBTE", "DESCRIPCION"}, {{"1", "Pendiente"}, {"2", "Cancelado"}});
        insert("Cbtes", {"ID_TRANS", "ID_TIPO_CBTE", "COMPROBANTE_NRO", "FECHA", "IMP_TOTAL", "ID_ESTADO_CBTE", "ID_CLIENTE"},
               {{"500", "FB", "12", "2024-05-01", "1500.50", "2", "11"}, {"501", "FA", "7", "2024-05-02", "900", "1", "10"},
                {"502", "FB", "13", "2024-05-03", "10", "1", "12"}});
        insert("VAL_TARJETAS_LOTES", {"ID_TAR_LOTE", "ID_TARJETA"}, {{"7", "VI"}, {"8", "VI"}});
        insert("VAL_TARJETAS_LOTES_ITEMS", {"ID_TAR_LOTE", "ITEM", "ID_CLIENTE", "ID_TRANS", "DESCRIPCION", "IMPORTE", "ESTADO"},
               {{"7", "1", "11", "500", "Cuota mayo", "1500.50", "A"}, {"7", "2", "10", "501", "Cuota titular", "900", "R"},
                {"8", "1", "12", "502", "Otro", "10", "A"}});
    }
    // Request 0 means that the window is not opened to pick a record, which the last expectation
    // on GlobalResponse relies on.
    static Outcome open(std::int32_t member) {
        return run(0, "snapshot\npress ?Salir", [member] { Lotes_Tarjetas_Socios(member); });
    }
    // Blanks on both sides are removed, so padding in the control's text does not affect the
    // comparison.
    static std::string shown_text(const Outcome& r, const char* label) {
        return std::string(rt::clip(rt::trim_left(scripted::control(last_snapshot(r), label)["text"].get<std::string>())));
    }
};

// Member 11 refers to client 10 and so sees the items of both, while 10 sees only its own: the
// relation works in one direction. The item of client 12 must appear in no case.
TEST_F(CardBatches, AMemberSeesItsItemsAndItsHoldersWithTheirVouchers) {
    const struct {
        std::int32_t member;
        const char* name;
        const char* transactions;
    } cases[] = {
        {11, "Hijo", ">501|500"},   // by client, then item: the holder first
        {10, "Titular", ">501"},
        {30, "Sin Lotes", ""},   // no items: the name still shows
        {999, "", ""},           // nobody
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Outcome r = open(c.member);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(last_snapshot(r)["title"], "Detalles de Envío de  Lotes de Tarjetas de Crédito");
        EXPECT_EQ(shown_text(r, "?CLI:RAZON_SOCIAL"), c.name);
        EXPECT_EQ(listed(r, 4), Shots{c.transactions});
        EXPECT_TRUE(messages(r).empty());
    }
    Outcome r = open(11);
    // The remaining columns are read for member 11, whose two rows come as 501 and then 500. Each
    // pair below keeps that order, so voucher number 7 of type FA precedes number 12 of type FB,
    // both padded to eight digits.
    EXPECT_EQ(shown_text(r, "?CLI:ID_CLIENTE_EXTERNO"), "S11");
    EXPECT_EQ(listed(r, 0), Shots{">7|7"});
    EXPECT_EQ(listed(r, 2), Shots{">Visa|Visa"});
    EXPECT_EQ(listed(r, 6), Shots{">FA 00000007|FB 00000012"});
    EXPECT_EQ(listed(r, 7), Shots{">Pendiente|Cancelado"});
    EXPECT_EQ(listed(r, 8), Shots{">900.00|1,500.50"});
    EXPECT_EQ(listed(r, 10), Shots{">R|A"});
    EXPECT_EQ(GlobalResponse, RequestCompleted) << "Salir when not picking";
}

TEST(CbtesDescrip, NamesTheBuffersVoucherByTypeAndNumber) {
    // A cleared buffer must give an empty text, not a number made of zeros. CBT is shared, so it
    // is cleared again at the end to leave nothing for later tests.
    CBT.clear();
    EXPECT_EQ(CBTES_DESCRIP(), "");
    CBT.ID_TIPO_CBTE = "NCB";
    CBT.COMPROBANTE_NRO = 1234;
    EXPECT_EQ(CBTES_DESCRIP(), "NCB 00001234");
    CBT.clear();
}

}  // namespace
