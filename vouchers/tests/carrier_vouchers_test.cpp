// Cbtes3:PorTransporte:ElegirConTag: a carrier's invoicing vouchers marked in tag set 300.
#include <regex>
#include <string>

#include "core/services/parameters.h"
#include "outside/datos/tags.h"
#include "outside/runtime/date_time.h"
#include "vouchers/pickers/carrier_vouchers.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace {

using scripted::Outcome;

// Vouchers chosen so that each rule of the list has one that breaks it: for carrier 7 with no
// limits set, 501 and 502 are listed, while 503, 504 and 505 each fail one condition.
class CarrierVouchers : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        // Tag set 300 outlives a picker run, since the tests count its marks after the window
        // closes. It is emptied here and in TearDown so that no test starts with another's marks.
        NEWTAG_PTRM(300);
        // "0" sets no limit of days and the blank unit below no limit of business unit; tests that
        // need either one set it themselves.
        ASSERT_EQ(core::set_parameter("Filtrar_Cbtes_Ant", "0"), "");
        GLO.ID_UNID_NEGOCIO = "";
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL) VALUES (7, 'Transportes del Sur')");
        // The sign of COMPROMETE_FACTURA does not matter to the list: FA (1) and NC (-1) are in,
        // RE (0) is out. The business unit is stored on the type, so 501 belongs to NORTE and 502
        // to SUR.
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA, ID_UNID_NEGOCIO) VALUES "
                "('FA', 'Factura', 1, 'NORTE'), ('NC', 'Nota de Crédito', -1, 'SUR'), ('RE', 'Remito', 0, 'NORTE')");
        execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION) VALUES ('P1', 'Cemento'), ('P2', 'Arena')");
        // id, type, carrier, state, days ago
        const struct {
            int id;
            const char* type;
            int carrier, state, days_ago;
        } vouchers[] = {
            {501, "FA", 7, 1, 1}, {502, "NC", 7, 2, 10}, {503, "FA", 7, 3, 1},   // annulled
            {504, "RE", 7, 1, 1},                                                  // commits no invoice
            {505, "FA", 8, 1, 1},                                                  // another carrier
        };
        // Dates are counted back from today, so the cases with a limit of days hold whenever the
        // tests run.
        for (const auto& v : vouchers)
            execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, ID_SUCURSAL, COMPROBANTE_NRO, ID_TRANSPORTISTA, ID_ESTADO_CBTE, "
                    "FECHA, DESTINATARIO) VALUES (?, ?, 1, ?, ?, ?, ?, 'Cliente')",
                    {std::int64_t{v.id}, std::string(v.type), std::int64_t{v.id * 10}, std::int64_t{v.carrier},
                     std::int64_t{v.state}, db::DateTimeParam{static_cast<rt::Date>(rt::today() - v.days_ago), 0}});
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, CANTIDAD) VALUES (501, 1, 'P1', 2), (501, 2, 'P2', 3), "
                "(502, 1, 'P2', 1)");
    }
    void TearDown() override {
        NEWTAG_PTRM(300);
        GLO.ID_UNID_NEGOCIO = "";
        VouchersTest::TearDown();
    }
    static Outcome run_for(std::int32_t carrier, std::string_view script) {
        return scripted::run(0, script, [carrier] { Cbtes3_PorTransporte_ElegirConTag(carrier); });
    }
    // The transaction ids listed in each snapshot (their picture pads them with zeros), the
    // highlighted one marked ">".
    static Shots ids(const Outcome& r) {
        Shots out = listed(r, 9, "?List");
        // Eleven zeros is the padding of a three-digit id; a fixture id of another length would
        // need another pattern.
        for (std::string& s : out) s = std::regex_replace(s, std::regex("0{11}"), "");
        return out;
    }
};

// No marks exist beforehand, so the script has no question to answer.
TEST_F(CarrierVouchers, ListsTheCarriersInvoicingVouchersWithTheItemsOfTheHighlightedOne) {
    const Outcome r = run_for(7, "snapshot\nselect ?List 2\nsnapshot\npress ?TagOne\nselect ?List 1\npress ?TagOne\n"
                                 "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The name is cut to its 19 characters because the control's text may run on past them.
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?CLI2:RAZON_SOCIAL")["text"].get<std::string>()
                  .substr(0, 19),
              "Transportes del Sur");
    EXPECT_EQ(ids(r), (Shots{">501|502", "501|>502", ">501|502"}));
    EXPECT_EQ(listed(r, 0, "?List:2"), (Shots{">P1|P2", ">P2", ">P1|P2"})) << "the items follow the highlight";
    // Column 0 shows the mark, "*" when set. Row 2 was marked first and row 1 after it, and both
    // marks stand.
    EXPECT_EQ(listed(r, 0).back(), ">*|*");
    EXPECT_EQ(CNTTAG_PTRM(300), 2);
    EXPECT_EQ(GETTAG_PTRM(300, 502), 1);
}

// 502 is in the carrier's list and 999 is not. "Yes" empties the whole set, 999 included, so the
// count is 0; "No" keeps both, so it is 2 although the list shows one mark.
TEST_F(CarrierVouchers, EarlierMarksAreClearedOnlyWhenTheUserSaysSo) {
    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        NEWTAG_PTRM(300);
        SETTAG_PTRM(300, 502);
        SETTAG_PTRM(300, 999);
        const Outcome r = run_for(7, std::string("answer \"") + answer + "\"\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{"Desea borrar los Registros Marcados?"});
        EXPECT_EQ(listed(r, 0).back(), std::string(answer) == "Yes" ? ">|" : ">|*");
        EXPECT_EQ(CNTTAG_PTRM(300), std::string(answer) == "Yes" ? 0 : 2);
    }
}

// Vouchers are dated one day ago (501) and ten days ago (502), and must be later than today less
// the limit. With "11", ten days ago is after the limit and 502 returns; with "5" and "SUR" the
// unit drops 501 and the date drops 502, which leaves nothing.
TEST_F(CarrierVouchers, RecentVouchersOfTheSessionsBusinessUnit) {
    const struct {
        const char* days;   // "Filtrar_Cbtes_Ant"
        const char* unit;   // GLO:ID_UNID_NEGOCIO
        const char* listed;
    } cases[] = {
        {"0", "", ">501|502"},
        {"5", "", ">501"},          // only the days after today less five
        {"10.9", "", ">501"},       // the whole days count: ten days ago is not after the limit
        {"11", "", ">501|502"},
        {"0", "SUR", ">502"},
        {"5", "SUR", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " " + c.unit);
        ASSERT_EQ(core::set_parameter("Filtrar_Cbtes_Ant", c.days), "");
        GLO.ID_UNID_NEGOCIO = c.unit;
        const Outcome r = run_for(7, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(ids(r).back(), c.listed);
    }
}

// ?UntagAll clears the marks of the listed vouchers one by one instead of emptying the set: after
// it, 999 is still marked and the count is 1, not 0.
TEST_F(CarrierVouchers, MarkAllAndUnmarkAllWalkTheListAndAnEmptyListOffersNoMarks) {
    SETTAG_PTRM(300, 999);   // a voucher of another list stays marked
    // "No" is needed to keep 999, because a mark already in the set brings up the question on
    // opening.
    const Outcome r = run_for(7, "answer \"No\"\ntab ?CurrentTab 2\npress ?TagAll\nsnapshot\npress ?UntagAll\nsnapshot\n"
                                 "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">*|*", ">|"}));
    EXPECT_EQ(CNTTAG_PTRM(300), 1);
    EXPECT_EQ(GETTAG_PTRM(300, 999), 1);

    // Carrier 8000 has no vouchers. 999 is still marked from the run above, hence the answer in
    // this script too.
    const Outcome none = run_for(8000, "answer \"Yes\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(none.failure, "");
    // A button that reports no "disabled" value is taken as enabled, so the check fails rather
    // than passing by default.
    for (const char* button : {"?TagOne", "?UntagOne", "?TagAll", "?UntagAll"})
        EXPECT_TRUE(shown(none, button).value("disabled", false)) << button;
}

}  // namespace
