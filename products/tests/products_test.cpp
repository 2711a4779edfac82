/*
 * Drives the two product pickers with scripts and compares the rows listed, the filters traced and
 * the SQL run. SetUp stores five products that differ in family, unit, saleable flag and stock,
 * plus a price list, a branch and stock movements. The pickers also read the global business unit
 * and branch, so a test sets these before it opens a picker and TearDown resets them. Choices made
 * in the nested family and price list pickers come back as filters on the product list.
 */
#include "products/pickers/products.h"

#include <gtest/gtest.h>

#include "core/services/user_vars.h"

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/products.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Products by description: Agua (family 1, unit UN1, keeps stock), Bolsa (family 2, not saleable,
// unit UN2), Caja (family 1, no unit, in list 1), Dado (inactive), O'Brien (family 2, empty unit).
class ProductPicker : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO"}, {{"1", "Bebidas", "1"}, {"2", "Envases", "1"}});
        insert("Productos",
               {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ID_FAMILIA", "ID_UNID_NEGOCIO", "ACTIVO", "VENDIBLE",
                "MANEJA_STOCK", "ID_PROVEEDOR"},
               {{"P1", "Agua", "1", "UN1", "1", "1", "1", "0"},
                {"P2", "Bolsa", "2", "UN2", "1", "0", "0", "3"},
                {"P3", "Caja", "1", "", "1", "1", "0", "0"},
                {"P4", "Dado", "1", "UN1", "0", "1", "0", "0"},
                {"P5", "O'Brien", "2", "", "1", "1", "0", "0"}});
        // Caja's unit becomes NULL while O'Brien's stays an empty text, so each of the last two
        // alternatives in the unit filter has a product that needs it.
        execute("UPDATE Productos SET ID_UNID_NEGOCIO = NULL WHERE ID_PRODUCTO = 'P3'");
        insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "ACTIVO", "FLAG_PERMITIR_USU"},
               {{"1", "General", "1", "2"}});
        insert("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "PRECIO"}, {{"1", "P3", "10"}});
        // Ties branch 4 to warehouse F1/L1; with this branch set, stock and client orders are
        // counted there alone.
        insert("Empresas_Suc", {"ID_SUCURSAL", "DESCRIPCION", "ID_DEP_FISICO", "ID_DEP_LOGICO"},
               {{"4", "Centro", "F1", "L1"}});
        // P1: 12 in F1/L1 less 2 out, 5 elsewhere, 3 ordered by clients in F1/L1, 4 on a purchase order.
        insert("Productos_Stock_Mov", {"ID_MOV", "ID_PRODUCTO", "ID_DEP_FISICO", "ID_DEP_LOGICO", "TIPO", "CANTIDAD"},
               {{"1", "P1", "F1", "L1", "0", "12"}, {"2", "P1", "F1", "L1", "0", "-2"}, {"3", "P1", "F2", "L2", "0", "5"},
                {"4", "P1", "F1", "L1", "1", "3"}, {"5", "P1", "F2", "L2", "2", "4"}});
        execute("UPDATE Productos_Stock_Mov SET FECHA = ?", {db::DateParam{rt::today()}});
    }
    // The globals outlive a test, and a unit or branch left set would change the next picker's
    // filter or stock figures.
    void TearDown() override {
        GLO.ID_UNID_NEGOCIO = std::string();
        GLO.ID_SUCURSAL = 0;
        PickersTest::TearDown();
    }
    // Collects the filters the picker traced, in order; the prefix cut off is 21 characters long.
    static std::vector<std::string> filters(const Outcome& r) {
        std::vector<std::string> out;
        for (const Json& t : of_kind(r.events, "trace")) {
            const std::string text = t["text"];
            if (text.rfind("filtro en productos: ", 0) == 0) out.push_back(text.substr(21));
        }
        return out;
    }
};

TEST_F(ProductPicker, TheFilterJoinsTheSaleableTickTheDescriptionAndTheBusinessUnit) {
    GLO.ID_UNID_NEGOCIO = "UN1";
    Outcome r = run(Productos_Elegir, SelectRecord,
                    "snapshot\npress ?Loc:MostrarsoloVendibles\nsnapshot\npress ?AplicarFiltro\nsnapshot\n"
                    "type ?Loc:FiltroDesc \"'Brien\"\npress ?AplicarFiltro2\nsnapshot\npress ?LimpiarFiltro\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    const std::string unit = "(A.Id_Unid_Negocio = ? OR A.Id_Unid_Negocio IS NULL OR A.Id_Unid_Negocio = '')";
    // Four filters stand against five snapshots: pressing the tick alone sets none, so the first
    // two snapshots share the opening filter. Clearing drops the description but keeps the
    // saleable condition, so the last filter equals the second.
    EXPECT_EQ(filters(r), (std::vector<std::string>{"+" + unit, "+A.Vendible = 1 And " + unit,
                                                    "+A.Vendible = 1 AND A.Descripcion_Detallada LIKE ? And " + unit,
                                                    "+A.Vendible = 1 And " + unit}));
    // The first three lists are alike because Bolsa is already out by its unit, UN2, before the
    // saleable condition also excludes it; Dado is inactive.
    EXPECT_EQ(listed(r, 1), (Shots{">Agua|Caja|O'Brien", ">Agua|Caja|O'Brien", ">Agua|Caja|O'Brien", ">O'Brien",
                                  ">Agua|Caja|O'Brien"}))
        << "the tick waits for Aplicar Filtro; the quote is matched as typed";
}

TEST_F(ProductPicker, TheFamilyAndPriceListTabsFollowTheirButtons) {
    // After each ?Elegir... button the following lines act on the nested picker: row 2 there is
    // the family Envases, and the only price list is General, which holds just Caja. Tab 7 lists
    // every active product until a list is chosen.
    Outcome r = run(Productos_Elegir, SelectRecord,
                    "tab ?CurrentTab 3\nsnapshot\npress ?ElegirFamilia\nselect ?List 2\npress ?Elegir\nsnapshot\n"
                    "tab ?CurrentTab 7\nsnapshot\npress ?ElegirLista\npress ?Elegir\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Agua|Caja", ">Bolsa|O'Brien", ">Agua|Bolsa|Caja|O'Brien", ">Caja"}))
        << "tab 3 starts on the highlighted product's family";
}

TEST_F(ProductPicker, StockColumnsFollowTheTickTheBranchAndTheProductsOwnFlag) {
    // One run gives both states: the first press ticks the box and the second clears it, each
    // followed by ?AplicarFiltro. The branch is set before the picker opens.
    auto stock = [&](std::int16_t branch) {
        GLO.ID_SUCURSAL = branch;
        Outcome r = run(Productos_Elegir, SelectRecord,
                        "press ?Loc:CalcularStock\npress ?AplicarFiltro\nsnapshot\npress ?Loc:CalcularStock\n"
                        "press ?AplicarFiltro\nsnapshot\npress ?Cancelar");
        EXPECT_EQ(r.failure, "");
        auto shots = of_kind(r.events, "snapshot");
        // The cells without the picture's blanks.
        auto cells = [&](std::size_t shot, std::size_t col) {
            std::string out;
            for (char ch : column(shots.at(shot), col))
                if (ch != ' ') out += ch;
            return out;
        };
        // Columns 3, 4 and 5 of the ticked view, then columns 3 and 4 of the unticked one.
        return Shots{cells(0, 3), cells(0, 4), cells(0, 5), cells(1, 3), cells(1, 4)};
    };
    const Shots with_branch = stock(4);
    EXPECT_EQ(with_branch.at(0).substr(0, 6), ">7.00|") << with_branch.at(0);   // 10 in the branch less 3 pending
    // Column 4 shows the 3 units ordered by clients that column 3 has already taken off.
    EXPECT_EQ(with_branch.at(1).substr(0, 6), ">3.00|");
    // The order for 4 lies in F2/L2, outside the branch's warehouse, and is shown all the same.
    EXPECT_EQ(with_branch.at(2).substr(0, 6), ">4.00|") << "purchase orders of every warehouse";
    EXPECT_EQ(with_branch.at(0), ">7.00|0.00|0.00|0.00") << "products without stock show 0";
    EXPECT_EQ(with_branch.at(3), ">0.00|0.00|0.00|0.00") << "unticked: never another row's figures";
    EXPECT_EQ(with_branch.at(4), ">0.00|0.00|0.00|0.00");
    // Without a branch both warehouses add up, 12 - 2 + 5 = 15, and the 3 pending units are not
    // taken off. This second run relies on the first one having closed with the box unticked,
    // since its first press must tick it.
    EXPECT_EQ(stock(0).at(0).substr(0, 7), ">15.00|") << "without a branch: the stock itself; the boxes start unticked "
                                                         "from the values kept at the last closing";
}

TEST_F(ProductPicker, APagesStockIsReadByOneStatementKeptUntilAFilterIsApplied) {
    // Caja keeps stock too: 7 in, nothing else.
    execute("UPDATE Productos SET MANEJA_STOCK = 1 WHERE ID_PRODUCTO = 'P3'");
    insert("Productos_Stock_Mov", {"ID_MOV", "ID_PRODUCTO", "ID_DEP_FISICO", "ID_DEP_LOGICO", "TIPO", "CANTIDAD"},
           {{"6", "P3", "F1", "L1", "0", "7"}});
    // Runs over the whole table again because the row just added has no date yet.
    execute("UPDATE Productos_Stock_Mov SET FECHA = ?", {db::DateParam{rt::today()}});
    // Stores the tick as the user's saved value, so the picker opens with stock already switched
    // on and the opening page itself has to read it.
    UsuarioVar_Grabar(1, 0, "Productos:Elegir", "Loc:CalcularStock", "1");
    const Outcome r = run(Productos_Elegir, SelectRecord,
                          "snapshot\ntab ?CurrentTab 4\ntab ?CurrentTab 1\nsnapshot\npress ?AplicarFiltro\nsnapshot\n"
                          "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // Each snapshot closes one count and opens the next, so three snapshots give four counts, the
    // last covering the steps after the final one.
    std::vector<int> reads{0};   // stock statements before each snapshot
    for (const Json& e : r.events) {
        if (e["kind"] == "snapshot") reads.push_back(0);
        // The stock statement is recognised by this piece of its text; changing the query's
        // wording means changing it here as well.
        if (e["kind"] == "sql" && e["text"].get<std::string>().find("SUM(CASE WHEN TIPO") != std::string::npos) ++reads.back();
    }
    EXPECT_EQ(reads, (std::vector<int>{1, 0, 1, 0})) << "the opening reads Agua's and Caja's in one statement, the tabs "
                                                        "list them again from what was kept, the filter reads afresh";
    std::string figures;
    for (char ch : column(of_kind(r.events, "snapshot").at(2), 3))
        if (ch != ' ') figures += ch;
    // With no branch set, Agua has 15 and Caja 7. Bolsa and O'Brien do not keep stock and show 0,
    // so figures shared out to the wrong row would be noticed.
    EXPECT_EQ(figures, ">15.00|0.00|7.00|0.00") << "each row its own product's figures";
}

TEST_F(ProductPicker, ChoosingLeavesTheProductAndItsFamilyInTheBuffers) {
    // Row 2 in order of description is Bolsa, which is P2 of family 2.
    Outcome r = run(Productos_Elegir, SelectRecord, "select ?List 2\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(PRO.ID_PRODUCTO.get().text()).substr(0, 2), "P2");
    EXPECT_EQ(PROFAM.ID_FAMILIA.get().integer(), 2);
    // Accepts a field that is empty or filled with blanks: no other character may be found in it.
    EXPECT_EQ(std::string(PRO2.ID_PRODUCTO.get().text()).find_first_not_of(' '), std::string::npos)
        << "the second set stays as it was";
}

TEST_F(ProductPicker, TheSecondSetStartsFromActiveProductsAndReplacesItOnTheFamilyTab) {
    Outcome r = run(Productos2_Elegir, SelectRecord, "snapshot\ntab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // The family filter has no leading + and takes the place of the first one, so it has to repeat
    // A.Activo = 1. Without that, Dado, which is inactive but also of family 1, would appear next
    // to Agua and Caja.
    EXPECT_EQ(filters(r), (std::vector<std::string>{"+ A.Activo = 1", "A.Activo = 1 And A.Id_Familia = ?"}));
    EXPECT_EQ(listed(r, 1), (Shots{">Agua|Bolsa|Caja|O'Brien", ">Agua|Caja"}));
}

}  // namespace
