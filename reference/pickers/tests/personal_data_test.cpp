/*
 * Runs the pickers of document types, relationships and nationalities over a few seeded rows and
 * checks what they list, highlight and pick. Scripts act on the window, snapshots give the list's
 * columns, and the chosen record is then read from the global record buffers. Those buffers
 * outlast a run, so a test that checks one for being untouched has to clear it beforehand.
 */
#include "reference/pickers/personal_data.h"

#include <gtest/gtest.h>

#include "outside/datos/tables/personal.h"
#include "outside/runtime/text.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

class PersonalDataTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("DOCUMENTOS_TIPOS", {"ID_TIPO_DOC", "DESCRIPCION", "ID_TRIBUTARIO"},
               {{"96", "DNI", "96"}, {"80", "CUIT", "80"}, {"86", "CUIL", "86"}, {"94", "Pasaporte", "94"}});
        // Hijo and Hija share their first three letters, so one search can match both, and their
        // code order differs from their name order.
        insert("Clientes_Relaciones", {"ID_CLI_RELAC", "DESCRIPCION"}, {{"1", "Cónyuge"}, {"2", "Hijo"}, {"3", "Hija"}});
        insert("TAB_NACIONALIDADES", {"ID_PAIS", "DESCRIPCION"}, {{"ARG", "Argentina"}, {"URY", "Uruguaya"}});
    }
};

// By name the rows are CUIL, CUIT, DNI and Pasaporte, which gives the codes 86, 80, 96 and 94. The
// text "ui" is found inside CUIL and CUIT, in the other case and not at the start.
TEST_F(PersonalDataTest, DocumentTypesShowTheirCodeTwiceAndPlusFiltersAnywhere) {
    Outcome r = run(Documentos_Tipos_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\ntype ?DOCTIP:DESCRIPCION:2 \"ui\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const Json first = of_kind(r.events, "snapshot").at(0);
    EXPECT_EQ(column(first, 0), ">86|80|96|94");
    EXPECT_EQ(column(first, 3), column(first, 0));
    EXPECT_EQ(column(first, 2), ">86|80|96|94");
    EXPECT_EQ(listed(r).back(), ">CUIL|CUIT");
}

// The codes sort the other way round from the names (CUIT 80 after CUIL 86): a located name must
// not start after its own row because the row highlighted before has a higher code.
TEST_F(PersonalDataTest, ANameTypedOnTheFirstTabHighlightsThatTypeWhateverWasHighlighted) {
    const struct {
        const char* script;
        const char* highlighted;
    } cases[] = {
        {"type ?DOCTIP:DESCRIPCION \"CUIT\"", "CUIT"},
        {"select ?List 4\ntype ?DOCTIP:DESCRIPCION \"cuit\"", "CUIT"},
        {"select ?List 3\ntype ?DOCTIP:DESCRIPCION \"CUIL\"", "CUIL"},
        {"select ?List 4\nkey C\nkey U\nkey I\nkey T", "CUIT"},
        {"type ?DOCTIP:DESCRIPCION \"D\"", "DNI"},
    };
    for (const auto& c : cases) {
        Outcome r = run(Documentos_Tipos_Elegir, SelectRecord, std::string(c.script) + "\nsnapshot\npress \"&Elegir\"");
        ASSERT_EQ(r.failure, "") << c.script;
        // The whole list must stay, with the highlight sign put before the type sought: for CUIT
        // the text becomes CUIL|>CUIT|DNI|Pasaporte.
        std::string shown = "CUIL|CUIT|DNI|Pasaporte";
        shown.insert(shown.find(c.highlighted), ">");
        EXPECT_EQ(listed(r), Shots{shown}) << c.script;
        // The button has to pick the row that was highlighted, so the buffer is checked as well as
        // the list.
        EXPECT_EQ(std::string(rt::clip(DOCTIP.DESCRIPCION)), c.highlighted) << c.script;
    }
}

// Both table buffers start blank, so a write to either by a twin picker would show at the end.
TEST_F(PersonalDataTest, TwinsLeaveTheChoiceInTheAliasBufferAndTheTablesBufferAsItWas) {
    DOCTIP.clear();
    CREL.clear();
    ASSERT_EQ(run(Documentos_Tipos2_Elegir, SelectRecord, "select ?List 2\npress \"&Elegir\"").failure, "");
    // Tab 3 goes by code, where row 3 is Hija with code 3; by name row 3 would be Hijo with code
    // 2.
    ASSERT_EQ(run(Clientes_Relaciones2_Elegir, SelectRecord, "tab ?CurrentTab 3\nselect ?List 3\npress \"&Elegir\"").failure, "");
    EXPECT_EQ(std::string(rt::clip(DOCTIP2.ID_TIPO_DOC)), "80");
    EXPECT_EQ(CREL2.ID_CLI_RELAC, 3);
    EXPECT_TRUE(DOCTIP.is_blank());
    EXPECT_TRUE(CREL.is_blank());
}

TEST_F(PersonalDataTest, ElegirIsHiddenOrOnlyDisabledWhenNotPicking) {
    const struct {
        void (*picker)();
        const char* close;
        bool hidden;
    } cases[] = {{Tab_Nacionalidades, "?Cancelar", true}, {Documentos_Tipos_Elegir, "?Cancelar", true},
                 {Clientes_Relaciones_Elegir, "?Cancelar", false}, {Clientes_Relaciones2_Elegir, "?Cancelar", false}};
    for (const auto& c : cases) {
        Outcome r = run(c.picker, 0, std::string("snapshot\npress ") + c.close);
        ASSERT_EQ(r.failure, "");
        const Json shot = of_kind(r.events, "snapshot").at(0);
        const Json elegir = control(shot, "?Elegir");
        EXPECT_EQ(elegir["hidden"], c.hidden);
        // Where the button stays visible, this line demands that it is disabled, so in neither
        // form can it be used to pick.
        EXPECT_TRUE(elegir["hidden"] == true || elegir["disabled"] == true);
        EXPECT_EQ(GlobalResponse, RequestCompleted);
    }
}

TEST_F(PersonalDataTest, RelationshipSearchesPassTheTextAsTypedWhereNationalitiesIgnoreCase) {
    Outcome rel = run(Clientes_Relaciones_Elegir, SelectRecord, "type ?CREL:DESCRIPCION \"Hij\"\nsnapshot\npress ?Cancelar");
    Outcome nac = run(Tab_Nacionalidades, SelectRecord, "type ?NAC:DESCRIPCION \"uru\"\nsnapshot\npress ?Cancelar");
    EXPECT_EQ(listed(rel), Shots{">Hija|Hijo"});
    EXPECT_EQ(listed(nac), Shots{">Uruguaya"});
    // The rows alone cannot tell the difference, because "Hij" is typed in the stored case and
    // would match with or without UPPER. The logged statements can.
    auto upper_cased = [](const Outcome& r) {
        for (const Json& e : of_kind(r.events, "sql"))
            if (e["text"].get<std::string>().find("UPPER(") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(upper_cased(rel));
}

}  // namespace
