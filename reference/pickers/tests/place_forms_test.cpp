/*
 * Drives the locality and province forms through scripts and checks what they show, answer and
 * store. A test seeds rows, puts a record in the global buffer when the request works on an
 * existing one, runs the form and reads the table back with plain SQL, so the check does not rest
 * on the form's own table access. Statement listeners bring about or observe what a script cannot:
 * a refused statement, an insert from another workstation, the number of reads. GlobalResponse
 * holds the answer of the latest run, so it has to be checked before the next run.
 */
#include "reference/pickers/place_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "outside/datos/tables/reference.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "testing/keyed_reads.h"

namespace {

using namespace pickers_test;

// Two countries whose provinces share the code "06", and a few localities.
class PlaceForms : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("TAB_PAISES", {"ID_PAIS", "DESCRIPCION"}, {{"ARG", "Argentina"}, {"URY", "Uruguay"}});
        insert("Tab_Provincias", {"ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
               {{"ARG", "06", "Buenos Aires"}, {"ARG", "14", "Córdoba"}, {"URY", "06", "Florida"}, {"URY", "01", "Montevideo"}});
        // Only B and X exist here, so any other code typed in the province form counts as unknown.
        insert("AR_ARBA_COT_TAB_PROVINCIAS", {"ID_AR_ARBA_COT_TPROV", "DESCRIPCION"}, {{"B", "BUENOS AIRES"}, {"X", "CORDOBA"}});
    }
    void TearDown() override {
        // A test that leaves early through an ASSERT may still have its listener on. It goes
        // first, so that nothing in the base tear-down can meet the injected failure.
        if (failing_) db::remove_statement_listener(failing_);
        PickersTest::TearDown();
    }

    // The locality into its buffer, as a caller hands it to the form.
    static bool fetch_locality(int id) {
        // The fetch looks for the id held in the shared buffer, so the key field has to be filled
        // before it.
        LOC.ID_LOCALIDAD = id;
        const bool opened = Access_TAB_LOCALIDADES.Open() == 0;
        const bool found = opened && Access_TAB_LOCALIDADES.TryFetch(LOC_PORID) == 0;
        // Closed only when the open succeeded. A failed open and a missing row both come back as
        // false.
        if (opened) Access_TAB_LOCALIDADES.Close();
        return found;
    }
    void localities(const std::vector<std::vector<std::string>>& rows) {
        insert("Tab_Localidades", {"ID_LOCALIDAD", "ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"}, rows);
    }
    // Rows of the table, "id country province name|…" in id order.
    std::string stored_localities() {
        // An empty table gives an empty text, which the tests compare with to show that nothing
        // was written.
        std::string out;
        auto rows = db.connection().query(
            "SELECT ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION FROM Tab_Localidades ORDER BY ID_LOCALIDAD");
        while (rows->next()) {
            const db::Row r = rows->row();
            out += (out.empty() ? "" : "|") + r[0].text() + " " + r[1].text() + " " + r[2].text() + " " + r[3].text();
        }
        return out;
    }
    std::string stored_provinces() {
        std::string out;
        auto rows = db.connection().query("SELECT ID_PAIS, ID_PROVINCIA, DESCRIPCION FROM Tab_Provincias ORDER BY ID_PAIS, ID_PROVINCIA");
        while (rows->next()) {
            const db::Row r = rows->row();
            out += (out.empty() ? "" : "|") + r[0].text() + " " + r[1].text() + " " + r[2].text();
        }
        return out;
    }
    // Every statement that holds the text fails from now on, as a database would refuse it.
    void fail_statements_with(std::string text) {
        // The listener outlives this call, so it holds its own copy of the text. The match is by
        // exact spelling and case: "MAX(Id_Localidad)" would not catch the same words in capitals.
        failing_ = db::add_statement_listener([text](const db::LoggedStatement& s) {
            if (s.sql.find(text) != std::string::npos) throw db::Error("injected failure of " + text);
        });
    }
    void stop_failing() {
        db::remove_statement_listener(failing_);
        // Zero stands for no listener, so the tear-down does not remove this one a second time.
        failing_ = 0;
    }
    // Snapshots are counted from 0 in the order the script took them.
    static std::string shown(const Outcome& r, std::string_view label, std::size_t snapshot = 0) {
        return control(of_kind(r.events, "snapshot").at(snapshot), label)["text"].get<std::string>();
    }
    static const char* const kNewLocality;

    // Id of the one listener that the tear-down looks after, 0 for none. There is room for a
    // single id, so a test calls stop_failing before it injects another failure.
    int failing_ = 0;
};

// A locality typed in full: a country and a province that exist, a name; then "Aceptar".
const char* const PlaceForms::kNewLocality =
    "type ?LOC:ID_PAIS \"ARG\"\ntype ?LOC:ID_PROVINCIA \"14\"\ntype ?LOC:DESCRIPCION \"Villa María\"\n";

// An empty table counts as highest id 0 and proposes 1. With ids 3 and 41 the proposal is 41 + 1 =
// 42, and the free ids between them are not used. The field shows five digits with leading zeros.
TEST_F(PlaceForms, ANewLocalityIsProposedTheHighestIdPlusOneWhateverTheGaps) {
    const struct {
        std::vector<std::vector<std::string>> rows;
        const char* proposed;
    } cases[] = {
        {{}, "00001"},
        {{{"3", "ARG", "06", "Tandil"}, {"41", "ARG", "06", "Azul"}}, "00042"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        execute("DELETE FROM Tab_Localidades");
        localities(c.rows);
        Outcome r = run(Tab_Localidades_Ficha, InsertRecord, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(shown(r, "?LOC:ID_LOCALIDAD"), c.proposed);
        EXPECT_EQ(of_kind(r.events, "snapshot").at(0)["status"]["2"], "Agregando un Registro");
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
    // The highest row deleted: its id is proposed again.
    execute("DELETE FROM Tab_Localidades WHERE ID_LOCALIDAD = 41");
    // Only id 3 is left from the last case, so the proposal is 3 + 1.
    EXPECT_EQ(shown(run(Tab_Localidades_Ficha, InsertRecord, "snapshot\npress ?Cancelar"), "?LOC:ID_LOCALIDAD"), "00004");
}

// The id shown at the opening is only a proposal: the form reads the highest id again as it saves,
// and that second reading decides.
TEST_F(PlaceForms, AnAddSavesTheLocalityUnderTheIdReadWhenItIsWritten) {
    localities({{"7", "URY", "01", "Montevideo"}});
    // Another workstation adds locality 8 while the form is open, just before "Aceptar" saves
    // (the completion sets the lock time-out again first): the form writes 9, not 8.
    std::unique_ptr<db::Connection> other = db::open(db.settings());
    int settings = 0;
    bool added = false;
    // The id is kept in failing_ although nothing fails here, so that the tear-down removes this
    // listener too.
    failing_ = db::add_statement_listener([&](const db::LoggedStatement& s) {
        // Searching from position 0 tests for a prefix. The counter moves only on a lock time-out
        // statement, because the right side of || is skipped for others. The first one makes it 1
        // and returns, the second makes it 2 and goes on to the insert, and later ones return
        // again.
        if (s.sql.rfind("SET LOCK_TIMEOUT", 0) != 0 || ++settings != 2) return;
        // The insert uses a connection of its own, apart from the form's. Its text does not start
        // with SET LOCK_TIMEOUT, so it could not set off this branch again.
        other->execute("INSERT INTO Tab_Localidades (ID_LOCALIDAD, ID_PAIS, ID_PROVINCIA, DESCRIPCION) "
                       "VALUES (8, 'URY', '01', 'Pando')");
        added = true;
    });
    Outcome r = run(Tab_Localidades_Ficha, InsertRecord, std::string("snapshot\n") + kNewLocality + "snapshot\npress ?Aceptar");
    ASSERT_EQ(r.failure, "");
    // Tells a run in which the other insert never happened from one in which the form chose a
    // wrong id.
    EXPECT_TRUE(added);
    EXPECT_EQ(shown(r, "?LOC:ID_LOCALIDAD", 0), "00008") << "what the form proposed as it opened";
    EXPECT_EQ(shown(r, "?PAI:DESCRIPCION", 1), "Argentina");
    EXPECT_EQ(shown(r, "?PROV:DESCRIPCION", 1), "Córdoba");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(stored_localities(), "7 URY 01 Montevideo|8 URY 01 Pando|9 ARG 14 Villa María");
    EXPECT_EQ(LOC.ID_LOCALIDAD, 9) << "the saved record stays in the buffer";
}

// The key is read as the form opens and again as it saves, and both reads fail, hence two boxes.
// The first failure leaves the form open with id 0 on show; the second stops the save before any
// row is written.
TEST_F(PlaceForms, AFailedKeyReadShowsTheErrorAndWritesNothingNeverIdOne) {
    fail_statements_with("MAX(Id_Localidad)");
    Outcome r = run(Tab_Localidades_Ficha, InsertRecord,
                    std::string("snapshot\n") + kNewLocality + "press ?Aceptar\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const Shots boxes = messages(r);
    ASSERT_EQ(boxes.size(), 2u);
    // Only the start of each text is compared, and what follows is left open. The second box gives
    // the failed save first and then its cause, which is the message of the first box.
    EXPECT_EQ(boxes[0].rfind("No se pudo obtener el número del nuevo registro.|", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1].rfind("No se pudo grabar el registro.|No se pudo obtener el número del nuevo registro", 0), 0u)
        << boxes[1];
    EXPECT_EQ(shown(r, "?LOC:ID_LOCALIDAD", 0), "00000");
    EXPECT_EQ(of_kind(r.events, "snapshot").size(), 2u) << "the form stayed open after the failed save";
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(stored_localities(), "");
}

TEST_F(PlaceForms, AFailingWriteRollsTheWholeSaveBackAndTheFormStaysOpen) {
    // Each write of a save fails once: the add's insert, the change's update, and the insert that
    // follows the delete when a province's code is changed (the delete must not stay).
    insert("Tab_Localidades", {"ID_LOCALIDAD", "ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"}, {{"5", "ARG", "06", "Azul"}});
    fail_statements_with("INSERT INTO Tab_Localidades");
    // The form stays open after a failed save, so the script needs ?Cancelar to end the run, and
    // the answer is then a cancelled one.
    Outcome add = run(Tab_Localidades_Ficha, InsertRecord,
                      std::string(kNewLocality) + "press ?Aceptar\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(add.failure, "");
    ASSERT_EQ(messages(add).size(), 1u);
    EXPECT_EQ(messages(add)[0].rfind("No se pudo grabar el registro.|", 0), 0u) << messages(add)[0];
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul");
    stop_failing();

    fail_statements_with("UPDATE Tab_Localidades");
    // A change works on the record in the buffer, so row 5 is fetched before the form is run. The
    // table stays open until the repeated change below has been made.
    LOC.ID_LOCALIDAD = 5;
    ASSERT_EQ(Access_TAB_LOCALIDADES.Open(), 0);
    ASSERT_EQ(Access_TAB_LOCALIDADES.TryFetch(LOC_PORID), 0);
    Outcome change = run(Tab_Localidades_Ficha, ChangeRecord, "type ?LOC:DESCRIPCION \"Azul Centro\"\npress ?Aceptar\npress ?Cancelar");
    ASSERT_EQ(change.failure, "");
    EXPECT_EQ(messages(change).size(), 1u);
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul");
    // The repeat makes no new fetch: it starts from the buffer as the cancelled run left it.
    stop_failing();
    // Without the fault the same change goes through.
    run(Tab_Localidades_Ficha, ChangeRecord, "type ?LOC:DESCRIPCION \"Azul Centro\"\npress ?Aceptar");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul Centro");
    Access_TAB_LOCALIDADES.Close();

    // Only the insert is made to fail, so the delete before it does run; province 14 can still be
    // listed at the end only if that delete was undone.
    fail_statements_with("INSERT INTO Tab_Provincias");
    PROV.ID_PAIS = "ARG";
    PROV.ID_PROVINCIA = "14";
    ASSERT_EQ(Access_TAB_PROVINCIAS.Open(), 0);
    ASSERT_EQ(Access_TAB_PROVINCIAS.TryFetch(PROV_PORPAIS_ID), 0);
    Outcome moved = run(Tab_Provincias_Ficha, ChangeRecord, "type ?PROV:ID_PROVINCIA \"15\"\npress ?Aceptar\npress ?Cancelar");
    Access_TAB_PROVINCIAS.Close();
    ASSERT_EQ(moved.failure, "");
    EXPECT_EQ(messages(moved).size(), 1u);
    EXPECT_EQ(stored_provinces(), "ARG 06 Buenos Aires|ARG 14 Córdoba|URY 01 Montevideo|URY 06 Florida");
}

TEST_F(PlaceForms, AChangedProvinceCodeMovesTheRecordAndATakenCodeIsRefused) {
    ASSERT_EQ(Access_TAB_PROVINCIAS.Open(), 0);
    // Each call fetches the row again by country and code, so the second change starts from the
    // stored record and not from whatever the refused one left in the buffer.
    auto change_code = [&](const char* from, const char* to) {
        PROV.ID_PAIS = "ARG";
        PROV.ID_PROVINCIA = from;
        EXPECT_EQ(Access_TAB_PROVINCIAS.TryFetch(PROV_PORPAIS_ID), 0);
        return run(Tab_Provincias_Ficha, ChangeRecord,
                   std::string("type ?PROV:ID_PROVINCIA \"") + to + "\"\npress ?Aceptar\npress ?Cancelar");
    };
    // The key is the country with the code. ARG 06 is Buenos Aires, so 14 cannot become 06, while
    // ARG 16 is free.
    Outcome taken = change_code("14", "06");
    EXPECT_EQ(messages(taken), (Shots{"No se pudo grabar el registro.|Ya existe un registro con esa clave."}));
    EXPECT_EQ(stored_provinces(), "ARG 06 Buenos Aires|ARG 14 Córdoba|URY 01 Montevideo|URY 06 Florida");
    Outcome moved = change_code("14", "16");
    EXPECT_EQ(messages(moved), Shots{});
    EXPECT_EQ(stored_provinces(), "ARG 06 Buenos Aires|ARG 16 Córdoba|URY 01 Montevideo|URY 06 Florida");
    Access_TAB_PROVINCIAS.Close();
}

TEST_F(PlaceForms, LookUpsAcceptAKnownCodeAndOfferThePickerForAnUnknownOne) {
    // "BRA" has no row: the country picker opens and the country chosen there replaces it. The
    // province "06" of the form's country is Buenos Aires, not Uruguay's Florida; "99" has no
    // row: the provinces of the form's country are offered, and the one chosen sets both codes.
    Outcome r = run(Tab_Localidades_Ficha, InsertRecord,
                    "type ?LOC:ID_PAIS \"BRA\"\nsnapshot\nselect ?List 2\npress \"&Elegir\"\n"
                    "type ?LOC:ID_PROVINCIA \"06\"\nsnapshot\n"
                    "type ?LOC:ID_PROVINCIA \"99\"\nsnapshot\nselect ?List 2\npress \"&Elegir\"\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The script acts on whichever window is in front, so the first and third snapshots show a
    // picker and the other two show the form.
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0]["title"], "Elegir un Pais");
    // Row 2 of the countries is Uruguay, so URY takes the place of BRA. That is why 06 now means
    // Florida.
    EXPECT_EQ(control(shots[1], "?LOC:ID_PAIS")["text"], "URY");
    EXPECT_EQ(control(shots[1], "?PAI:DESCRIPCION")["text"], "Uruguay");
    EXPECT_EQ(control(shots[1], "?PROV:DESCRIPCION")["text"], "Florida");
    EXPECT_EQ(shots[2]["title"], "Elegir una Provincia");
    EXPECT_EQ(column(shots[2], 0), ">Florida|Montevideo") << "only the form's country";
    // Row 2 of the offered provinces is Montevideo, so 99 gives way to 01.
    EXPECT_EQ(control(shots[3], "?LOC:ID_PROVINCIA")["text"], "01");
    EXPECT_EQ(control(shots[3], "?PROV:DESCRIPCION")["text"], "Montevideo");
}

// Of the three presses of ?Cancelar, the first two close a picker, one opened by the typed code
// and one by ?Aceptar, and the last closes the form.
TEST_F(PlaceForms, ACancelledPickerKeepsTheTypedCodeAndTheFormCannotComplete) {
    // "Aceptar" checks every look-up again: a code with no row opens its picker, and cancelling
    // it leaves the form open on that code with nothing saved.
    Outcome r = run(Tab_Localidades_Ficha, InsertRecord,
                    "type ?LOC:ID_PAIS \"ZZZ\"\npress ?Cancelar\nsnapshot\ntype ?LOC:DESCRIPCION \"Nada\"\n"
                    "press ?Aceptar\npress ?Cancelar\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    for (const Json& s : shots) {
        EXPECT_EQ(s["title"], "Ficha de Localidades");
        EXPECT_EQ(control(s, "?LOC:ID_PAIS")["text"], "ZZZ");
        // The snapshot gives the focus as a control number, so it is compared with the number of
        // the country field.
        EXPECT_EQ(control(s, "?LOC:ID_PAIS")["number"], s["focus"]) << "the focus is back on the code";
    }
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(stored_localities(), "");
}

TEST_F(PlaceForms, AViewRequestSavesNothingAndItsCountryLookUpOpensNoPicker) {
    localities({{"5", "ARG", "06", "Azul"}});
    ASSERT_TRUE(fetch_locality(5));
    Outcome r = run(Tab_Localidades_Ficha, ViewRecord,
                    "snapshot\ntype ?LOC:DESCRIPCION \"Otra\"\ntype ?LOC:ID_PAIS \"ZZZ\"\nsnapshot\npress ?Aceptar");
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["status"]["2"], "View Record");
    EXPECT_EQ(control(shots[0], "?PAI:DESCRIPCION")["text"], "Argentina");
    EXPECT_EQ(shots[1]["title"], "Ficha de Localidades") << "no picker in view mode";
    // The single opening is the form's own window, so the unknown country brought up no second
    // one.
    EXPECT_EQ(of_kind(r.events, "open").size(), 1u);
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul");
}

// A step reads each look-up's row once: the opening (the window's first reset included) and the
// code typed (checked by the entry, then shown by the reset) each send one read of the country;
// the province is read again in the second step because the person acted in between.
TEST_F(PlaceForms, EachLookUpIsReadOnceAStepAndAgainAfterThePersonActs) {
    localities({{"5", "ARG", "06", "Azul"}});
    ASSERT_TRUE(fetch_locality(5));
    // The count runs on from earlier activity, so the value before the run is subtracted to make
    // the opening step 0.
    const std::uint64_t opening = rt::input_waits();
    std::map<std::pair<std::uint64_t, std::string>, int> reads;   // (step, table) → reads
    // The listener refers to locals of this test, so it is removed right after the run, ahead of
    // the first ASSERT that could leave the test.
    const int listener = db::add_statement_listener([&](const db::LoggedStatement& st) {
        for (std::string table : tables_fetched_by_key(st.sql)) {
            // The tables' names are written in differing case, so they are folded before the
            // comparison. The parameter is unsigned because tolower is not defined for negative
            // character values.
            std::transform(table.begin(), table.end(), table.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (table == "tab_paises" || table == "tab_provincias") ++reads[{rt::input_waits() - opening, table}];
        }
    });
    Outcome r = run(Tab_Localidades_Ficha, ChangeRecord, "type ?LOC:ID_PAIS \"ARG\"\nsnapshot\npress ?Cancelar");
    db::remove_statement_listener(listener);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?PAI:DESCRIPCION"), "Argentina");
    EXPECT_EQ(shown(r, "?PROV:DESCRIPCION"), "Buenos Aires");
    const std::map<std::pair<std::uint64_t, std::string>, int> expected{
        {{0, "tab_paises"}, 1}, {{0, "tab_provincias"}, 1}, {{1, "tab_paises"}, 1}, {{1, "tab_provincias"}, 1}};
    // Comparing the whole map also catches a second read of a table and a read in any other step.
    EXPECT_EQ(reads, expected);
}

TEST_F(PlaceForms, AFormItsCallerOpensViewOnlyChangesNothingAndTheNextOneOpensAsAsked) {
    localities({{"5", "ARG", "06", "Azul"}});
    ASSERT_TRUE(fetch_locality(5));
    // The flag is raised on a change request, so it is the flag and not the request that makes the
    // form view-only.
    SSEC::ViewRecord = 1;
    Outcome viewed = run(Tab_Localidades_Ficha, ChangeRecord, "snapshot\npress ?Aceptar");
    ASSERT_EQ(viewed.failure, "");
    const Json shot = of_kind(viewed.events, "snapshot").at(0);
    EXPECT_TRUE(control(shot, "?LookupPais")["disabled"].get<bool>());
    EXPECT_EQ(SSEC::ViewRecord, 0) << "the flag served that one form";
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul");
    // Same request with the flag down, and no fetch in between: the viewed form left row 5 in the
    // buffer, and the typed name is saved this time.
    Outcome changed = run(Tab_Localidades_Ficha, ChangeRecord, "type ?LOC:DESCRIPCION \"Azul Centro\"\npress ?Aceptar");
    ASSERT_EQ(changed.failure, "");
    EXPECT_EQ(stored_localities(), "5 ARG 06 Azul Centro");
}

TEST_F(PlaceForms, TheRightIsCheckedBeforeTheWindowOpens) {
    execute("INSERT INTO SEG_USUARIOS (USERNO, NOMBRE, ACTIVO, ADMIN) VALUES (7, 'Ana', 1, 0)");
    SSEC::set_current_user(7);
    // The script is empty because no window should open that could take a step.
    Outcome refused = run(Tab_Localidades_Ficha, InsertRecord, "");
    EXPECT_EQ(refused.failure, "");
    EXPECT_TRUE(of_kind(refused.events, "open").empty());
    EXPECT_NE(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GlobalRequest, InsertRecord) << "the caller's request is left as it was";

    // Right 2 opens the locality form; the province form asks for right 6.
    execute("INSERT INTO SEG_USUARIOS_DERECHOS (ID_USUARIO, ID_DERECHO) VALUES (7, 2)");
    Outcome granted = run(Tab_Localidades_Ficha, InsertRecord, std::string(kNewLocality) + "press ?Aceptar");
    EXPECT_EQ(granted.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // User 7 holds only right 2 by now, so the locality form has just saved while this one is
    // refused before it opens.
    Outcome province = run(Tab_Provincias_Ficha, InsertRecord, "");
    EXPECT_TRUE(of_kind(province.events, "open").empty());
}

TEST_F(PlaceForms, ADeleteAsksAndRemovesTheRowOnlyOnYes) {
    localities({{"5", "ARG", "06", "Azul"}, {"6", "ARG", "06", "Tandil"}});
    // "No" has to come first: the row must still be there for "Yes" to delete.
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        // Only the id is put in the buffer, and that is enough for the delete to find its row.
        LOC.ID_LOCALIDAD = 5;
        Outcome r = run(Tab_Localidades_Ficha, DeleteRecord, std::string("answer \"") + answer + "\"");
        EXPECT_EQ(r.failure, "");
        EXPECT_TRUE(of_kind(r.events, "open").empty()) << "a delete needs no window";
        EXPECT_EQ(messages(r), Shots{"¿Confirma el borrado del registro seleccionado?"});
    }
    // This is the answer of the last round, the one with "Yes".
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(stored_localities(), "6 ARG 06 Tandil");
}

// The first run is there to save a record to copy from; the key has nothing to offer without one.
TEST_F(PlaceForms, TheDittoKeyCopiesAFieldOfTheLastRecordSavedOnTheThread) {
    run(Tab_Localidades_Ficha, InsertRecord, std::string(kNewLocality) + "press ?Aceptar");
    ASSERT_EQ(GlobalResponse, RequestCompleted);
    // An "x" is typed first to show that the copied value replaces what the field holds.
    Outcome r = run(Tab_Localidades_Ficha, InsertRecord,
                    "type ?LOC:DESCRIPCION \"x\"\nkey Ctrl+0xDE\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(shown(r, "?LOC:DESCRIPCION"), "Villa María");
    EXPECT_EQ(shown(r, "?LOC:ID_PAIS"), "") << "only the field the key was pressed in";
}

// No id is proposed in this form: the 22 typed by hand is what gets stored. The code H has no row,
// so its picker opens; typing "C" there cuts the list to CORDOBA, and row 1 is then X, not the B
// of the full list.
TEST_F(PlaceForms, TheProvinceFormKeepsTheTypedCodeAndShowsItsOwnActionTexts) {
    Outcome r = run(Tab_Provincias_Ficha, InsertRecord,
                    "snapshot\ntype ?PROV:ID_PROVINCIA \"22\"\ntype ?PROV:DESCRIPCION \"Chaco\"\n"
                    "type ?PROV:ID_PAIS \"ARG\"\ntype ?PROV:ID_AR_ARBA_COT_TPROV \"H\"\nsnapshot\n"
                    "type ?AACPROV:DESCRIPCION \"C\"\nselect ?List 1\npress \"&Elegir\"\nsnapshot\npress ?Aceptar");
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u);
    // The province form writes its action in section 1 of the status bar and names the table; the
    // locality form uses section 2 and a general text.
    EXPECT_EQ(shots[0]["status"]["1"], "Agregando Tab_Provincias");
    EXPECT_EQ(shots[1]["title"], "Elegir Provincia COT ARBA") << "the unknown COT code opens its picker";
    EXPECT_EQ(control(shots[2], "?PROV:ID_AR_ARBA_COT_TPROV")["text"], "X");
    EXPECT_EQ(control(shots[2], "?AACPROV:DESCRIPCION")["text"], "CORDOBA");
    EXPECT_EQ(control(shots[2], "?PAI:DESCRIPCION")["text"], "Argentina");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(stored_provinces(), "ARG 06 Buenos Aires|ARG 14 Córdoba|ARG 22 Chaco|URY 01 Montevideo|URY 06 Florida");
}

}  // namespace
