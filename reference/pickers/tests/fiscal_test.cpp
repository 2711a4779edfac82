/*
 * Checks the tax-related pickers: withholding types, VAT conditions and rates, internal taxes, and
 * the document and voucher types of COT ARBA. The tests cover list order, code filters, number
 * formats and the answer left in GlobalResponse. The withholding picker also keeps a chosen kind
 * between runs, stored per user and procedure, so its test sets the current user first and chains
 * runs that depend on one another.
 */
#include "reference/pickers/fiscal.h"

#include <gtest/gtest.h>

#include "core/services/user_vars.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

class FiscalTest : public PickersTest {
protected:
    // Reads the stored kind the way the picker's own procedure name files it. The clip removes
    // trailing blanks, so a value that was not stored compares equal to "".
    static std::string kind(int table, int preset, const char* procedure, const char* name) {
        return std::string(rt::clip(UsuarioVar_Leer(table, preset, procedure, name)));
    }
    void SetUp() override {
        PickersTest::SetUp();
        insert("CBTES_RETEN_TIPOS", {"ID_TIPO_RETEN", "DESCRIPCION", "TIPO"},
               {{"RIVA", "Retención IVA", "R"}, {"RGAN", "Retención Ganancias", "R"}, {"PIVA", "Percepción IVA", "P"},
                {"OTRO", "Otros", "O"}, {"SINT", "Sin tipo", ""}});
        insert("IVA", {"ID_IVA", "DESCRIPCION"}, {{"RI", "Responsable Inscripto"}, {"CF", "Consumidor Final"}});
        insert("PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "Porc"}, {{"5", "IVA 21%", "21"}, {"4", "IVA 10,5%", "10.5"}});
        insert("IMP_INTERNOS", {"ID_IMP_INTERNO", "DESCRIPCION", "PORC"}, {{"CIG", "Cigarrillos", "70.12345678"}});
        insert("AR_ARBA_COT_CBTES_TIPOS", {"ID_AR_ARBA_COT_CBTETIPO", "DESCRIPCION", "LETRA"},
               {{"01", "Factura", "A"}, {"06", "Factura", "B"}, {"91", "Remito", "R"}});
        insert("AR_ARBA_COT_DOCUMENTOS_TIPOS", {"ID_AR_ARBA_COT_TIPO_DOC", "DESCRIPCION"}, {{"80", "CUIT"}, {"96", "DNI"}});
    }
};

// The first run stores P and lists the one type of kind P. The second opens on the same tab with P
// applied, then only presses the radio button, and R is stored all the same. The list follows the
// kind once the filter is applied, while storing it needs no such step.
TEST_F(FiscalTest, TheKindChosenOnPorTipoFiltersOnceAppliedAndIsKeptPerUserAndProcedure) {
    SSEC::set_current_user(3);
    // No kind stored: the tab lists the types without a kind.
    Outcome first = run(Retenciones_Tipos_Elegir, SelectRecord,
                        "tab ?CurrentTab 4\nsnapshot\npress \"Percepción\"\npress ?AplicarFiltro\nsnapshot\npress ?Salir");
    ASSERT_EQ(first.failure, "");
    EXPECT_EQ(listed(first), (Shots{">Sin tipo", ">Percepción IVA"}));
    EXPECT_EQ(kind(1, 0, "Retenciones_Tipos:Elegir", "LOC:TIPO"), "P");

    // The tab and the kind come back; the radio shows it.
    Outcome again = run(Retenciones_Tipos_Elegir, SelectRecord, "snapshot\npress \"Retención\"\npress ?Salir");
    ASSERT_EQ(again.failure, "");
    const Json shot = of_kind(again.events, "snapshot").at(0);
    EXPECT_EQ(control(shot, "?CurrentTab")["tab"], 4);
    EXPECT_EQ(control(shot, "?LOC:TIPO")["value"], "P");
    EXPECT_EQ(column(shot, 1), ">Percepción IVA");
    EXPECT_EQ(kind(1, 0, "Retenciones_Tipos:Elegir", "LOC:TIPO"), "R") << "kept without Aplicar Filtro";

    // Neither the twin nor another user sees it.
    EXPECT_EQ(kind(1, 0, "Retenciones_Tipos2:Elegir", "LOC:TIPO"), "");
    // User 4 still lands on the kind tab, as the list shows, but has no kind stored, so the type
    // with an empty kind is what appears.
    SSEC::set_current_user(4);
    Outcome other = run(Retenciones_Tipos_Elegir, SelectRecord, "snapshot\npress ?Salir");
    EXPECT_EQ(listed(other), Shots{">Sin tipo"});
}

// The third tab sorts by code, so row 1 is OTRO, ahead of PIVA, RGAN, RIVA and SINT.
TEST_F(FiscalTest, TheTwinLeavesTheChosenTypeInTheAliasBuffer) {
    // Cleared beforehand so that a blank buffer at the end proves the twin did not write to it.
    CBTRETT.clear();
    Outcome r = run(Retenciones_Tipos2_Elegir, SelectRecord, "tab ?CurrentTab 3\nselect ?List 1\npress \"&Elegir\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(rt::clip(CBTRETT2.ID_TIPO_RETEN)), "OTRO");
    EXPECT_TRUE(CBTRETT.is_blank());
}

// Each text drops at least one row: "0" removes 91, "9" removes 80, "5" removes 4, and "R" leaves
// RGAN and RIVA out of five types.
TEST_F(FiscalTest, CodeTabsThatFilterKeepOnlyTheCodesThatBeginWithTheText) {
    const struct {
        void (*picker)();
        const char* steps;
        const char* codes;
    } cases[] = {
        {Cbtes_Tipos_COT_ARBA_Elegir, "tab ?CurrentTab 3\ntype ?AACPCBTT:ID_AR_ARBA_COT_CBTETIPO \"0\"", ">01|06"},
        {Documentos_Tipos_COT_ARBA_Elegir, "tab ?CurrentTab 3\ntype ?AACDOCT:ID_AR_ARBA_COT_TIPO_DOC \"9\"", ">96"},
        {Productos_TasaIva_Elegir, "tab ?CurrentTab 3\ntype ?PIVA:ID_IVA \"5\"", ">5"},
        {Retenciones_Tipos_Elegir, "tab ?CurrentTab 3\ntype ?CBTRETT:ID_TIPO_RETEN \"R\"", ">RGAN|RIVA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Outcome r = run(c.picker, SelectRecord, std::string(c.steps) + "\nsnapshot\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), Shots{c.codes});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
    }
}

// The codes CF and RI fall in the same order as their names, so the two tabs are expected to show
// equal lists. Column 0 holds the code and column 1 the name.
TEST_F(FiscalTest, IvasHasNoSearchInsideAndItsSecondTabSortsByCode) {
    Outcome r = run(Ivas_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 2\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0), (Shots{">CF|RI", ">CF|RI"}));
    EXPECT_EQ(listed(r, 1), (Shots{">Consumidor Final|Responsable Inscripto", ">Consumidor Final|Responsable Inscripto"}));
}

// Rates are padded on the left to a fixed width: 10.5 becomes nine characters with four decimals,
// and the internal tax twelve characters with eight. The blanks are part of the expected text.
TEST_F(FiscalTest, PercentagesShowTheirPlaces) {
    Outcome tasa = run(Productos_TasaIva_Elegir, SelectRecord, "snapshot\npress ?Salir");
    EXPECT_EQ(listed(tasa, 2), Shots{">  10.5000|  21.0000"});
    Outcome imp = run(Imp_Internos_Elegir, SelectRecord, "snapshot\npress ?Salir");
    EXPECT_EQ(listed(imp, 2), Shots{"> 70.12345678"});
}

// The same button gives two answers: with SelectRecord, leaving means nothing was picked; with
// request 0 there was nothing to pick, so leaving completes the call.
TEST_F(FiscalTest, SalirAnswersCancelledWhenPickingAndCompletedOtherwise) {
    for (auto [request, answer] : {std::pair{SelectRecord, RequestCancelled}, {std::uint8_t{0}, RequestCompleted}}) {
        Outcome r = run(Cbtes_Tipos_COT_ARBA_Elegir, request, "press ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GlobalResponse, answer);
    }
}

}  // namespace
