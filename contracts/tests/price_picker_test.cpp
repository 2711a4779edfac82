/*
 * Runs the price and availability window Precios_Contratos_Elegir from text scripts and checks
 * both what it shows and what it hands back. The fixture seeds products and price lists, pick runs
 * a script in selection mode, and small helpers turn recorded snapshots into strings joined by
 * "|". The second fixture puts a sector with ten places and three bookings on top of the same
 * data. Results come back through shared globals, so several tests run the window more than once
 * to show that one run leaves nothing for the next. Statement listeners inject a failure or a
 * rival booking at a chosen SQL statement.
 */
#include "contracts/price_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// Product A (VAT 21 %) has prices in lists 1 (no instalments), 2 (3 instalments), 3 (dollars at
// 850.5), 4 (inactive), 5 (price 0), 6 (open only to user 7), 7 (open to all but user 7) and 8
// (access flag 2); product B has none.
class PricePicker : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        // With 0 the window opens with prices free of VAT, so 100 shows as 100.0000; a case that
        // wants VAT has to press ?LOC:INCLUIR_IVA_PRECIOS itself.
        ASSERT_EQ(core::set_parameter("Incl_Iva_Cons_Pcios", "0"), "");
        insert("PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "PORC1"}, {{"1", "General", "21"}});
        // C is inactive and must stay out of the product list, which leaves A as row 1 and B as
        // row 2; "select ?BROWSE:1 2" counts on that order.
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ID_IVA", "ACTIVO", "VENDIBLE", "ID_FAMILIA"},
               {{"A", "Abono pileta", "1", "1", "1", "1"}, {"B", "Bono gimnasio", "1", "1", "1", "2"},
                {"C", "Curso viejo", "1", "0", "1", "1"}});
        insert("VALORES_MONEDAS", {"ID_MONEDA", "COTIZACION"}, {{"PES", "1"}, {"USD", "850.5"}});
        insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "ACTIVO", "FLAG_PERMITIR_USU", "CANT_CUOTAS"},
               {{"1", "Contado", "1", "0", "0"}, {"2", "Tres cuotas", "1", "0", "3"}, {"3", "Dólares", "1", "0", "1"},
                {"4", "Vieja", "0", "0", "1"}, {"5", "Sin precio", "1", "0", "1"}, {"6", "Socios", "1", "1", "1"},
                {"7", "Público", "1", "0", "1"}, {"8", "Abierta", "1", "2", "1"}});
        // The same kind of row works in opposite ways: list 6 has FLAG_PERMITIR_USU 1, so its row
        // lets user 7 in, while list 7 has 0, so its row shuts user 7 out.
        insert("PROD_LISTAS_PRECIOS_USUARIOS", {"ID_LISTA_PRECIO", "ID_USUARIO"}, {{"6", "7"}, {"7", "7"}});
        insert("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "ID_MONEDA", "PRECIO"},
               {{"1", "A", "PES", "100"}, {"2", "A", "PES", "100"}, {"3", "A", "USD", "10"}, {"4", "A", "PES", "100"},
                {"5", "A", "PES", "0"}, {"6", "A", "PES", "50"}, {"7", "A", "PES", "60"}, {"8", "A", "PES", "70"}});
        GLO.ID_UNID_NEGOCIO = std::string();
        GLO.BONIF_FACTURA = rt::Decimal();
    }
    void TearDown() override {
        // The listener goes before the base teardown because it may refer to locals of the test
        // body, which no longer exist here; a statement run with it still registered could touch
        // them. Zero means none was registered.
        if (failing_) db::remove_statement_listener(failing_);
        ContractsTest::TearDown();
    }
    int failing_ = 0;
    static Outcome pick(const std::string& script) { return run(SelectRecord, script, Precios_Contratos_Elegir); }
    // The prices list of the first snapshot: one column, rows joined by "|".
    static std::string prices(const Outcome& r, std::size_t col) {
        const Shots shots = listed(r, col, "?LIST");
        // Calling front() on an empty list would be undefined, so a script that took no snapshot
        // yields a text that fails the comparison and says why.
        return shots.empty() ? std::string("(no snapshot)") : unmarked(shots.front());
    }
    // A list's cells without the mark of the highlighted row.
    static std::string unmarked(std::string cells) {
        // Removes the mark wherever it stands, since the highlighted row can be any of the joined
        // cells and not just the first.
        cells.erase(std::remove(cells.begin(), cells.end(), '>'), cells.end());
        return cells;
    }
};

// Traced for the dollar list with VAT and 10 % off: 10 * 1.21 = 12.1 is the unit price, times
// 850.5 gives 10,291.05, and 90 % of that is 9,261.945. For list 2 the three instalments count:
// 121 * 3 = 363, then 326.7. The unit column takes VAT but neither the rate, the instalments nor
// the bonification.
TEST_F(PricePicker, PricesAreInNationalCurrencyForAllInstalmentsWithBonificationAndVat) {
    const struct {
        const char* script;
        const char* national;   // " en $"
        const char* bonified;   // "en $  Bonif"
        const char* unit;       // "Unit.Mon.Orig"
    } cases[] = {
        {"", "100.0000|300.0000|8,505.0000|60.0000|70.0000", "100.0000|300.0000|8,505.0000|60.0000|70.0000",
         "100.0000|100.0000|10.0000|60.0000|70.0000"},
        {"type ?LOC:BONIF_FACTURA \"100\"\n", "100.0000|300.0000|8,505.0000|60.0000|70.0000", "0.0000|0.0000|0.0000|0.0000|0.0000",
         "100.0000|100.0000|10.0000|60.0000|70.0000"},
        {"type ?LOC:BONIF_FACTURA \"10\"\npress ?LOC:INCLUIR_IVA_PRECIOS\n", "121.0000|363.0000|10,291.0500|72.6000|84.7000",
         "108.9000|326.7000|9,261.9450|65.3400|76.2300", "121.0000|121.0000|12.1000|72.6000|84.7000"},
    };
    SSEC::set_current_user(8);   // list 6 is closed to the user, 7 open
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = pick(std::string(c.script) + "snapshot\npress ?CLOSE\n");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(prices(r, 0), "Contado|Tres cuotas|Dólares|Público|Abierta") << "inactive, zero and closed lists left out";
        EXPECT_EQ(prices(r, 1), c.national);
        EXPECT_EQ(prices(r, 3), c.unit);
        EXPECT_EQ(prices(r, 4), c.bonified);
        // List 1 is stored with 0 instalments; used as a factor that would turn its price of 100
        // into 0, so it has to read as 1.
        EXPECT_EQ(prices(r, 7), "1|3|1|1|1") << "no instalments count as one";
    }
}

// The unrestricted user sees lists 6 and 7 together, which neither user 7 nor user 8 does: the
// first has a row in both lists, the second in none. List 8 appears for all three, so its flag of
// 2 closes it to none of them.
TEST_F(PricePicker, ListsFollowTheUsersRights) {
    const struct {
        std::int32_t user;
        const char* lists;
    } cases[] = {
        {datos::kUnrestrictedUser, "Contado|Tres cuotas|Dólares|Socios|Público|Abierta"},
        {7, "Contado|Tres cuotas|Dólares|Socios|Abierta"},
        {8, "Contado|Tres cuotas|Dólares|Público|Abierta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        SSEC::set_current_user(c.user);
        Outcome r = pick("snapshot\npress ?CLOSE\n");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(prices(r, 0), c.lists);
    }
}

TEST_F(PricePicker, AChoiceHandsBackTheProductAndTheHighlightedListOrNone) {
    // Script rows count from 1 and the lists come in id order, so row 2 is list 2, "Tres cuotas".
    Outcome r = pick("select ?LIST 2\npress ?SELECT\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "A");
    EXPECT_EQ(Lista_Precios_Elegida.get(), rt::Decimal(2));
    // Product B has no prices: no list, whatever the buffer held.
    Outcome none = pick("select ?BROWSE:1 2\npress ?SELECT\n");
    ASSERT_EQ(none.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "B");
    // The run before ended with list 2 chosen, so a zero here shows that the window itself cleared
    // the value.
    EXPECT_TRUE(Lista_Precios_Elegida.get().is_zero());
    Outcome cancelled = pick("press ?CLOSE\n");
    ASSERT_EQ(cancelled.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    // The same check for the product: the previous run left "B", and cancelling must not leave it
    // for a caller to mistake for a choice.
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "");
    EXPECT_TRUE(Lista_Precios_Elegida.get().is_zero());
}

TEST_F(PricePicker, NotPickingItOnlyShowsThePrices) {
    Outcome r = run(ViewRecord, "snapshot\npress ?CLOSE\n", Precios_Contratos_Elegir);
    ASSERT_EQ(r.failure, "");
    const core::Json shot = last_snapshot(r);
    EXPECT_EQ(shot["title"], "Consulta de Precios");
    for (const core::Json& c : shot["controls"])
        if (c["label"] == "?SELECT") {
            EXPECT_TRUE(c["hidden"].get<bool>());
        }
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "");
}

TEST_F(PricePicker, TheDescriptionFilterAndTheWorkingUnitAreBoundConditions) {
    // Only B gets a unit. A keeps none and is therefore listed under U1 and U2 alike, while B
    // drops out under U1.
    execute("UPDATE Productos SET ID_UNID_NEGOCIO = 'U2' WHERE ID_PRODUCTO = 'B'");
    // The filter "o g" matches inside the description and across the blank: "Bono gimnasio" holds
    // it, whereas "Abono pileta" has "o p" at that place. ?BCLEAR must bring both products back.
    const struct {
        const char* unit;
        const char* script;
        const char* listed;
    } cases[] = {
        {"", "", "Abono pileta|Bono gimnasio"},
        {"", "type ?LOC:FILTRODESC \"o g\"\npress ?APLLYFIL\n", "Bono gimnasio"},
        {"", "type ?LOC:FILTRODESC \"o g\"\npress ?APLLYFIL\npress ?BCLEAR\n", "Abono pileta|Bono gimnasio"},
        {"U1", "", "Abono pileta"},   // products of no unit, and of the working one
        {"U2", "", "Abono pileta|Bono gimnasio"},
        {"", "tab ?CURRENTTAB 5\n", ""},   // no family chosen yet: the cleared buffer's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.script);
        GLO.ID_UNID_NEGOCIO = std::string(c.unit);
        // The family tab filters by the family in this shared buffer. Left over from elsewhere,
        // family 1 or 2 would list a product and break the last case, which expects an empty list.
        Prod_Familias.buffer().clear();
        Outcome r = pick(std::string(c.script) + "snapshot\npress ?CLOSE\n");
        ASSERT_EQ(r.failure, "");
        const Shots shots = listed(r, 1, "?BROWSE:1");
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(unmarked(shots.back()), c.listed);
        // The search is for the text between quotes, the form it would take as a literal in the
        // SQL.
        EXPECT_EQ(sent("'o g'"), 0) << "the typed text is never pasted into a statement";
    }
}

// ---- The availability tab ----

const rt::Date kFrom = rt::date_of(2027, 3, 10);
const rt::Date kTo = rt::date_of(2027, 3, 20);

// Site 1 with sector 5, whose places P01 to P10 stand; P02, P05 and P07 are taken in the period.
class AvailabilityTab : public PricePicker {
protected:
    void SetUp() override {
        PricePicker::SetUp();
        insert("EMPRESAS_SEDES", {"ID_SEDE", "DESCRIPCION"}, {{"1", "Estadio"}});
        insert("EMPRESAS_SEDES_SECTORES", {"ID_SECTOR", "ID_SEDE", "DESCRIPCION"}, {{"5", "1", "Platea"}});
        insert("Productos", kPlaceColumns, sector_places());
        insert("Cbtes", {"ID_TRANS", "ID_ESTADO_CBTE"}, {{"1", "1"}});
        // The bookings test the edges of the period 10 to 20 March: P02 ends at midnight on the
        // first day, P05 starts one second into the last day, and P07 lies wholly inside. All
        // three count as taken, which leaves 7 of the 10 places free.
        insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO", "FECHA_QA", "FECHA_VENC"},
               {{"1", "1", "P02", "2027-03-01 00:00:01", "2027-03-10 00:00:00"},
                {"1", "2", "P05", "2027-03-20 00:00:01", "2027-03-25 00:00:00"},
                {"1", "3", "P07", "2027-03-12 00:00:01", "2027-03-13 00:00:00"}});
        // The tests that cancel expect a zero period in CBTI, so each one has to start from
        // cleared dates.
        GLO.FECHA_DESDE = 0;
        GLO.FECHA_HASTA = 0;
        CBTI.clear();
    }
    // Opens the second tab and types both dates. No site or sector is chosen in the script; the
    // tests rely on the window settling on the only ones seeded.
    static std::string dates() {
        return "tab ?STIPO 2\ntype ?LOC:FECHA_DESDE \"" + rt::format(rt::Value(kFrom), "@D6") + "\"\ntype ?LOC:FECHA_HASTA \"" +
               rt::format(rt::Value(kTo), "@d6") + "\"\n";
    }
    // The result points into shot, so shot must live as long as the pointer or anything reached
    // through it; a label that is not there gives nullptr.
    static const core::Json* control(const core::Json& shot, const std::string& label) {
        for (const core::Json& c : shot["controls"])
            if (c["label"] == label) return &c;
        return nullptr;
    }
};

TEST_F(AvailabilityTab, TheFreePlacesOfTheSectorAreCountedAndAChoiceHandsBackThePlaceAndThePeriod) {
    Outcome r = pick(dates() + "press ?VERDISP\nsnapshot\nselect ?COMODIDADES 2\npress ?ELEGIRUBIC\n");
    ASSERT_EQ(r.failure, "");
    // Kept in a local because rows below is a reference into it. The snapshot was taken before the
    // choice, so it still holds the full list.
    const core::Json shot = last_snapshot(r);
    EXPECT_EQ((*control(shot, "?LOC:CANTIDADCOMODIDADES"))["text"].get<std::string>().find("10") != std::string::npos, true);
    EXPECT_NE((*control(shot, "?LOC:CANTIDADDISPONIBLE"))["text"].get<std::string>().find('7'), std::string::npos);
    const core::Json& rows = (*control(shot, "?COMODIDADES"))["rows"];
    ASSERT_EQ(rows.size(), 7u);
    // Script rows count from 1 and JSON rows from 0: "select ?COMODIDADES 2" is rows[1], whose
    // first cell is the product id.
    const std::string chosen = rows[1][0];
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), chosen);
    EXPECT_EQ(std::string(rt::clip(PRO.ID_PRODUCTO.get().text())), chosen);
    // A place keeps its sector in CALLE, the column the sector search compares, so "5" is the
    // seeded sector.
    EXPECT_EQ(std::string(rt::clip(PRO.CALLE.get().text())), "5") << "the place's record is in the buffer";
    EXPECT_EQ(rt::Date(CBTI.FECHA_QA_D), kFrom);
    EXPECT_EQ(rt::Date(CBTI.FECHA_VENC_D), kTo);
    EXPECT_TRUE(Lista_Precios_Elegida.get().is_zero());
}

TEST_F(AvailabilityTab, APlaceTakenAfterTheSearchIsRefusedAndLeavesTheList) {
    // As the choice asks for the place again, another workstation has booked every place.
    std::unique_ptr<db::Connection> other = db::open(db.settings());
    bool booked = false;
    failing_ = db::add_statement_listener([&](const db::LoggedStatement& s) {
        if (booked || s.sql.find("P.ID_PRODUCTO = ? AND P.TIPO = 'L'") == std::string::npos) return;
        // Set before the inserts so that the booking happens once; a second pass would repeat
        // items 11 to 20 of the same transaction.
        booked = true;
        for (int n = 1; n <= 10; ++n)
            other->execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, FECHA_QA, FECHA_VENC) VALUES (1, ?, ?, ?, ?)",
                           {std::int64_t{10 + n}, std::string(n < 10 ? "P0" : "P") + std::to_string(n),
                            std::string("2027-03-15 00:00:01"), std::string("2027-03-16 00:00:00")});
    });
    Outcome r = pick(dates() + "press ?VERDISP\nselect ?COMODIDADES 1\npress ?ELEGIRUBIC\nsnapshot\npress ?CLOSE\n");
    ASSERT_EQ(r.failure, "");
    // Proves that the listener met its statement. If the wording of that SQL changes, the test
    // stops here instead of failing later for an unclear reason.
    ASSERT_TRUE(booked);
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_NE(messages(r)[0].find("ya no está disponible"), std::string::npos) << messages(r)[0];
    // 7 - 1 = 6: just the refused place goes. The other places are booked by now as well, yet they
    // stay listed because the refusal does not repeat the search.
    EXPECT_EQ((*control(last_snapshot(r), "?COMODIDADES"))["rows"].size(), 6u) << "the window stayed open without it";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "");
    EXPECT_EQ(rt::Date(CBTI.FECHA_QA_D), 0);
}

TEST_F(AvailabilityTab, ChangedDatesClearTheListAndCancelHandsNothingBack) {
    // Moving the end date by a single day is enough to make the listed places stale, so the list
    // must empty until the next search.
    Outcome r = pick(dates() + "press ?VERDISP\nsnapshot\ntype ?LOC:FECHA_HASTA \"" + rt::format(rt::Value(kTo + 1), "@d6") +
                     "\"\nsnapshot\npress ?ELEGIRUBIC\nsnapshot\npress ?CLOSE\n");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u) << "\"Elegir\" with no place listed keeps the window open";
    EXPECT_EQ((*control(shots[0], "?COMODIDADES"))["rows"].size(), 7u);
    EXPECT_EQ((*control(shots[1], "?COMODIDADES"))["rows"].size(), 0u);
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(GLO.ID_PRODUCTO.get(), "");
    EXPECT_EQ(rt::Date(CBTI.FECHA_QA_D), 0);
}

TEST_F(AvailabilityTab, AFailedSearchIsToldAndListsNothing) {
    failing_ = db::add_statement_listener([](const db::LoggedStatement& s) {
        // Throwing from the listener makes the sector search fail as a database error would, while
        // other statements run normally.
        if (s.sql.find("P.Calle = ?") != std::string::npos) throw db::Error("injected failure of the search");
    });
    Outcome r = pick(dates() + "press ?VERDISP\nsnapshot\npress ?CLOSE\n");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the fixed sentence and
    // leaves the detail after "|" open.
    EXPECT_EQ(messages(r)[0].rfind("No se pudo buscar la disponibilidad del sector.|", 0), 0u) << messages(r)[0];
    EXPECT_EQ((*control(last_snapshot(r), "?COMODIDADES"))["rows"].size(), 0u);
}

}  // namespace
