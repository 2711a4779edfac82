/*
 * Tests two pickers whose caller passes an argument that limits the list: logical warehouses by
 * physical warehouse, and provinces by country. The helpers pass the argument and a script to the
 * picker, and the tests compare the rows seen on each tab. The argument keeps holding whatever the
 * user does inside the window: searches and range buttons can narrow the list further but cannot
 * widen it.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/pickers/places.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "reference/pickers/warehouses.h"

namespace {

using namespace pickers_test;

// Physical warehouses A and B, each with logical ones; provinces of two countries and of none.
class FilteredPickers : public PickersTest {
protected:
    // Some rows exist for the edge cases: a logical warehouse and a province with an empty parent,
    // a country code containing a quote, and province code 06 used by two countries.
    void SetUp() override {
        PickersTest::SetUp();
        insert("DEP_FISICOS", {"ID_DEPOSITO_FISICO", "DESCRIPCION"}, {{"A", "Central"}, {"B", "Norte"}});
        insert("DEP_LOGICOS", {"ID_DEPOSITO_FISICO", "ID_DEPOSITO_LOG", "DESCRIPCION"},
               {{"A", "1", "Disponible"}, {"A", "2", "Tránsito"}, {"B", "1", "Norte disponible"}, {"", "9", "Sin físico"}});
        insert("TAB_PAISES", {"ID_PAIS", "DESCRIPCION"}, {{"ARG", "Argentina"}, {"URY", "Uruguay"}, {"O'K", "Ocaso"}});
        insert("Tab_Provincias", {"ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
               {{"ARG", "06", "Buenos Aires"}, {"ARG", "14", "Córdoba"}, {"URY", "06", "Florida"},
                {"URY", "07", "Flores"}, {"", "99", "Sin país"}, {"O'K", "01", "Poniente"}});
    }
    // The request is always SelectRecord here; a test that needs another request calls
    // scripted::run itself.
    static Outcome logical(const std::string& argument, std::string_view script) {
        return scripted::run(SelectRecord, script, [&] { Dep_Logico_ElegirConFiltro(argument); });
    }
    static Outcome provinces(const std::string& argument, std::string_view script) {
        return scripted::run(SelectRecord, script, [&] { Tab_Provincias_ElegirConPais(argument); });
    }
};

// Trailing blanks are ignored, but a leading one counts, so " A" finds nothing. In "B    X" the
// first five characters are B and four blanks, which is the same as "B". An empty argument lists
// nothing, not even the warehouse stored without a physical one.
TEST_F(FilteredPickers, TheLogicalWarehousesAreThoseOfTheArgumentTrailingBlanksAsideOnItsFirstFiveCharacters) {
    const struct {
        const char* argument;
        const char* listed;   // tab 1, by name
    } cases[] = {
        {"A", ">Disponible|Tránsito"},
        {"A   ", ">Disponible|Tránsito"},
        {" A", ""},
        {"", ""},
        {"B", ">Norte disponible"},
        {"B    X", ">Norte disponible"},   // the sixth character is not part of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.argument + "\"");
        Outcome r = logical(c.argument, "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 3), (Shots{c.listed, c.listed})) << "both description tabs";
    }
}

// The button's row 2 is Norte (B); B and the argument A have no rows in common, so the list is
// empty. Row 1 is Central (A), whose logical warehouses 1 and 2 then appear, and row 2 of those is
// Tránsito.
TEST_F(FilteredPickers, TheRangeTabOfTheLogicalPickerStillHoldsTheArgument) {
    // Choosing another physical warehouse on the range tab does not get round the caller's
    // restriction; choosing the argument's own lists its logical warehouses by code.
    Outcome r = logical("A", "tab ?CurrentTab 3\npress ?ElegirDepFisico\nselect ?List 2\npress \"&Elegir\"\nsnapshot\n"
                             "press ?ElegirDepFisico\nselect ?List 1\npress \"&Elegir\"\nsnapshot\n"
                             "select ?List 2\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 3), (Shots{"", ">Disponible|Tránsito"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(DEPLOG.DESCRIPCION), "Tránsito");
    EXPECT_EQ(std::string(DEPFIS.DESCRIPCION), "Central") << "the physical warehouse's name comes with it";
}

// Unlike the logical warehouses, an empty country does match: it lists the province stored without
// one. The last case is compared as one whole value, quotes included, and no country has that
// code.
TEST_F(FilteredPickers, TheProvincesAreThoseOfTheArgumentOnEveryTab) {
    const struct {
        const char* argument;
        const char* listed;
    } cases[] = {
        {"URY", ">Flores|Florida"},
        {"", ">Sin país"},
        {"O'K", ">Poniente"},          // a quote is compared literally
        {"ARG' OR '1'='1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        Outcome r = provinces(c.argument, "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), (Shots{c.listed, c.listed}));
    }
    // The range tab follows the country chosen with its button, within the argument's.
    Outcome r = provinces("URY", "tab ?CurrentTab 3\npress ?ElegirPais\nselect ?List 1\npress \"&Elegir\"\nsnapshot\n"
                                 "press ?ElegirPais\nselect ?List 3\npress \"&Elegir\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{"", ">Florida|Flores"})) << "Argentina's provinces never; Uruguay's by code";
}

// Lower-case "flori" finds Florida, so case does not matter. On the second tab "res" finds Flores,
// so the text may stand anywhere in the name.
TEST_F(FilteredPickers, TheSearchNarrowsTheArgumentsProvinces) {
    Outcome r = provinces("URY", "type ?PROV:DESCRIPCION \"flori\"\nsnapshot\ntab ?CurrentTab 2\ntype ?PROV:DESCRIPCION:2 \"res\"\n"
                                 "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">Florida", ">Flores"}));
}

TEST_F(FilteredPickers, TheProvinceUpdateButtonsOpenTheProvinceFormUnlessViewing) {
    // Two cancels are needed: the first closes the form, the second the picker. In the viewing run
    // one is enough, because no form was opened on top of the picker.
    Outcome add = provinces("URY", "press ?Agregar\nsnapshot\npress ?Cancelar\npress ?Cancelar");
    ASSERT_EQ(add.failure, "");
    EXPECT_EQ(of_kind(add.events, "snapshot").at(0)["title"], "Ficha de Provincias");
    Outcome view = scripted::run(ViewRecord, "press ?Agregar\nsnapshot\npress ?Cancelar",
                                 [] { Tab_Provincias_ElegirConPais("URY"); });
    ASSERT_EQ(view.failure, "");
    EXPECT_EQ(of_kind(view.events, "snapshot").at(0)["title"], "Elegir una Provincia") << "no form for a view";
}

}  // namespace
