// Cbte:CambiarCobrador: another seller and collector for a voucher, and the receipt of the change.
#include <string>

#include "outside/runtime/date_time.h"
#include "outside/runtime/picture.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;

// Changes the seller and collector of voucher 1200 through the scripted window, and once through
// vouchers::change_collector, then checks the stored codes, the messages and the printed receipt.
// Sellers and collectors come from the same table, so a code such as V02 can fill either role. The
// change is written before the receipt is offered, which is why the codes are checked again after
// a cancelled or failed print.
class CollectorChange : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        execute("INSERT INTO VENDEDORES (ID_VENDEDOR, DESCRIPCION, ACTIVO) VALUES ('V01', 'Ana Vendedora', 1), "
                "('C07', 'Carlos Cobrador', 1), ('V02', 'Beto Cobrador', 1)");
        add_voucher({.id = 1200, .state = 1});
        // Client 15 gets no row of its own here; the name the receipt prints beside it, Cliente
        // 1200, is the recipient add_voucher stored in the voucher.
        execute("UPDATE Cbtes SET ID_VENDEDOR = 'V01', ID_COBRADOR = 'C07', ID_CLIENTE = 15 WHERE ID_TRANS = 1200");
    }
    // The procedure receives the transaction as a number, so the scripts start at the codes and
    // never type the voucher.
    static Outcome cambiar(std::string_view script) {
        return scripted::run(0, script, [] { Cbte_CambiarCobrador(1200); });
    }
    // Seller first, collector second: V01|C07 is the state SetUp leaves.
    std::string codes() {
        return text_of("SELECT ID_VENDEDOR FROM Cbtes WHERE ID_TRANS = ?", 1200) + "|" +
               text_of("SELECT ID_COBRADOR FROM Cbtes WHERE ID_TRANS = ?", 1200);
    }
};

TEST_F(CollectorChange, TheNewCollectorIsWrittenAndTheWindowClosesWithoutAReceipt) {
    // F10 does the work of ?CAMBIAR here. The first answer dismisses the success message and the
    // second declines the receipt; no further press is needed to close the window.
    const Outcome r = cambiar("snapshot\ntype ?CBT:ID_COBRADOR \"V02\"\nkey F10\nanswer 1\nanswer \"No\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?VEN:DESCRIPCION")["text"], "Ana Vendedora");
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?VEN2:DESCRIPCION")["text"], "Carlos Cobrador");
    // The number is the transaction id times ten, padded to eight digits: 1200 gives 12000 and
    // then 00012000.
    EXPECT_EQ(trimmed(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?LOC:DESCRIP")["text"]), "FA 00012000");
    EXPECT_EQ(messages(r), (Shots{"Modificación Satisfactoria", "Desea imprimir un Comprobante sobre operación realizada"}));
    EXPECT_EQ(codes(), "V01|V02");
    EXPECT_TRUE(scripted::of_kind(r.events, "print").empty());
}

TEST_F(CollectorChange, TheReceiptGoesToThePrinterChosenNowhereWhenTheChoiceIsCancelledAndAFailingPrinterIsTold) {
    const Outcome r = cambiar("type ?CBT:ID_COBRADOR \"V02\"\npress ?CAMBIAR\nanswer 1\nanswer \"Yes\"\nprinter \"Oficina\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).back(), "Reporte finalizado con éxito");
    const auto printed = scripted::of_kind(r.events, "print");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0]["printer"], "Oficina");
    // The receipt carries the day of the run, so the expected text is built from the runtime's own
    // date and picture; the voucher's date is fixed by the fixture.
    const std::string today = rt::format(rt::Value(static_cast<long long>(rt::today())), "@d6");
    EXPECT_EQ(printed[0]["lines"], core::Json::parse(R"([
        "", "Fecha: )" + today + R"(", "COMPROBANTE DE CAMBIO DE COBRADOR/VENDEDOR", "----",
        "Comprobante: FA 00012000    Fecha Cbte.:  1/03/2024", "Cliente: 15 Cliente 1200 ",
        "Vendedor Asignado: V01 Ana Vendedora", "Cobrador Asignado: V02 Beto Cobrador", "----"])"));

    // Puts the old collector back. Without this V02 would already be stored, and the check of the
    // codes after the next run would prove nothing.
    execute("UPDATE Cbtes SET ID_COBRADOR = 'C07' WHERE ID_TRANS = 1200");
    // An empty printer name stands for a cancelled choice, so the question about the receipt stays
    // the last message.
    const Outcome cancelled = cambiar("type ?CBT:ID_COBRADOR \"V02\"\npress ?CAMBIAR\nanswer 1\nanswer \"Yes\"\nprinter \"\"");
    ASSERT_EQ(cancelled.failure, "");
    EXPECT_EQ(messages(cancelled).back(), "Desea imprimir un Comprobante sobre operación realizada");
    EXPECT_TRUE(scripted::of_kind(cancelled.events, "print").empty());
    EXPECT_EQ(codes(), "V01|V02") << "the change stands whatever the receipt";

    // A printer that fails is told, and no success follows.
    execute("UPDATE Cbtes SET ID_COBRADOR = 'C07' WHERE ID_TRANS = 1200");
    // The second text after printer is the reason the scripted printer fails with; it must reach
    // the user after the bar in the message.
    const Outcome failed =
        cambiar("type ?CBT:ID_COBRADOR \"V02\"\npress ?CAMBIAR\nanswer 1\nanswer \"Yes\"\nprinter \"Oficina\" \"Sin papel\"");
    ASSERT_EQ(failed.failure, "");
    EXPECT_EQ(messages(failed).back(), "No se pudo imprimir el comprobante.|Sin papel");
    const auto boxes = scripted::of_kind(failed.events, "message");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()["caption"], "Error");
    // A failed print is recorded as an event too, so its count alone does not tell success; the
    // failed entry does.
    ASSERT_EQ(scripted::of_kind(failed.events, "print").size(), 1u);
    EXPECT_EQ(scripted::of_kind(failed.events, "print")[0]["failed"], "Sin papel");
    EXPECT_EQ(codes(), "V01|V02");
}

TEST_F(CollectorChange, AnUnknownSellerOpensThePickerAndCancellingItKeepsTheFocusThere) {
    const Outcome r = cambiar("type ?CBT:ID_VENDEDOR \"ZZ\"\nclose\nsnapshot\npress ?CANCELBUTTON");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(titles(r), (Shots{"Cambio de Cobrador / Vendedor", "Elegir Vendedor / Cobrador"}));
    // The snapshot gives the focus as a control number, so it is compared with the number of the
    // seller's field and not with its label.
    EXPECT_EQ(last_snapshot(r)["focus"], shown(r, "?CBT:ID_VENDEDOR")["number"]);
    EXPECT_EQ(codes(), "V01|C07");
}

TEST_F(CollectorChange, AFailedWriteIsToldAndChangesNothing) {
    const auto before = dump();
    {
        // The inner block ends this object before the window run, which needs a fresh one whose
        // count starts again at the first write.
        FailingWrite failing(1);
        const vouchers::OperationResult r = vouchers::change_collector(1200, "V02", "V02");
        EXPECT_FALSE(r.done);
        EXPECT_NE(r.error.find("refused by the test"), std::string::npos) << r.error;
    }
    EXPECT_EQ(dump(), before);
    FailingWrite failing(1);
    const Outcome r = cambiar("type ?CBT:ID_COBRADOR \"V02\"\npress ?CAMBIAR\nsnapshot\npress ?CANCELBUTTON");
    ASSERT_EQ(r.failure, "");
    // One message only: after a failed write neither the success text nor the receipt question may
    // appear, and the window stays open for ?CANCELBUTTON.
    ASSERT_EQ(messages(r).size(), 1u);
    // The first 26 characters are the fixed text with its bar; the reason that follows is left out
    // of the comparison.
    EXPECT_EQ(messages(r)[0].substr(0, 26), "Error al cambiar el cbte.|");
    EXPECT_EQ(codes(), "V01|C07");
}

}  // namespace
