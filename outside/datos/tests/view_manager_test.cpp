/*
 * Reads tables through ViewManager and compares the rows it delivers, joined into one text, with
 * the rows expected. A test gives a view its joins, order, ranges and filters and opens it; Next
 * and Previous then fill the shared table buffers (TCIU, TPAI, TCOD) that the checks read. Those
 * same buffers also carry values into a view, for ranges and positioned resets, so the order of
 * assignments and calls matters. Small page sizes make a walk cross page borders, where rows could
 * get lost or repeated.
 */
#include "outside/datos/view_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/fixture.h"
#include "outside/datos/tests/fixture_tables.h"

namespace {

using datos::JoinKind;
using datos::ViewManager;

// Reads the rest of the view, forwards or backwards.
std::string read_view(ViewManager& v, std::initializer_list<const datos::Field*> fields, bool forward = true) {
    // Goes on from wherever the view stands, which is why the paging test calls Reset before it
    // reads the other way.
    return read_rows([&] { return forward ? v.Next() : v.Previous(); }, fields);
}

// Five cities chosen for their edge cases: "azul" starts in lower case, "Bahía" has an accent, and
// city 4 points to country 9, which does not exist. The expected texts below depend on these ids,
// names and inhabitants, so a changed row changes many of them.
class ViewTest : public DatosFixture {
protected:
    void SetUp() override {
        DatosFixture::SetUp();
        ASSERT_EQ(Access_TST_CIUDADES.Open(), datos::kLevelBenign);
        add_pais(1, "Argentina");
        add_pais(2, "Uruguay");
        add_ciudad(1, 2, "Salto", 100);
        add_ciudad(2, 1, "azul", 500);
        add_ciudad(3, 1, "Bahía", 900);
        add_ciudad(4, 9, "Sin país", 50);   // its country is missing
        add_ciudad(5, 2, "Colonia", 300);
        // With blank buffers, a name that a test finds there was put there by its view.
        TCIU.clear();
        TPAI.clear();
    }
};

TEST_F(ViewTest, JoinsFillTheBuffersOfEveryTable) {
    const struct {
        const char* what;
        JoinKind kind;
        const char* expected;
    } cases[] = {
        {"left outer keeps a city without country, its country blank", JoinKind::LeftOuter,
         "1 Salto Uruguay | 2 azul Argentina | 3 Bahía Argentina | 4 Sin país  | 5 Colonia Uruguay"},
        {"inner leaves it out", JoinKind::Inner, "1 Salto Uruguay | 2 azul Argentina | 3 Bahía Argentina | 5 Colonia Uruguay"},
    };
    for (const auto& c : cases) {
        ViewManager v(TST_CIUDADES);
        ASSERT_EQ(v.Join(TST_PAISES, c.kind), 1);
        // Five rows in pages of two, so the joins must hold beyond the first page.
        v.SetPageSize(2);
        ASSERT_EQ(v.Open(), 0);
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD, &TCIU.NOMBRE, &TPAI.NOMBRE}), c.expected) << c.what;
    }
}

// City 4 has no country, so B.NOMBRE is NULL for it: it comes first when the country name runs up
// and last when it runs down. In the last case the pages are 5 1, 3 2 and 4, so the third page
// must still reach the NULL row after "Argentina", although a plain SQL comparison with NULL is
// never true.
TEST_F(ViewTest, OrdersByKeysFieldsAndExpressions) {
    const struct {
        std::function<int(ViewManager&)> order;
        const char* expected;
    } cases[] = {
        {[](ViewManager& v) { return v.SetOrder(TCIU_PORHABITANTES); }, "3 | 2 | 5 | 1 | 4"},
        {[](ViewManager& v) { return v.SetOrder("TCIU:NOMBRE"); }, "2 | 3 | 5 | 1 | 4"},
        {[](ViewManager& v) { return v.SetOrder("-UPPER(TCIU:NOMBRE)"); }, "4 | 1 | 5 | 3 | 2"},
        {[](ViewManager& v) { return v.SetOrder("+TPAI:NOMBRE,-A.HABITANTES"); }, "4 | 3 | 2 | 5 | 1"},
        {[](ViewManager& v) { return v.SetOrder("B.NOMBRE DESC, A.ID_CIUDAD DESC"); }, "5 | 1 | 3 | 2 | 4"},
    };
    for (const auto& c : cases) {
        ViewManager v(TST_CIUDADES);
        v.Join(TST_PAISES);
        v.SetPageSize(2);
        ASSERT_EQ(c.order(v), 0);
        ASSERT_EQ(v.Open(), 0);
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD}), c.expected) << v.last_statement();
    }
    ViewManager v(TST_CIUDADES);
    // An order that cannot be resolved is refused with 47 by SetOrder itself, before the view is
    // opened.
    EXPECT_EQ(v.SetOrder("TCIU:NO_HAY"), 47);
    datos::ViewManager mov(TST_MOVIMIENTOS);
    EXPECT_EQ(mov.SetOrder("TMOV:DATOS"), 47);        // a plain group has no column
    EXPECT_EQ(mov.SetOrder("-TMOV:FECHA_D"), 0);      // a date over a date-time orders by its column
    EXPECT_EQ(v.SetOrder(TPAI_PORNOMBRE), 47);   // a key of a table the view lacks
}

// The row checks at the end of the table read TCIU.ID_CIUDAD, so a row must be in the buffer
// before its check runs. A filtered row is passed over and reading goes on; an out-of-range row
// ends it, so city 3 stops the walk although 4 and 5 follow.
TEST_F(ViewTest, RangesFiltersAndTheSqlFilterPlusRule) {
    const struct {
        const char* what;
        std::function<void(ViewManager&)> setup;
        const char* expected;
    } cases[] = {
        {"range on a parent's buffer field", [](ViewManager& v) { TPAI.ID_PAIS = 1; v.AddRange(TCIU.ID_PAIS, TPAI.ID_PAIS); },
         "2 | 3"},
        {"range of a relation", [](ViewManager& v) { TPAI.ID_PAIS = 2; v.AddRange(*datos::find_relation(TST_CIUDADES, TST_PAISES)); },
         "1 | 5"},
        {"range on the field's own buffer value", [](ViewManager& v) { TCIU.ID_PAIS = 9; v.AddRange(TCIU.ID_PAIS); }, "4"},
        {"range between limits", [](ViewManager& v) { v.AddRange(TCIU.HABITANTES, 100, 500); }, "1 | 2 | 5"},
        {"own filter with a bound value", [](ViewManager& v) { v.SetFilter("A.HABITANTES > ?", {std::int64_t{200}}); },
         "2 | 3 | 5"},
        {"'+' joins the SQL filter to filter and range",
         [](ViewManager& v) {
             // Country 1 leaves cities 2 and 3, with 500 and 900 inhabitants, both above 200. The
             // last text then drops 3, since the comparison ignores case even for the accented
             // letter, and 2 remains.
             TPAI.ID_PAIS = 1;
             v.AddRange(TCIU.ID_PAIS, TPAI.ID_PAIS);
             v.SetFilter("A.HABITANTES > ?", {std::int64_t{200}});
             v.SetSQLFilter("+ B.NOMBRE LIKE ?", {std::string("arg%")});
             v.SetSQLFilter("+ A.NOMBRE <> ?", {std::string("BAHÍA")});   // replaces the earlier '+' text
         },
         "2"},
        {"without '+' the SQL filter replaces filter and range",
         [](ViewManager& v) {
             TPAI.ID_PAIS = 1;
             v.AddRange(TCIU.ID_PAIS, TPAI.ID_PAIS);
             v.SetFilter("A.HABITANTES > ?", {std::int64_t{200}});
             // City 1 shows that both earlier conditions are gone: it has only 100 inhabitants and
             // belongs to country 2.
             v.SetSQLFilter("B.NOMBRE = ?", {std::string("uruguay")});
         },
         "1 | 5"},
        {"an empty SQL filter gives the view's own back",
         [](ViewManager& v) {
             v.SetFilter("A.HABITANTES > ?", {std::int64_t{400}});
             v.SetSQLFilter("B.NOMBRE = ?", {std::string("uruguay")});
             // Back to the filter alone: 500 and 900 inhabitants pass the limit of 400, and
             // neither city is in Uruguay.
             v.SetSQLFilter("");
         },
         "2 | 3"},
        {"a row check skips rows", [](ViewManager& v) { v.SetValidator([] { return TCIU.ID_CIUDAD % 2 ? datos::kRecordOK : datos::kRecordFiltered; }); },
         "1 | 3 | 5"},
        {"a row check ends the range", [](ViewManager& v) { v.SetValidator([] { return TCIU.ID_CIUDAD > 2 ? datos::kRecordOutOfRange : datos::kRecordOK; }); },
         "1 | 2"},
    };
    for (const auto& c : cases) {
        // Cleared before setup runs, because setup puts the range values into these buffers and
        // the previous case left its last row there.
        TPAI.clear();
        TCIU.clear();
        ViewManager v(TST_CIUDADES);
        v.Join(TST_PAISES);
        // Pages of one row: conditions and their bound values must hold again for each following
        // page.
        v.SetPageSize(1);
        c.setup(v);
        ASSERT_EQ(v.Open(), 0);
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD}), c.expected) << c.what << "\n" << v.last_statement();
    }
}

TEST_F(ViewTest, ProjectionLeavesUnreadFieldsAsTheyWere) {
    ViewManager v(TST_CIUDADES);
    v.Join(TST_PAISES);
    v.Project(TCIU.NOMBRE);
    v.Project(TPAI.NOMBRE);
    ASSERT_EQ(v.Open(), 0);
    // Marker values set after Open, so only Next could overwrite them. City 1 really has 100
    // inhabitants and country 2; reading 12345 and 77 afterwards proves that fields outside the
    // projection are not touched.
    TCIU.HABITANTES = 12345;
    TPAI.ID_PAIS = 77;
    ASSERT_EQ(v.Next(), 0);
    EXPECT_EQ(TCIU.NOMBRE.text(), "Salto");
    EXPECT_EQ(TPAI.NOMBRE.text(), "Uruguay");
    EXPECT_EQ(int(TCIU.ID_CIUDAD), 1);   // the primary key is always read
    EXPECT_EQ(int(TCIU.HABITANTES), 12345);
    EXPECT_EQ(int(TPAI.ID_PAIS), 77);
}

TEST_F(ViewTest, AliasJoinsTheSameTableUnderAnotherLetter) {
    // Cities with their country read twice: through the table and through its alias.
    ViewManager v(TST_CIUDADES);
    v.Join(TST_PAISES, JoinKind::Inner);
    // Join answers the joined table's place after the main one: 1 for the first, known as B, and 2
    // for this one, known as C.
    ASSERT_EQ(v.Join(TST_PAISES2, {{&TPAI2.ID_PAIS, &TCIU.ID_PAIS}}, JoinKind::Inner), 2);
    v.SetSQLFilter("+ C.NOMBRE = ?", {std::string("Uruguay")});
    ASSERT_EQ(Access_TST_PAISES2.Open(), datos::kLevelBenign);
    ASSERT_EQ(v.Open(), 0);
    EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD, &TPAI.NOMBRE, &TPAI2.NOMBRE}), "1 Uruguay Uruguay | 5 Uruguay Uruguay");
    // The alias appears in the statement under its original's table name; only the letter C tells
    // it from B.
    EXPECT_NE(v.last_statement().find("TST_PAISES C"), std::string::npos) << v.last_statement();
}

TEST_F(ViewTest, OpenNeedsOpenTablesAndReadsNeedAnOpenView) {
    ViewManager v(TST_CIUDADES);
    ASSERT_EQ(v.Join(TST_PAISES2), 1);   // by the relation of the alias's original
    EXPECT_EQ(v.Next(), 37);
    // Still refused, because the joined alias has not been opened; the same call succeeds once it
    // is.
    EXPECT_EQ(v.Open(), 37);
    ASSERT_EQ(Access_TST_PAISES2.Open(), datos::kLevelBenign);
    EXPECT_EQ(v.Open(), 0);
    EXPECT_EQ(v.Next(), 0);
    v.Close();
    EXPECT_EQ(v.Next(), 37);
}

TEST_F(ViewTest, DatabaseErrorsAnswer90WithTheDriversText) {
    ViewManager v(TST_CIUDADES);
    v.SetFilter("A.NO_HAY = 1");
    // Open succeeds although the column does not exist: the statement first reaches the database
    // with the first read, so the error shows up there.
    ASSERT_EQ(v.Open(), 0);
    EXPECT_EQ(v.Next(), 90);
    EXPECT_NE(rt::error_state().file_text.find("NO_HAY"), std::string::npos) << rt::error_state().file_text;
}

// Many rows sharing few sort values, read in small pages: every row once, in the full order.
class PagingRows : public DatosFixture {
protected:
    struct Row {
        int id, pais, habitantes;
        std::string nombre;
    };
    std::vector<Row> data;

    void SetUp() override {
        DatosFixture::SetUp();
        ASSERT_EQ(Access_TST_CIUDADES.Open(), datos::kLevelBenign);
        const char* names[] = {"Azul", "azul", "Bahía", "Colón"};
        // Row 5, for example, gets country 2, 35 % 3 * 100 = 200 inhabitants and names[2],
        // "Bahía". Rows 1 and 9 are both "Azul" in country 2, so only the id can tell them apart.
        for (int id = 1; id <= 23; ++id) {
            Row r{id, id % 2 + 1, (id * 7) % 3 * 100, names[(id / 2) % 4]};
            data.push_back(r);
            add_ciudad(r.id, r.pais, r.nombre.c_str(), r.habitantes);
        }
    }
    static std::string ids(const std::vector<Row>& rows) {
        std::string out;
        for (const Row& r : rows) out += (out.empty() ? "" : " | ") + std::to_string(r.id);
        return out;
    }
    static std::string lower_ascii(std::string s) {
        // The cast matters: tolower is undefined for a negative char, which the bytes of an
        // accented letter can be.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
};

class PagingTest : public PagingRows {};

// The same rows on the embedded database and on a Firebird server: the same pages in the same order.
using Paging = OnBackends<PagingRows>;

// The parameter is false for the embedded database and true for Firebird; the expected name order
// below depends on it.
INSTANTIATE_TEST_SUITE_P(Backends, Paging, testing::Bool(), backend_name);

TEST_P(Paging, EveryRowOnceInOrderAcrossPageBoundaries) {
    std::vector<Row> by_hab = data;
    // Negating both values sorts downwards, ties by id included: 23, 20, 17 and so on with 200
    // inhabitants first, and 6, 3 with none last.
    std::sort(by_hab.begin(), by_hab.end(), [](const Row& a, const Row& b) {
        return std::tuple(-a.habitantes, -a.id) < std::tuple(-b.habitantes, -b.id);
    });
    // Names fold case only (no two differ by an accent here); on Firebird names equal but for case
    // come lower case first, as the server sorts them.
    const bool case_last = GetParam();
    std::vector<Row> by_name = data;
    std::sort(by_name.begin(), by_name.end(), [&](const Row& a, const Row& b) {
        // case_b stands on a's side and case_a on b's, which turns the byte order round and puts
        // "azul" before "Azul". On Firebird country 1 thus starts 2, 10, 18, 8, 16; on the
        // embedded database both texts are empty, ties go by id, and it starts 2, 8, 10, 16, 18.
        const std::string case_a = case_last ? a.nombre : "", case_b = case_last ? b.nombre : "";
        return std::tuple(a.pais, lower_ascii(a.nombre), case_b, a.id) <
               std::tuple(b.pais, lower_ascii(b.nombre), case_a, b.id);
    });
    std::vector<Row> by_hab_reversed(by_hab.rbegin(), by_hab.rend());

    // 23 rows: size 1 ends a page at each row, 2, 3 and 7 leave a short last page, and 50 holds
    // everything at once.
    for (int page : {1, 2, 3, 7, 50}) {
        ViewManager v(TST_CIUDADES);
        v.SetPageSize(page);
        ASSERT_EQ(v.SetOrder(TCIU_PORHABITANTES), 0);
        ASSERT_EQ(v.Open(), 0);
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD}), ids(by_hab)) << "page " << page;
        v.Reset();
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD}, false), ids(by_hab_reversed)) << "page " << page;

        // The order changes while the view is open, and Reset starts the reading again in the new
        // one.
        ASSERT_EQ(v.SetOrder(TCIU_PORPAIS), 0);
        v.Reset();
        EXPECT_EQ(read_view(v, {&TCIU.ID_CIUDAD}), ids(by_name)) << "page " << page;
    }
}

TEST_P(Paging, PositionedResetStartsAtTheBufferValues) {
    ViewManager v(TST_CIUDADES);
    v.SetPageSize(2);
    v.SetOrder(TCIU_PORPAIS);
    ASSERT_EQ(v.Open(), 0);
    TCIU.ID_PAIS = 2;
    TCIU.NOMBRE = "BAHIA";   // "Bahía" sorts after "Bahia": accents count
    v.ResetFromBuffer();
    ASSERT_EQ(v.Next(), 0);
    EXPECT_EQ(int(TCIU.ID_PAIS), 2);
    EXPECT_EQ(TCIU.NOMBRE.text(), "Bahía");

    // Backwards from the same place: the rows before it, nearest first.
    TCIU.ID_PAIS = 2;
    // Set again because the Next above filled the buffer with the row it read.
    TCIU.NOMBRE = "BAHIA";
    v.ResetFromBuffer();
    ASSERT_EQ(v.Previous(), 0);
    EXPECT_EQ(int(TCIU.ID_PAIS), 2);
    // Compared without case since the nearest row differs: 19, "azul", where ties go by id, but
    // 17, "Azul", where lower case comes first.
    EXPECT_EQ(lower_ascii(TCIU.NOMBRE.text()), "azul");
}

// Codes equal but for case under a primary key that goes on after them: whatever index or sort
// the server reads them by, paged reads give every row once, in one order both ways.
using CaseVariantsInAKey = OnBackends<DatosFixture>;

INSTANTIATE_TEST_SUITE_P(Backends, CaseVariantsInAKey, testing::Bool(), backend_name);

TEST_P(CaseVariantsInAKey, EveryRowOnceInOneOrderAtEveryPageSize) {
    ASSERT_EQ(Access_TST_CODIGOS.Open(), datos::kLevelBenign);
    const char* codes[] = {"PC1", "pc1", "Pc1", "pC1", "b", "B", "Ñu", "ñu", "nz"};
    // Counts down from 9 to -8 over the 18 rows, so no NRO occurs twice and a repeated or missing
    // row is visible in the text.
    int nro = 9;
    for (const char* code : codes) {
        for (int copy = 0; copy < 2; ++copy) {
            TCOD.CODIGO = code;
            TCOD.NRO = nro--;   // against the codes' order, so ties show
            ASSERT_EQ(Access_TST_CODIGOS.TryInsert(), 0) << rt::error_state().file_text;
        }
    }
    auto walk = [](int page, bool forward) {
        ViewManager v(TST_CODIGOS);
        v.SetPageSize(page);
        v.SetOrder(TCOD_PORID);
        // EXPECT rather than ASSERT, as ASSERT can only be used in a function returning void.
        EXPECT_EQ(v.Open(), 0);
        return read_view(v, {&TCOD.CODIGO, &TCOD.NRO}, forward);
    };
    // One page holds all 18 rows, so this is the server's own order. The test does not say which
    // case variant comes first, only that smaller pages agree with this walk.
    const std::string whole = walk(100, true);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '|'), 17) << whole;
    std::string reversed;
    // Cuts rows off the end of the text. With "b 1 | b 0", end is 9, the separator is found at 3
    // and "b 0" is taken; end becomes 3 and "b 1" follows. Searching from end - 1 keeps the
    // separator just used from being found again.
    for (std::size_t end = whole.size(); end != std::string::npos && end > 0;) {
        const std::size_t bar = whole.rfind(" | ", end - 1);
        const std::size_t from = bar == std::string::npos ? 0 : bar + 3;
        reversed += (reversed.empty() ? "" : " | ") + whole.substr(from, end - from);
        end = bar == std::string::npos ? std::string::npos : bar;
    }
    for (int page : {1, 2, 3, 5}) {
        EXPECT_EQ(walk(page, true), whole) << "page " << page;
        EXPECT_EQ(walk(page, false), reversed) << "page " << page;
    }
}

TEST_F(PagingTest, TheFirstPageIsOneStatementOfOnePage) {
    ViewManager v(TST_CIUDADES);
    v.SetPageSize(5);
    v.SetOrder(TCIU_PORPAIS);
    ASSERT_EQ(v.Open(), 0);
    auto& log = db::thread_statement_log();
    // Counted after Open, so only statements sent by reading are measured.
    const std::size_t before = log.size();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(v.Next(), 0);
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back().sql,
              "SELECT TOP 5 ID_CIUDAD, ID_PAIS, NOMBRE, HABITANTES FROM TST_CIUDADES A "
              "ORDER BY ID_PAIS, NOMBRE, ID_CIUDAD");
    // The first page was 2, 8, 10, 16, 18, all "azul" but for case in country 1. The sixth read
    // goes on after (1, azul, 18) and needs a second statement.
    ASSERT_EQ(v.Next(), 0);
    ASSERT_EQ(log.size(), before + 2);
    // The next page goes on from the last row read, every value bound: one row value when the
    // order runs one way, the expanded comparison when it mixes directions.
    EXPECT_NE(log.back().sql.find(" WHERE (ID_PAIS, NOMBRE, ID_CIUDAD) > (?, ?, ?) ORDER BY"), std::string::npos)
        << log.back().sql;
    EXPECT_EQ(log.back().params.size(), 3u);

    v.SetOrder("+TCIU:ID_PAIS,-TCIU:HABITANTES");
    v.Reset();
    // Five reads use up the first page; the sixth makes the second page's statement the last in
    // the log.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(v.Next(), 0);
    // ID_CIUDAD is not in the order given; the view adds it to break ties, running down like
    // HABITANTES. After row 22 (country 1, 100 inhabitants) the innermost comparison admits row
    // 16, which has the same two values. The leading ID_PAIS >= ? excludes nothing that the
    // bracket would accept.
    EXPECT_NE(log.back().sql.find(" WHERE ID_PAIS >= ? AND (ID_PAIS > ? OR (ID_PAIS = ? AND (HABITANTES < ? OR "
                                  "(HABITANTES = ? AND ID_CIUDAD < ?))))"),
              std::string::npos)
        << log.back().sql;
}

}  // namespace
