/*
 * Runs the table managers against a test database: keyed reads and writes, ordered walks, free SQL
 * text, relations, and reads of several tables together. Values travel through record buffers such
 * as TPAI: a test puts key values in the buffer, calls the manager, and finds the row or its
 * absence in the same buffer. A manager must be open on the calling thread, otherwise its
 * operations answer 37. The Try forms answer runtime codes, where 0 is success, while the plain
 * forms answer a level and may pass the failure to the installed reporter. Tests written with
 * TEST_P run once for each of two databases.
 */
#include "outside/datos/file_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/fixture_tables.h"
#include "outside/datos/tests/fixture.h"
#include "outside/datos/tests/statement_listeners.h"

namespace {

using datos::kLevelBenign;
using datos::kLevelNotify;

// The tests rely on DatosFixture leaving TST_PAISES open exactly once and TST_CIUDADES closed: one
// more Open brings the count to 2, and a fetch on TST_CIUDADES answers 37.
class FileManagerTest : public DatosFixture {};

// The steps build on one another through the buffer: Update changes the row that Fetch brought in,
// and Delete removes the row that TryFetch found by name.
TEST_F(FileManagerTest, InsertFetchUpdateDeleteByKey) {
    add_pais(1, "Argentina");
    add_pais(2, "Uruguay");
    TPAI.clear();
    TPAI.ID_PAIS = 2;
    ASSERT_EQ(Access_TST_PAISES.Fetch(TPAI_PORID), kLevelBenign);
    EXPECT_EQ(TPAI.NOMBRE.text(), "Uruguay");

    TPAI.NOMBRE = "República Oriental";
    ASSERT_EQ(Access_TST_PAISES.Update(), kLevelBenign);
    // Emptying the buffer first means that the 2 checked below can come from nowhere but the row
    // found by name.
    TPAI.clear();
    TPAI.NOMBRE = "república oriental";   // the key ignores case
    ASSERT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORNOMBRE), 0);
    EXPECT_EQ(int(TPAI.ID_PAIS), 2);

    // The buffer still holds country 2 from the fetch, so that row goes and country 1 stays.
    ASSERT_EQ(Access_TST_PAISES.Delete(), kLevelBenign);
    EXPECT_EQ(rows("SELECT ID_PAIS, NOMBRE FROM TST_PAISES"), "1 Argentina");
}

// Runs one failing operation after another and checks the answered code, the thread's error code
// and its text. The failures must change no data: the single row is compared again at the end.
TEST_F(FileManagerTest, FailuresAnswerTheRuntimeCodes) {
    add_pais(1, "Argentina");
    // With the table gone, opening its manager has something to fail on; that case expects 2.
    db.connection().execute("DROP TABLE TST_MOVIMIENTOS");
    const struct {
        const char* what;
        // Each operation that needs a key sets it itself, because the buffer carries over from the
        // case before.
        std::function<int()> op;
        int code;
    } cases[] = {
        {"insert of a taken key", [] { TPAI.ID_PAIS = 1; TPAI.NOMBRE = "Otro"; return Access_TST_PAISES.TryInsert(); }, 40},
        {"fetch of a missing key", [] { TPAI.ID_PAIS = 9; return Access_TST_PAISES.TryFetch(TPAI_PORID); }, 35},
        {"update of a missing row", [] { TPAI.ID_PAIS = 9; return Access_TST_PAISES.TryUpdate(); }, 33},
        {"delete of a missing row", [] { TPAI.ID_PAIS = 9; return Access_TST_PAISES.TryDelete(); }, 33},
        {"fetch on a closed table", [] { TPAI.ID_PAIS = 1; return Access_TST_CIUDADES.TryFetch(TCIU_PORID); }, 37},
        {"close of a closed table", [] { return Access_TST_CIUDADES.Close(); }, 37},
        {"open of a missing table", [] { return Access_TST_MOVIMIENTOS.TryOpen(); }, 2},
        {"next without set", [] { return Access_TST_PAISES.TryNext(); }, 33},
        {"refused SQL text", [] { return Access_TST_PAISES.SetSQL("SELECT NADA FROM TST_PAISES"); }, 90},
    };
    // The error state is compared right after each operation, before the next one can replace it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.op(), c.code) << c.what;
        EXPECT_EQ(rt::error_code(), c.code) << c.what;
        EXPECT_EQ(rt::error_text(), rt::error_text_of(c.code)) << c.what;
    }
    // A failed open does not count as a use, so the manager still reports itself closed.
    EXPECT_FALSE(Access_TST_MOVIMIENTOS.opened());
    EXPECT_EQ(rows("SELECT ID_PAIS, NOMBRE FROM TST_PAISES"), "1 Argentina");

    // The driver's own words reach the file error.
    Access_TST_PAISES.SetSQL("SELECT NADA FROM TST_PAISES");
    // The refused text is sent again just above so that the last error belongs to it and not to an
    // earlier case.
    EXPECT_NE(Access_TST_PAISES.LastError().file_text.find("NADA"), std::string::npos)
        << Access_TST_PAISES.LastError().file_text;
    EXPECT_EQ(Access_TST_PAISES.GetError(), 90);
}

// An update the database refuses for another reason is no duplicate: the row holds its own key.
TEST_F(FileManagerTest, AnUpdateTheDatabaseRefusesIsNoDuplicate) {
    add_pais(2, "Uruguay");
    TPAI.clear();
    TPAI.ID_PAIS = 2;
    // The trigger aborts the update with its own text. The row exists and no other row holds the
    // new name, so neither a missing row nor a taken key can explain the failure.
    db.connection().execute("CREATE TRIGGER no_change BEFORE UPDATE ON TST_PAISES BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    TPAI.NOMBRE = "Paraguay";
    const int rc = Access_TST_PAISES.TryUpdate();
    EXPECT_NE(rc, rt::kDuplicateKey);
    EXPECT_NE(rc, 0);
    EXPECT_NE(Access_TST_PAISES.LastError().file_text.find("bloqueado"), std::string::npos);
}

// A miss must not leave old data beside the key: 5 stays in ID_PAIS, while "resto" is blanked. The
// plain Fetch answers the notify level where TryFetch would answer 35.
TEST_F(FileManagerTest, FetchNotFoundKeepsTheKeyAndClearsTheRest) {
    TPAI.ID_PAIS = 5;
    TPAI.NOMBRE = "resto";
    EXPECT_EQ(Access_TST_PAISES.Fetch(TPAI_PORID), kLevelNotify);
    EXPECT_EQ(int(TPAI.ID_PAIS), 5);
    EXPECT_TRUE(TPAI.NOMBRE.is_blank());
}

// The table is empty, so the fetches miss and the walk ends at once. The level the reporter
// returns becomes the answer of the reporting operation: Fetch gives kLevelFatal here, while Next
// gives kLevelNotify because the end of a walk never reaches the reporter.
TEST_F(FileManagerTest, ReportingOperationsGoThroughTheInstalledReporter) {
    std::vector<std::string> shown;
    datos::set_error_reporter([&](const datos::TableFault& f) {
        shown.push_back(f.operation + " " + f.table + " " + std::to_string(f.error.code) + " " + f.error.file_name);
        return datos::kLevelFatal;
    });
    TPAI.ID_PAIS = 3;
    EXPECT_EQ(Access_TST_PAISES.Fetch(TPAI_PORID), datos::kLevelFatal);
    EXPECT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORID), 35);   // the Try form shows nothing
    ASSERT_EQ(Access_TST_PAISES.Set(TPAI_PORID), 0);
    EXPECT_EQ(Access_TST_PAISES.Next(), kLevelNotify);        // the end is not shown either
    // The reporter holds a reference to the local vector, so it is taken out before that vector
    // goes away.
    datos::set_error_reporter(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Fetch TST_PAISES 35 TST_PAISES"});
    // An end that was not shown is still recorded: 33 from Next has replaced the 35 of the
    // fetches.
    EXPECT_EQ(rt::error_code(), 33);
}

// Codes 35 and 37 tell the two states apart: 35 means the table was open and the row missing, 37
// that the table was closed. The count goes from 1 to 2 with Open, and UseFile does not raise it,
// so two Close calls are enough to shut the table. UseFile on a closed table answers the notify
// level.
TEST_F(FileManagerTest, UseCountKeepsTheTableOpenUntilTheLastClose) {
    ASSERT_EQ(Access_TST_PAISES.Open(), kLevelBenign);   // second open
    EXPECT_EQ(Access_TST_PAISES.use_count(), 2);
    EXPECT_EQ(Access_TST_PAISES.UseFile(2), kLevelBenign);
    EXPECT_EQ(Access_TST_PAISES.use_kind(), 2);
    EXPECT_EQ(Access_TST_PAISES.Close(), 0);
    TPAI.ID_PAIS = 1;
    EXPECT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORID), 35);   // still open
    EXPECT_EQ(Access_TST_PAISES.Close(), 0);
    EXPECT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORID), 37);
    EXPECT_EQ(Access_TST_PAISES.UseFile(2), kLevelNotify);
}

// Walks from wherever the caller's Set placed the read and lists the named fields of each row. The
// fields are passed as pointers because each step refills the same buffer, and their values are
// taken after the step. Set must come first: without it TryNext answers 33.
std::string read_all(datos::FileManager& fm, std::initializer_list<const datos::Field*> fields, bool forward = true) {
    return read_rows([&] { return forward ? fm.TryNext() : fm.TryPrevious(); }, fields);
}

class OrderedReads : public DatosFixture {
protected:
    // The base class prepares the database first, then the city table is opened and filled. Cities
    // 2, 4 and 6 tie on name within country 1, and cities 2 and 4 tie on population, so their
    // order rests on the rest of the key or, on one database, on case. With pages of two rows, a
    // tie of three cannot fit in one page.
    void SetUp() override {
        DatosFixture::SetUp();
        ASSERT_EQ(Access_TST_CIUDADES.Open(), kLevelBenign);
        // Names that the key's collation holds equal ("Azul", "AZUL") and equal populations.
        add_ciudad(1, 2, "Salto", 100);
        add_ciudad(2, 1, "azul", 500);
        add_ciudad(3, 1, "Bahía", 900);
        add_ciudad(4, 1, "AZUL", 500);
        add_ciudad(5, 2, "Colonia", 300);
        add_ciudad(6, 1, "Azul", 700);
        Access_TST_CIUDADES.SetPageSize(2);   // every read crosses pages
    }
};

// The same reads on the embedded database and on a Firebird server, whose case-insensitive order
// puts case last while its comparisons ignore it (names equal but for case list lower case first,
// then by the rest of the key): a page that goes on from "azul" skips no "Azul".
using OrderedReadsOn = OnBackends<OrderedReads>;

// The parameter picks the database: false is the embedded one, true the Firebird server whose tie
// order is described above.
INSTANTIATE_TEST_SUITE_P(Backends, OrderedReadsOn, testing::Bool(), backend_name);

// Page sizes 1, 2 and 3 cut the run of equal names at different places, so a wrong restart after a
// page would skip or repeat a row. The embedded database breaks the tie by city number (2, 4, 6)
// and the server by case first (2, 6, 4). Reading backward must give the exact reverse.
TEST_P(OrderedReadsOn, NextFollowsTheKeyWithoutCaseAcrossPages) {
    for (int page : {1, 2, 3}) {
        Access_TST_CIUDADES.SetPageSize(page);
        TCIU.clear();
        ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORPAIS), 0);
        EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_PAIS, &TCIU.NOMBRE, &TCIU.ID_CIUDAD}),
                  GetParam() ? "1 azul 2 | 1 Azul 6 | 1 AZUL 4 | 1 Bahía 3 | 2 Colonia 5 | 2 Salto 1"
                             : "1 azul 2 | 1 AZUL 4 | 1 Azul 6 | 1 Bahía 3 | 2 Colonia 5 | 2 Salto 1")
            << "page " << page;
        // Set starts at the key values in the buffer, so the buffer is emptied again after the
        // forward walk. With no key values, a backward walk begins at the last row, city 1.
        TCIU.clear();
        ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORPAIS), 0);
        EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_CIUDAD}, false),
                  GetParam() ? "1 | 5 | 3 | 4 | 6 | 2" : "1 | 5 | 3 | 6 | 4 | 2")
            << "page " << page;
    }
}

TEST_P(OrderedReadsOn, SetStartsAtTheKeyValuesInTheBuffer) {
    TCIU.clear();
    TCIU.ID_PAIS = 1;
    // No city is named "b", so the walk starts at the next name in key order: "Bahía" (3), then
    // goes on into country 2 with "Colonia" (5) and "Salto" (1). The country is where the walk
    // starts, not a limit on it.
    TCIU.NOMBRE = "b";
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORPAIS), 0);
    EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_CIUDAD}), "3 | 5 | 1");

    // Whatever its case, a name starts at every row holding it.
    for (const char* name : {"azul", "AZUL", "Azul"}) {
        TCIU.clear();
        TCIU.ID_PAIS = 1;
        TCIU.NOMBRE = name;
        ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORPAIS), 0);
        EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_CIUDAD}), GetParam() ? "2 | 6 | 4 | 3 | 5 | 1" : "2 | 4 | 6 | 3 | 5 | 1")
            << name;
    }

    // The city number is left blank, and still both cities with 500 are read: the blank part of
    // the key cuts off no row of the tie.
    TCIU.clear();
    TCIU.HABITANTES = 500;   // descending: at or after 500 means 500 and fewer
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORHABITANTES), 0);
    EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.HABITANTES, &TCIU.ID_CIUDAD}), "500 4 | 500 2 | 300 5 | 100 1");
}

// Country 3 gets two names equal but for case. The server would list "azul" (8) ahead of "AZUL"
// (7), yet the fetch must settle on the lower city number on both databases, whichever spelling is
// asked for.
TEST_P(OrderedReadsOn, FetchByAKeyOfEqualNamesFindsTheFirstByTheRestOfTheKey) {
    add_ciudad(7, 3, "AZUL", 10);
    add_ciudad(8, 3, "azul", 20);
    for (const char* name : {"azul", "Azul"}) {
        TCIU.clear();
        TCIU.ID_PAIS = 3;
        TCIU.NOMBRE = name;
        ASSERT_EQ(Access_TST_CIUDADES.TryFetch(TCIU_PORPAIS), 0) << name;
        EXPECT_EQ(int(TCIU.ID_CIUDAD), 7) << name;
    }
}

// By population the order is 900, 700, 500, 500, 300, 100. Cities 4 and 2 share 500, and the
// higher number comes first because the second part of the key descends as well.
TEST_F(OrderedReads, DescendingKeyReadsBothWays) {
    TCIU.clear();
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORHABITANTES), 0);
    // Equal populations follow the key's direction too.
    EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_CIUDAD}), "3 | 6 | 4 | 2 | 5 | 1");
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORHABITANTES), 0);
    EXPECT_EQ(read_all(Access_TST_CIUDADES, {&TCIU.ID_CIUDAD}, false), "1 | 5 | 2 | 4 | 6 | 3");

    // Turning back goes on from the last row read.
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORHABITANTES), 0);
    // Four steps read 3, 6, 4 and 2, which uses up two whole pages. Stepping back must then give
    // 4, the row before 2, and stepping forward again must return to 2 without a gap or a repeat.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Access_TST_CIUDADES.TryNext(), 0);
    EXPECT_EQ(int(TCIU.ID_CIUDAD), 2);
    ASSERT_EQ(Access_TST_CIUDADES.TryPrevious(), 0);
    EXPECT_EQ(int(TCIU.ID_CIUDAD), 4);
    ASSERT_EQ(Access_TST_CIUDADES.TryNext(), 0);
    EXPECT_EQ(int(TCIU.ID_CIUDAD), 2);
}

// Counts statements in this thread's log. The size is taken after Set, so the increase belongs to
// the steps alone: two rows come from one statement of page size 2, and the third row needs a
// second statement.
TEST_F(OrderedReads, ReadsFetchAPageAtATime) {
    auto& log = db::thread_statement_log();
    TCIU.clear();
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORID), 0);
    const std::size_t before = log.size();
    ASSERT_EQ(Access_TST_CIUDADES.TryNext(), 0);
    ASSERT_EQ(Access_TST_CIUDADES.TryNext(), 0);
    EXPECT_EQ(log.size(), before + 1);
    EXPECT_NE(log.back().sql.find("TOP 2"), std::string::npos) << log.back().sql;
    ASSERT_EQ(Access_TST_CIUDADES.TryNext(), 0);
    EXPECT_EQ(log.size(), before + 2);
}

// A walk that goes on doubles its batches, so a long one costs few statements; the first two cost a page.
TEST_F(OrderedReads, ALongWalkReadsGrowingBatches) {
    // Forty more cities, numbered 7 to 46, join the six of the fixture, which makes the 46 rows
    // counted below.
    for (int id = 7; id <= 46; ++id) add_ciudad(id, 3, "Pueblo", id);
    auto& log = db::thread_statement_log();
    TCIU.clear();
    ASSERT_EQ(Access_TST_CIUDADES.Set(TCIU_PORID), 0);
    const std::size_t before = log.size();
    int rows = 0;
    while (Access_TST_CIUDADES.TryNext() == 0) ++rows;
    EXPECT_EQ(rows, 46);
    std::vector<std::string> tops;
    // The positions continue from the size noted before the walk, but start no lower than the
    // first one the log gives.
    for (std::size_t i = std::max(before, log.first()); i < log.size(); ++i) {
        const std::string& sql = log[i].sql;
        // "SELECT TOP " is 11 characters long, so the search from position 11 finds the space
        // after the number, and "SELECT TOP 16 ..." is cut to "SELECT TOP 16".
        tops.push_back(sql.substr(0, sql.find(' ', 11)));
    }
    // 2 + 2 + 4 + 8 + 16 rows, then 14 of 32: the short batch is the end, nothing more is asked.
    EXPECT_EQ(tops, (std::vector<std::string>{"SELECT TOP 2", "SELECT TOP 2", "SELECT TOP 4", "SELECT TOP 8",
                                              "SELECT TOP 16", "SELECT TOP 32"}));
}

// FECHA_D and FECHA_T are two fields of the buffer but share the column FECHA: the insert joins
// them into "2024-05-01 10:20:30" and the fetch splits them again. VENCE and HORA are never set
// and must be stored as nulls.
TEST_F(FileManagerTest, DateTimeAndItsPartsRoundTripAsOneColumn) {
    ASSERT_EQ(Access_TST_MOVIMIENTOS.Open(), kLevelBenign);
    TMOV.clear();
    TMOV.ID = 1;
    TMOV.FECHA_D = rt::date_of(2024, 5, 1);
    TMOV.FECHA_T = rt::time_of(10, 20, 30);
    TMOV.IMPORTE = *rt::Decimal::parse("1234.56");
    TMOV.NOTA = "primera";
    TMOV.TASA = 0.5;
    // 255 and -7 check that the sign survives both ways: FLAG must not come back negative, and
    // NIVEL must.
    TMOV.FLAG = 255;
    TMOV.NIVEL = -7;
    ASSERT_EQ(Access_TST_MOVIMIENTOS.TryInsert(), 0) << rt::error_state().file_text;
    EXPECT_EQ(rows("SELECT FECHA, IMPORTE, NOTA, VENCE IS NULL, HORA IS NULL FROM TST_MOVIMIENTOS"),
              "2024-05-01 10:20:30 1234.56 primera 1 1");

    // The buffer is emptied so that the values checked below come from the stored row and not from
    // the assignments above.
    TMOV.clear();
    TMOV.ID = 1;
    ASSERT_EQ(Access_TST_MOVIMIENTOS.TryFetch(TMOV_PORID), 0);
    EXPECT_EQ(rt::Date(TMOV.FECHA_D), rt::date_of(2024, 5, 1));
    EXPECT_EQ(TMOV.FECHA_T.text(), "10:20:30");
    EXPECT_EQ(TMOV.IMPORTE.value().to_string(), "1234.56");
    EXPECT_EQ(int(TMOV.FLAG), 255);
    EXPECT_EQ(int(TMOV.NIVEL), -7);
    EXPECT_EQ(double(TMOV.TASA), 0.5);
    // A null date comes back as 0.
    EXPECT_EQ(rt::Date(TMOV.VENCE), 0);
}

// The columns of the SQL text go into the buffer in the order they are selected, and the single
// FECHA column fills both the date and the time part. Fields whose column is not selected are left
// alone.
TEST_F(FileManagerTest, SqlTextFillsTheStoredFieldsInOrder) {
    ASSERT_EQ(Access_TST_MOVIMIENTOS.Open(), kLevelBenign);
    db.connection().execute(
        "INSERT INTO TST_MOVIMIENTOS (ID, FECHA, IMPORTE, NOTA, FLAG) VALUES "
        "(1, '2024-01-01 08:00:00', 10, 'uno', 1), (2, '2024-02-02 09:30:00', 20.5, 'dos', 1), "
        "(3, '2024-03-03 10:00:00', 30, 'tres', 0)");
    TMOV.clear();
    TMOV.NIVEL = 42;   // not selected: keeps its value
    // The parameter 1 leaves out row 3, whose FLAG is 0, and the descending order gives row 2,
    // then row 1, then 33 for the end.
    ASSERT_EQ(Access_TST_MOVIMIENTOS.SetSQL("SELECT ID, FECHA, IMPORTE, NOTA FROM TST_MOVIMIENTOS WHERE FLAG = ? "
                                            "ORDER BY ID DESC",
                                            {std::int64_t{1}}),
              0);
    ASSERT_EQ(Access_TST_MOVIMIENTOS.TryNext(), 0);
    EXPECT_EQ(int(TMOV.ID), 2);
    EXPECT_EQ(TMOV.FECHA_T.text(), "09:30:00");
    // The text 20.5 is read into a field with two decimals, so it prints as "20.50".
    EXPECT_EQ(TMOV.IMPORTE.value().to_string(), "20.50");
    EXPECT_EQ(std::string_view(TMOV.NOTA), "dos");
    EXPECT_EQ(int(TMOV.NIVEL), 42);
    ASSERT_EQ(Access_TST_MOVIMIENTOS.TryNext(), 0);
    EXPECT_EQ(int(TMOV.ID), 1);
    EXPECT_EQ(Access_TST_MOVIMIENTOS.TryNext(), 33);

    // A query that finds no rows is no failure of SetSQL, which answers 0; the first TryNext
    // reports the end with 33. The new text also replaces the finished read before it.
    ASSERT_EQ(Access_TST_MOVIMIENTOS.SetSQL("SELECT ID FROM TST_MOVIMIENTOS WHERE ID > 99"), 0);
    EXPECT_EQ(Access_TST_MOVIMIENTOS.TryNext(), 33);
}

// The alias has its own manager, buffer and use count over the same table. Fetching through it
// must leave TPAI blank, and a row inserted through one is found through the other.
TEST_F(FileManagerTest, AliasReadsTheSameRowsIntoItsOwnBuffer) {
    add_pais(1, "Argentina");
    ASSERT_EQ(Access_TST_PAISES2.Open(), kLevelBenign);
    TPAI.clear();
    TPAI2.ID_PAIS = 1;
    ASSERT_EQ(Access_TST_PAISES2.TryFetch(TPAI2_PORID), 0);
    EXPECT_EQ(TPAI2.NOMBRE.text(), "Argentina");
    EXPECT_TRUE(TPAI.is_blank());
    EXPECT_EQ(Access_TST_PAISES.use_count(), 1);   // the original's manager is another

    TPAI2.ID_PAIS = 2;
    TPAI2.NOMBRE = "Chile";
    ASSERT_EQ(Access_TST_PAISES2.TryInsert(), 0);
    TPAI.ID_PAIS = 2;
    ASSERT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORID), 0);
    EXPECT_EQ(TPAI.NOMBRE.text(), "Chile");
    Access_TST_PAISES2.Close();
}

// The names Access_TST_PAISES and TPAI stand for a different manager and buffer on each thread.
// The main thread keeps "Argentina" in its buffer while the other one fetches "Uruguay".
TEST_F(FileManagerTest, ThreadsHaveTheirOwnManagersAndBuffers) {
    add_pais(1, "Argentina");
    add_pais(2, "Uruguay");
    TPAI.ID_PAIS = 1;
    ASSERT_EQ(Access_TST_PAISES.TryFetch(TPAI_PORID), 0);

    std::string other_name;
    // The counters start at -1, which matches neither expected value, so a thread that never set
    // them would fail the checks.
    int other_use_count = -1, fetch_closed = -1;
    std::thread t([&] {
        fetch_closed = Access_TST_PAISES.TryFetch(TPAI_PORID);   // not opened on this thread
        Access_TST_PAISES.Open();
        other_use_count = Access_TST_PAISES.use_count();
        TPAI.ID_PAIS = 2;
        Access_TST_PAISES.TryFetch(TPAI_PORID);
        other_name = TPAI.NOMBRE.text();
        // The thread ends with its manager open and an answer half read.
        Access_TST_PAISES.SetSQL("SELECT ID_PAIS, NOMBRE FROM TST_PAISES");
        Access_TST_PAISES.TryNext();
    });
    // The thread writes to these locals by reference, so they are read after the join and not
    // before.
    t.join();
    EXPECT_EQ(fetch_closed, 37);
    EXPECT_EQ(other_use_count, 1);
    EXPECT_EQ(other_name, "Uruguay");
    EXPECT_EQ(TPAI.NOMBRE.text(), "Argentina");
    EXPECT_EQ(Access_TST_PAISES.use_count(), 1);
}

TEST_F(FileManagerTest, RelationManagerOpensRelatedTablesAndFetchesTheParent) {
    add_pais(7, "Paraguay");
    // The fixture's open is undone first, so that finding the country table open below proves that
    // the relation manager opened it.
    Access_TST_PAISES.Close();
    ASSERT_EQ(Relate_TST_CIUDADES.Open(), 0);
    EXPECT_TRUE(Access_TST_CIUDADES.opened());
    EXPECT_TRUE(Access_TST_PAISES.opened());

    // The parent's key comes from the child's buffer: ID_PAIS in TCIU chooses the country that is
    // read into TPAI.
    TCIU.ID_PAIS = 7;
    TPAI.clear();
    ASSERT_EQ(Relate_TST_CIUDADES.FetchParent(TST_PAISES), 0);
    EXPECT_EQ(TPAI.NOMBRE.text(), "Paraguay");
    TCIU.ID_PAIS = 8;
    EXPECT_EQ(Relate_TST_CIUDADES.FetchParents(), 35);
    // A missing parent leaves the whole buffer blank, where a plain fetch would have kept the key.
    EXPECT_TRUE(TPAI.is_blank());

    // The relation also serves the alias: the same child key 7 now fills TPAI2, once the alias has
    // been opened.
    ASSERT_EQ(Access_TST_PAISES2.Open(), kLevelBenign);
    TCIU.ID_PAIS = 7;
    ASSERT_EQ(Relate_TST_CIUDADES.FetchParent(TST_PAISES2), 0);
    EXPECT_EQ(TPAI2.NOMBRE.text(), "Paraguay");
    Access_TST_PAISES2.Close();

    // One Close shuts both tables that the relation manager opened, and a second Close answers 37
    // as a closed table does.
    ASSERT_EQ(Relate_TST_CIUDADES.Close(), 0);
    EXPECT_FALSE(Access_TST_CIUDADES.opened());
    EXPECT_FALSE(Access_TST_PAISES.opened());
    EXPECT_EQ(Relate_TST_CIUDADES.Close(), 37);
    Access_TST_PAISES.Open();   // as the fixture left it
}

// Rows of several tables read together leave each buffer and answer each code as reading them
// one by one would, on both databases: found, not found (only the key kept), a text key matched
// without case, every kind of field. A key that cannot be joined (not unique, a second key of the
// same table, a closed table) and every key of a statement that fails are read alone.
class FetchTogether : public DatosFixture {
protected:
    // The base class comes first because it prepares the database and opens the country table. One
    // row goes into each table, so a case chooses between a hit and a miss just by its key value.
    void SetUp() override {
        DatosFixture::SetUp();
        for (datos::FileManager* fm : {&Access_TST_CIUDADES, &Access_TST_CODIGOS, &Access_TST_MOVIMIENTOS})
            ASSERT_EQ(fm->Open(), kLevelBenign);
        add_pais(1, "Argentina");
        add_ciudad(2, 1, "Azul", 500);
        db.connection().execute("INSERT INTO TST_CODIGOS (CODIGO, NRO) VALUES ('ABC', 7)");
        db.connection().execute("INSERT INTO TST_MOVIMIENTOS (ID, FECHA, IMPORTE, NOTA, FLAG, NIVEL, TASA, VENCE, HORA) VALUES "
                                "(1, '2024-05-01 10:20:30', 1234.56, 'primera', 255, -7, 0.5, '2024-06-30', '08:15:00')");
    }
    void TearDown() override {
        // One of the tests closes a table itself, so each one is asked whether it is still open
        // before it is closed. This happens ahead of the base class's own teardown.
        for (datos::FileManager* fm : {&Access_TST_CIUDADES, &Access_TST_CODIGOS, &Access_TST_MOVIMIENTOS})
            if (fm->opened()) fm->Close();
        DatosFixture::TearDown();
    }
};
using FetchTogetherOn = OnBackends<FetchTogether>;
INSTANTIATE_TEST_SUITE_P(Backends, FetchTogetherOn, testing::Bool(), backend_name);

// Each case runs twice from the same buffers: first one fetch per key, whose codes and buffers
// become the expected result, then the joined read. The number of statements shows that the keys
// really were joined.
TEST_P(FetchTogetherOn, LeavesEachBufferAsFetchingOneByOne) {
    // What each buffer holds before the read: its key values and a stale field.
    const auto prime = [](int pais, int ciudad, const char* codigo, int mov) {
        TPAI.clear(), TCIU.clear(), TCOD.clear(), TMOV.clear(), TPAI2.clear();
        TPAI.ID_PAIS = pais, TPAI.NOMBRE = "viejo";
        TPAI2.ID_PAIS = pais;
        // Country 1 and "Azul" are filled in for the case that reads cities by TCIU_PORPAIS, and 9
        // is a stale population that either read has to replace or blank.
        TCIU.ID_CIUDAD = ciudad, TCIU.ID_PAIS = 1, TCIU.NOMBRE = "Azul", TCIU.HABITANTES = 9;
        TCOD.CODIGO = codigo, TCOD.NRO = 99;
        TMOV.ID = mov, TMOV.NOTA = "vieja";
    };
    // Writes out every field of all five records, not just those a case asks for, so a read that
    // touched another table's buffer would show as well.
    const auto buffers = [] {
        std::string out;
        for (const datos::Record* r : {static_cast<const datos::Record*>(&TPAI), static_cast<const datos::Record*>(&TCIU),
                                       static_cast<const datos::Record*>(&TCOD), static_cast<const datos::Record*>(&TMOV),
                                       static_cast<const datos::Record*>(&TPAI2)}) {
            for (const datos::Field* f : r->fields()) out += f->get().text() + " ";
            out += "| ";
        }
        return out;
    };
    const struct {
        const char* what;
        int pais, ciudad;
        const char* codigo;
        int mov;
        std::vector<const datos::Key*> keys;
        // Statements expected from the joined read: one for all keys that can be joined, plus one
        // for each key read alone. With a second key of TST_PAISES, the first key and the code
        // share one statement and the name takes another, which makes 2.
        int statements;
    } cases[] = {
        {"all found", 1, 2, "abc", 1, {&TPAI_PORID, &TCIU_PORID, &TCOD_PORID, &TMOV_PORID}, 1},
        {"none found", 9, 8, "zz", 7, {&TPAI_PORID, &TCIU_PORID, &TCOD_PORID, &TMOV_PORID}, 1},
        {"some found", 9, 2, "ABC", 7, {&TPAI_PORID, &TCIU_PORID, &TCOD_PORID, &TMOV_PORID}, 1},
        {"an alias beside its table", 1, 2, "abc", 1, {&TPAI_PORID, &TPAI2_PORID}, 1},
        {"a key that is not unique", 1, 2, "abc", 1, {&TPAI_PORID, &TCIU_PORPAIS, &TCOD_PORID}, 2},
        {"a second key of one table", 1, 2, "abc", 1, {&TPAI_PORID, &TCOD_PORID, &TPAI_PORNOMBRE}, 2},
        {"one key", 1, 2, "abc", 1, {&TMOV_PORID}, 1},
    };
    ASSERT_EQ(Access_TST_PAISES2.Open(), kLevelBenign);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prime(c.pais, c.ciudad, c.codigo, c.mov);
        std::vector<int> alone;
        // Order matters in the case with two country keys: the fetch by number replaces "viejo"
        // with "Argentina", and only then can the fetch by name find the row. The joined read has
        // to follow the same order to give the same codes.
        for (const datos::Key* k : c.keys) alone.push_back(k->table().access().TryFetch(*k));
        const std::string expected = buffers();
        prime(c.pais, c.ciudad, c.codigo, c.mov);
        // Counting starts here, after the single fetches, so that their statements are left out.
        CountedStatements sent;
        EXPECT_EQ(datos::FileManager::TryFetchTogether(c.keys), alone);
        EXPECT_EQ(buffers(), expected);
        EXPECT_EQ(sent.count(), c.statements);
    }
    Access_TST_PAISES2.Close();
}

TEST_P(FetchTogetherOn, AKeyOfAClosedTableAndEveryKeyOfAFailingStatementAreReadAlone) {
    Access_TST_CODIGOS.Close();
    TPAI.ID_PAIS = 1, TCIU.ID_CIUDAD = 2, TCOD.CODIGO = "ABC";
    // The codes come back in the order of the keys: the closed table gives 37 in its own place,
    // and the other two are still read.
    EXPECT_EQ(datos::FileManager::TryFetchTogether({&TPAI_PORID, &TCIU_PORID, &TCOD_PORID}), (std::vector<int>{0, 0, 37}));
    EXPECT_EQ(TPAI.NOMBRE.text(), "Argentina");
    EXPECT_EQ(int(TCIU.HABITANTES), 500);

    TPAI.clear(), TCIU.clear(), TMOV.clear();
    TPAI.ID_PAIS = 1, TCIU.ID_CIUDAD = 2, TMOV.ID = 1;
    // The joined statement is refused because it contains " LEFT JOIN ". The three keys are then
    // read by three statements of one row each, and the caller sees the same codes and buffers as
    // if nothing had failed.
    FailingStatements refused(" LEFT JOIN ");
    CountedStatements alone("SELECT TOP 1 ");
    EXPECT_EQ(datos::FileManager::TryFetchTogether({&TPAI_PORID, &TCIU_PORID, &TMOV_PORID}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(alone.count(), 3);
    EXPECT_EQ(TPAI.NOMBRE.text(), "Argentina");
    EXPECT_EQ(int(TCIU.HABITANTES), 500);
    EXPECT_EQ(std::string_view(TMOV.NOTA), "primera");
}

// Rows read ahead by the keys a statement answers (a key may repeat) are the rows its
// IN (SELECT …) chooses, each once; a statement that fails keeps nothing.
TEST_P(FetchTogetherOn, ReadAheadByTheKeysAStatementAnswers) {
    add_pais(2, "Uruguay");
    add_pais(3, "Chile");
    add_ciudad(3, 2, "Salto", 100);
    add_ciudad(4, 2, "Colonia", 300);
    const std::string keys = "SELECT ID_PAIS FROM TST_CIUDADES WHERE HABITANTES < ?";
    // Lists number and name of each row held, in the order they are held, so the order is compared
    // too.
    const auto listed = [](const datos::ReadAhead& ahead) {
        std::string out;
        ahead.each([&](const std::vector<db::Cell>& row) { out += row.at(0).text() + " " + row.at(1).text() + " | "; });
        return out;
    };
    // Under 50 no city qualifies. Under 400 cities 3 and 4 do, both of country 2, so the key
    // repeats. Under 1000 city 2 adds country 1. Chile has no city and is never chosen.
    for (const std::int64_t under : {std::int64_t{50}, std::int64_t{400}, std::int64_t{1000}}) {
        SCOPED_TRACE(under);
        datos::ReadAhead joined(TST_PAISES), chosen(TST_PAISES);
        ASSERT_TRUE(joined.read_keys(keys, {under}));
        ASSERT_TRUE(chosen.read("ID_PAIS IN (" + keys + ")", {under}));
        EXPECT_EQ(listed(joined), listed(chosen));
    }
    datos::ReadAhead ahead(TST_PAISES);
    ASSERT_TRUE(ahead.read_keys(keys, {std::int64_t{400}}));
    EXPECT_EQ(listed(ahead), "2 Uruguay | ");
    TPAI.clear();
    TPAI.ID_PAIS = 2;
    // The fetch takes its key from the buffer, as a manager's fetch does, and fills the rest of
    // the record from the rows held.
    ASSERT_TRUE(ahead.fetch());
    EXPECT_EQ(TPAI.NOMBRE.text(), "Uruguay");
    // The failed read also drops what the earlier one had kept: Uruguay is gone and the object
    // counts as not read.
    EXPECT_FALSE(ahead.read_keys("SELECT NADA FROM TST_CIUDADES"));
    EXPECT_FALSE(ahead.was_read());
    EXPECT_EQ(listed(ahead), "");
}

// Rows read ahead by codes given: each once, in one statement; none asked is read with no
// statement; a statement that fails keeps nothing.
TEST_P(FetchTogetherOn, ReadAheadByCodesGiven) {
    add_pais(3, "Chile");
    datos::ReadAhead ahead(TST_PAISES);
    {
        CountedStatements sent;
        // Code 3 is given twice and code 9 has no row, so two rows are kept, and keys() lists them
        // as "1" and "3" whatever order was asked.
        ASSERT_TRUE(ahead.read_codes({"3", "1", "9", "3"}));
        EXPECT_EQ(sent.count(), 1);
    }
    EXPECT_EQ(ahead.keys(), (std::vector<std::string>{"1", "3"}));
    TPAI.clear();
    TPAI.ID_PAIS = 3;
    ASSERT_TRUE(ahead.fetch());
    EXPECT_EQ(TPAI.NOMBRE.text(), "Chile");
    {
        CountedStatements sent;
        // An empty list is a read that succeeded with no rows: the rows held before are dropped,
        // but was_read() stays true, unlike after a failure.
        ASSERT_TRUE(ahead.read_codes({}));
        EXPECT_EQ(sent.count(), 0);
    }
    EXPECT_TRUE(ahead.was_read());
    EXPECT_TRUE(ahead.keys().empty());
    // Statements that name TST_PAISES are refused from here on, so the next read fails and
    // was_read() turns false.
    FailingStatements refused("TST_PAISES");
    EXPECT_FALSE(ahead.read_codes({"1"}));
    EXPECT_FALSE(ahead.was_read());
}

}  // namespace
