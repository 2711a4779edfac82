// Cbte:Aplicaciones and Detalle_Items_Pago: what the two read-only lists show of a voucher's
// applications.
#include <algorithm>
#include <string>
#include <vector>

#include "outside/runtime/date_time.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/windows/windows.h"

namespace {

using scripted::Outcome;


class Applications : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION) VALUES ('FA', 'Factura A'), ('RC', 'Recibo'), "
                "('NC', 'Nota de Crédito')");
        execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), "
                "(2, 'Cancelado por pago total del cliente')");
    }
    void voucher(std::int32_t id, const char* type, int day, int state = 1, const char* observation = "") {
        execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_ESTADO_CBTE, FECHA, OBSERVACION) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {std::int64_t{id}, std::string(type), std::int64_t{id}, std::int64_t{state},
                 db::DateTimeParam{rt::date_of(2024, 3, day), 0}, std::string(observation)});
    }
    void applied(std::int32_t from, std::int32_t to, const char* amount, int item = 1) {
        execute("INSERT INTO Cbtes_Aplica (ID_TRANS, ITEM, ID_TRANS_D, ITEM_D, IMPORTE) VALUES (?, ?, ?, 0, ?)",
                {std::int64_t{from}, std::int64_t{item}, std::int64_t{to}, std::string(amount)});
    }
    // A zero-filled number as it reads.
    static std::string bare(const core::Json& cell) {
        const std::string t = cell.get<std::string>();
        const std::size_t first = t.find_first_not_of("0 ");
        return first == std::string::npos ? "0" : t.substr(first);
    }
    // Each row as "origin>destination voucher amount".
    static std::vector<std::string> rows(const Outcome& r) {
        std::vector<std::string> out;
        const core::Json shot = last_snapshot(r);
        for (const auto& row : scripted::control(shot, "?LIST1")["rows"])
            out.push_back(bare(row[3]) + ">" + bare(row[4]) + " " + row[1].get<std::string>() + " " + row[2].get<std::string>());
        return out;
    }
    static Outcome open_on(std::int32_t id) {
        return scripted::run(0, "snapshot\npress ?CLOSE", [id] { Cbte_Aplicaciones(id); });
    }
};

TEST_F(Applications, TheWalkFollowsOriginsFromEveryVoucherAndListsEachPairOnce) {
    // A receipt 10 paid invoices 20 and 21; credit note 30 went to invoice 20 twice (one pair) and
    // receipt 40 paid the credit note; 50 and 51 applied to each other.
    voucher(10, "RC", 5);
    voucher(20, "FA", 1);
    voucher(21, "FA", 2, 2);
    voucher(30, "NC", 3);
    voucher(40, "RC", 4);
    voucher(50, "FA", 6);
    voucher(51, "NC", 7);
    applied(10, 20, "60.00");
    applied(10, 21, "40.00");
    applied(30, 20, "15.00", 1);
    applied(30, 20, "99.00", 2);
    applied(40, 30, "15.00");
    applied(50, 51, "5.00");
    applied(51, 50, "5.00");
    const struct {
        std::int32_t start;
        std::vector<std::string> listed;   // by date
    } cases[] = {
        // From the receipt: its two applications; invoices are destinations only, not searched.
        {10, {"10>20 FA 00000020 - Pendiente 60.00", "10>21 FA 00000021 - Cancelado por pa 40.00"}},
        // From invoice 21: its receipt, then the receipt's other invoice; not the credit note.
        {21, {"10>20 FA 00000020 - Pendiente 60.00", "10>21 RC 00000010 - Pendiente 40.00"}},
        // From invoice 20: the receipt and the credit note (one row, the first amount), and on from
        // each of them: the receipt's other invoice and the receipt that paid the credit note.
        {20, {"10>21 FA 00000021 - Cancelado por pa 40.00", "30>20 NC 00000030 - Pendiente 15.00",
              "40>30 RC 00000040 - Pendiente 15.00", "10>20 RC 00000010 - Pendiente 60.00"}},
        // A cycle: both rows once, and the walk ends.
        {50, {"50>51 NC 00000051 - Pendiente 5.00", "51>50 NC 00000051 - Pendiente 5.00"}},
        {99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const Outcome r = open_on(c.start);
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(messages(r).empty());
        EXPECT_EQ(rows(r), c.listed);
        EXPECT_EQ(GlobalResponse, RequestCompleted);
    }
}

TEST_F(Applications, AVoucherThatCannotBeReadIsToldAndItsApplicationStillListed) {
    voucher(10, "RC", 5, 1, "pago en efectivo");
    applied(10, 77, "12.50");   // 77 is not a voucher
    applied(88, 10, "3.00");    // nor is 88
    const Outcome r = open_on(10);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Error al leer el cbte.", "Error al leer el cbte."}));
    EXPECT_EQ(rows(r), (std::vector<std::string>{"10>77  12.50", "88>10  3.00"})) << "no other voucher's description";
}

TEST_F(Applications, ThePaymentDetailListsTheItemsOfTheVouchersSettledWithThePayment) {
    // Payment 10 and invoices 20 and 21 (three items each) applied to receipt 5; 22 to another.
    voucher(5, "RC", 1);
    voucher(6, "RC", 1);
    voucher(10, "RC", 9);
    voucher(20, "FA", 2);
    voucher(21, "FA", 3);
    voucher(22, "FA", 4);
    applied(10, 5, "100.00");
    applied(20, 5, "60.00");
    applied(21, 5, "40.00");
    applied(22, 6, "10.00");
    for (std::int32_t id : {10, 20, 21, 22})
        for (int item = 1; item <= 3; ++item)
            execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, DESCRIPCION_PRODUCTO, FECHA_QA, IMP_FINAL) "
                    "VALUES (?, ?, ?, ?, '2024-03-15', ?)",
                    {std::int64_t{id}, std::int64_t{item}, "P" + std::to_string(id) + std::to_string(item),
                     std::string("Cuota"), std::int64_t{id + item}});
    const Outcome r = scripted::run(0, "snapshot\npress ?CANCELAR", [] { Detalle_Items_Pago(10); });
    ASSERT_EQ(r.failure, "");
    const core::Json shot = last_snapshot(r);
    EXPECT_EQ(shot["title"], "Detalle del Pago");
    std::vector<std::string> listed;
    for (const auto& row : scripted::control(shot, "?VENTAS")["rows"])
        listed.push_back(row[1].get<std::string>() + " " + row[2].get<std::string>() + " " + row[4].get<std::string>() +
                         " " + row[5].get<std::string>() + " " + bare(row[6]));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "FA 00000020 P201 3/2024 21.00 20", "FA 00000020 P202 3/2024 22.00 20",
                          "FA 00000020 P203 3/2024 23.00 20", "FA 00000021 P211 3/2024 22.00 21",
                          "FA 00000021 P212 3/2024 23.00 21", "FA 00000021 P213 3/2024 24.00 21"}))
        << "not the payment's own items, nor those of a voucher applied elsewhere";
    const Outcome none = scripted::run(0, "snapshot\npress ?CANCELAR", [] { Detalle_Items_Pago(99); });
    ASSERT_EQ(none.failure, "");
    const core::Json empty = last_snapshot(none);
    EXPECT_TRUE(scripted::control(empty, "?VENTAS")["rows"].empty());
    EXPECT_TRUE(messages(none).empty());
}

}  // namespace
