/*
 * Runs the street, zone, province, locality and warehouse pickers under scripts and checks their
 * searches, their ranges and the buffers they fill. Several have a twin that works on a second set
 * of buffers (TZON2, PAI2, LOC2), and the tests check that a twin fills its own set and leaves the
 * first alone. A range tab takes its limit from a parent record chosen through a button that opens
 * another picker, so one script often drives two windows in turn. Buffers and remembered tabs
 * outlive a run, which some tests rely on and others clear first.
 */
#include <gtest/gtest.h>

#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"
#include "reference/pickers/places_second_set.h"
#include "reference/pickers/streets_zones.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "reference/pickers/warehouse_pickers.h"

namespace {

using namespace pickers_test;

// Two countries whose provinces share the code "01"; a locality and streets in each.
class PlacesTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("TAB_PAISES", {"ID_PAIS", "DESCRIPCION"}, {{"ARG", "Argentina"}, {"URY", "Uruguay"}});
        insert("Tab_Provincias", {"ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
               {{"ARG", "01", "Buenos Aires"}, {"URY", "01", "Montevideo"}, {"ARG", "02", "Córdoba"}});
        insert("Tab_Localidades", {"ID_LOCALIDAD", "ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
               {{"10", "ARG", "01", "La Plata"}, {"20", "URY", "01", "Montevideo"}, {"30", "ARG", "02", "Río Cuarto"}});
        // "Calle 7" and "calle 50" differ in the case of the first letter, and their order by id
        // is the reverse of their order by name. A list thus shows which order and which
        // comparison it used.
        insert("Tab_Calles", {"Id_Calle", "Id_Pais", "Id_Provincia", "Id_Localidad", "Nombre"},
               {{"1", "ARG", "01", "10", "Calle 7"}, {"2", "URY", "01", "20", "Av. 18 de Julio"},
                {"3", "ARG", "01", "10", "calle 50"}, {"4", "ARG", "02", "30", "Constitución"}});
        insert("TAB_ZONAS", {"ID_ZONA", "DESCRIPCION", "ID_ZONA_PADRE"},
               {{"1", "Norte", ""}, {"11", "norte alto", "1"}, {"2", "Sur", ""}});
        // The code of one space, and the empty physical code among the logical warehouses below,
        // are the rows that must never be listed.
        insert("DEP_FISICOS", {"ID_DEPOSITO_FISICO", "DESCRIPCION"}, {{"A", "Central"}, {" ", "Sin código"}, {"B", "Norte"}});
        insert("DEP_LOGICOS", {"ID_DEPOSITO_FISICO", "ID_DEPOSITO_LOG", "DESCRIPCION"},
               {{"A", "1", "Disponible"}, {"A", "2", "Tránsito"}, {"B", "1", "Norte disponible"}, {"", "9", "Huérfano"}});
    }
};

TEST_F(PlacesTest, TheLocalityTabListsTheStreetsOfTheLocalityInTheBufferOnly) {
    // Nothing in the buffer: no street; a locality picked on this thread: its streets, not those
    // of the other country's province of the same code.
    ini.Update("Tab_Calles:Elegir", "UltimaSeleccionTabHoja?CurrentTab", rt::Value(3LL));
    // The saved tab 3 makes the picker open on the locality tab with no command from the script,
    // before any locality has been chosen.
    Outcome none = run(Tab_Calles_Elegir, SelectRecord, "snapshot\npress ?Cancelar");
    EXPECT_EQ(listed(none), Shots{""});
    Outcome r = run(Tab_Calles_Elegir, SelectRecord,
                    "tab ?CurrentTab 3\npress ?ElegirLocalidad\ntype ?LOC:DESCRIPCION \"la\"\nselect ?List 1\n"
                    "press \"&Elegir\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // Calle 7 has id 1 and calle 50 has id 3. By name the order would be reversed, because 5 sorts
    // before 7.
    EXPECT_EQ(listed(r), Shots{">Calle 7|calle 50"}) << "by street id";
    EXPECT_EQ(control(of_kind(r.events, "snapshot").at(0), "?LOC:DESCRIPCION")["text"], "La Plata");
}

TEST_F(PlacesTest, StreetSearchesIgnoreCaseAndTheCodeTabMovesWithoutHiding) {
    Outcome r = run(Tab_Calles_Elegir, SelectRecord,
                    "type ?CAL:NOMBRE \"CALLE\"\nsnapshot\ntab ?CurrentTab 4\ntype ?CAL:ID_CALLE \"3\"\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // On the name tab the text filters and only the two matching streets remain. On the code tab,
    // typing 3 moves the highlight to street 3 and all four streets stay listed, in id order.
    EXPECT_EQ(listed(r), (Shots{">calle 50|Calle 7", "Calle 7|Av. 18 de Julio|>calle 50|Constitución"}));
}

TEST_F(PlacesTest, KeysTypedOnTheStreetListFilterWithTheirPunctuation) {
    // The last case types a dash and takes it back with Backspace: the search text ends as
    // "const", which shows that punctuation enters the text like a letter and can be deleted from
    // it.
    const struct {
        const char* keys;
        const char* shown;   // the entry's search text
        Shots listed;
    } cases[] = {
        {"Shift+A V . Space 1", "Av. 1", {">Av. 18 de Julio"}},
        {"A V Space 1", "av 1", {""}},   // the period is part of the name
        {"C A L L E Space 5", "calle 5", {">calle 50"}},
        {"C O N S T - Backspace", "const", {">Constitución"}},
    };
    for (const auto& c : cases) {
        std::string script = "select ?List 1\n";
        // Turns each blank-separated word into one "key" line, so "A V" becomes "key A" and "key
        // V". After the last word no blank is found and rest becomes empty, which ends the loop. A
        // blank meant for the search is written as the word Space.
        for (std::string_view rest = c.keys; !rest.empty();) {
            const std::size_t blank = rest.find(' ');
            script += "key " + std::string(rest.substr(0, blank)) + "\n";
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        Outcome r = run(Tab_Calles_Elegir, SelectRecord, script + "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "") << c.keys;
        EXPECT_EQ(listed(r), c.listed) << c.keys;
        // The keys went to the list, yet their text has to show in the entry of the name tab.
        EXPECT_EQ(control(of_kind(r.events, "snapshot").at(0), "?CAL:NOMBRE")["text"], c.shown) << c.keys;
    }
}

TEST_F(PlacesTest, ZonePickersFilterEveryTabAsTypedAndTheTwinUsesItsOwnBuffer) {
    Outcome r = run(Tab_Zonas_Elegir, SelectRecord,
                    "tab ?CurrentTab 3\ntype ?TZON:ID_ZONA \"1\"\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    // Here the code tab does filter: zones 1 and 11 begin with "1" and zone 2 is gone, unlike the
    // code tab of the streets, which only moves.
    EXPECT_EQ(listed(r, 0), Shots{">1|11"});
    // Emptied so that the blank check after the twin's pick can fail only if the twin wrote to
    // this buffer.
    TZON.clear();
    // Row 3 in name order, after Norte and norte alto, is Sur, whose code is 2.
    ASSERT_EQ(run(Tab_Zonas2_Elegir, SelectRecord, "select ?List 3\npress \"&Elegir\"").failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(TZON2.ID_ZONA)), "2");
    EXPECT_TRUE(TZON.is_blank());
    // Reopened, each remembers its own tab; the zones list always opens on the first.
    Outcome again = run(Tab_Zonas_Elegir, SelectRecord, "snapshot\npress ?Salir");
    // The first run ended on tab 3, and the twin opened in between has not changed what this
    // picker remembers.
    EXPECT_EQ(control(of_kind(again.events, "snapshot").at(0), "?CurrentTab")["tab"], 3);
}

TEST_F(PlacesTest, TheZonesListEditsCodeAndNameInPlaceButNotInViewMode) {
    Outcome view = run(Tab_Zonas, ViewRecord, "snapshot\npress ?Salir");
    ASSERT_EQ(view.failure, "");
    const Json shot = of_kind(view.events, "snapshot").at(0);
    EXPECT_FALSE(control(shot, "?Agregar")["hidden"].get<bool>());
    EXPECT_TRUE(control(shot, "?Elegir")["disabled"].get<bool>());
    // Leaving with Salir answers completed here because the request was not a pick; the same
    // button under SelectRecord answers cancelled.
    EXPECT_EQ(GlobalResponse, RequestCompleted);
}

TEST_F(PlacesTest, TheZonesListAddsAZoneByItsCodeAndNameForAnyUser) {
    SSEC::set_current_user(12);   // no rights at all: the list asks for none
    // ?EIP:1 is the cell for the code and ?EIP:2 the one for the name. The first snapshot is taken
    // while the new row is still being edited, the only time these controls exist to be checked;
    // the second comes after Enter has stored it.
    Outcome r = run(Tab_Zonas, SelectRecord,
                    "press ?Agregar\nsnapshot\ntype ?EIP:1 \"3\"\nkey Tab\ntype ?EIP:2 \"Este\"\nkey Enter\n"
                    "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    const Json editing = of_kind(r.events, "snapshot").at(0);
    EXPECT_TRUE(control(editing, "?EIP:2").is_object());
    EXPECT_TRUE(control(editing, "?EIP:3").is_null()) << "the parent zone is never edited";
    // Este comes first because the list is in name order, not because it was added last.
    EXPECT_EQ(listed(r).back(), ">Este|Norte|norte alto|Sur");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

TEST_F(PlacesTest, SecondSetPickersRangeOnTheSecondSetsBuffers) {
    // The country picked through the second set's button; the first set's buffer stays as it was.
    PAI.clear();
    // The commands between "press ?ElegirPais" and the first Elegir belong to the country picker;
    // the snapshot and the last pick belong to the province picker, by then limited to Uruguay.
    Outcome r = run(Tab_Provincias2_Elegir, SelectRecord,
                    "tab ?CurrentTab 3\npress ?ElegirPais\ntab ?CurrentTab 3\nselect ?List 2\npress \"&Elegir\"\n"
                    "snapshot\nselect ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), Shots{">Montevideo"});
    EXPECT_EQ(listed(r, 2), Shots{">URY"}) << "the province's own country code";
    EXPECT_TRUE(PAI.is_blank());
    EXPECT_EQ(std::string(rt::clip(PAI2.ID_PAIS)), "URY");

    // Province "01" of Uruguay: its localities only, not those of Argentina's "01".
    Outcome loc = run(Tab_Localidades2_Elegir, SelectRecord,
                      "tab ?CurrentTab 3\npress ?ElegirProvincia\ntype ?TPROV2:DESCRIPCION \"monte\"\nselect ?List 1\n"
                      "press \"&Elegir\"\nsnapshot\nselect ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(loc.failure, "");
    EXPECT_EQ(listed(loc), Shots{">Montevideo"});
    // The Argentine locality of province "01" is 10, so 20 shows that the range used the country
    // as well as the province code.
    EXPECT_EQ(LOC2.ID_LOCALIDAD, 20);
    // The buffer holds the number 20, while the column shows it filled with zeros to five digits.
    EXPECT_EQ(listed(loc, 4), Shots{">00020"}) << "the id a second time";
}

TEST_F(PlacesTest, WarehousesWithoutACodeAreNeverListedAndTheRangeTabFollowsThePhysicalPick) {
    Outcome fis = run(Dep_Fisico2_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Cancelar");
    EXPECT_EQ(listed(fis), (Shots{">Central|Norte", ">Central|Norte"}));
    for (void (*picker)() : {Dep_Logico_Elegir, Dep_Logico2_Elegir}) {
        // The script chooses physical warehouse B, takes a snapshot, then opens the same picker
        // again and cancels it. The third snapshot must equal the second, since a cancelled choice
        // keeps the range.
        Outcome r = run(picker, SelectRecord,
                        "snapshot\ntab ?CurrentTab 3\npress ?ElegirDepFisico\nselect ?List 2\npress \"&Elegir\"\n"
                        "snapshot\npress ?ElegirDepFisico\npress ?Cancelar\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        // Physical warehouse A has Disponible and Tránsito and B has Norte disponible, so the
        // range on B leaves one row. Huérfano, with no physical code, is missing even from the
        // unlimited list.
        EXPECT_EQ(listed(r, 3), (Shots{">Disponible|Norte disponible|Tránsito", ">Norte disponible", ">Norte disponible"}));
    }
}

}  // namespace
