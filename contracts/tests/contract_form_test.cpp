// The contract record form on small fixtures: how each line is priced, the first line a caller
// asks for and its repricing, the activity's age, sex and quota, and a system record.
#include "contracts/contract_form/form.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "clients/calls.h"
#include "contracts/price_picker.h"
#include "contracts/tests/contracts_fixture.h"
#include "core/tests/rows_text.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/runtime/display.h"
#include "outside/runtime/picture.h"
#include "testing/keyed_reads.h"
#include "testing/shell_run.h"

namespace {

using scripted::Outcome;

// Client 10 (male, no list), 11 (female, list 1, VAT-registered); types 1 Cuota (lines) and
// 2 Natación (one activity); products at 100 (VAT 21 %), 40 and one priced by its formula;
// family 5 (activity Natación) with room 3 (girls, 4 to 5 years, quota 2) and timetables 31, 32.
class ContractForm : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        insert("VALORES_MONEDAS", {"ID_MONEDA", "COTIZACION"}, {{"PES", "1"}});
        insert("PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "PORC", "PORC1"}, {{"21", "IVA 21", "21", "21"}, {"0", "Exento", "0", "0"}});
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "FECHA_NAC", "SEXO", "ID_IVA", "ID_LISTA_PRECIO", "ACTIVO"},
               {{"10", "Pérez Juan", "2021-03-10", "M", "CF", "0", "1"}, {"11", "Gómez Ana", "2015-08-01", "F", "RI", "1", "1"}});
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FLAG_MONOPRODUCTO", "FLAG_FACT_TITULAR",
                                   "ID_TIPO_CBTE_RI", "ID_TIPO_CBTE_NO_RI"},
               {{"1", "Cuota", "1", "0", "1", "FA", "FB"}, {"2", "Natación", "1", "1", "0", "FA", "FB"}});
        insert("Cbtes_Tipos", {"ID_TIPO_CBTE", "DESCRIPCION", "LETRA", "ACTIVO", "COMPROMETE_FACTURA"},
               {{"FA", "Factura A", "A", "1", "1"}, {"FB", "Factura B", "B", "1", "1"}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION", "DESCRIPCION_DETALLADA", "ID_IVA", "PRECIO_GRAVADO", "ID_MONEDA_P",
                             "FLAG_PRECIO_FOR", "PRECIO_FORMULA", "ID_FAMILIA", "CANT_HORARIOS", "ACTIVO"},
               {{"CIEN", "Cien", "Producto de cien", "21", "100", "PES", "0", "", "", "0", "1"},
                {"CUARENTA", "Cuarenta", "Producto de cuarenta", "0", "40", "PES", "0", "", "", "0", "1"},
                {"FORMULA", "Fórmula", "Producto por fórmula", "21", "999", "PES", "1", "50 + 25", "", "0", "1"},
                {"NATA", "Natación", "Natación infantil", "21", "200", "PES", "0", "", "5", "0", "1"}});
        insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "ACTIVO", "FLAG_PERMITIR_USU", "CANT_CUOTAS"},
               {{"1", "Socios", "1", "2", "1"}});
        insert("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "ID_MONEDA", "PRECIO"}, {{"1", "CIEN", "PES", "80"}});
        insert("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO", "FLAG_VALIDA_CUPO"}, {{"5", "Natación", "1", "1"}});
        insert("PROD_FAMILIAS_SALAS", {"ID_PROD_FAMILIA_SALA", "ACTIVO", "ID_FAMILIA", "DESCRIPCION", "CUPO", "EDAD_MIN",
                                       "EDAD_MAX", "SEXO", "FLAG_EDAD_ESCOLAR"},
               {{"3", "1", "5", "Sala Chicas", "2", "4", "5", "F", "0"}, {"4", "1", "5", "Sala Libre", "1", "0", "0", "N", "0"}});
        insert("Prod_Familias_Horarios", {"ID_PROD_FAMILIA_HORARIO", "ID_FAMILIA", "DESCRIPCION", "ACTIVO", "DIA", "CUPO"},
               {{"31", "5", "Mañana", "1", "1", "1"}, {"32", "5", "Tarde", "1", "3", "5"}});
        GLO.EVENTO = 0;
        GLO.ID_PRODUCTO = std::string();
        GLO.ID_CLIENTE = 0;
    }
    void TearDown() override {
        clients::set_call_hook({});
        GLO.EVENTO = 0;
        GLO.ID_PRODUCTO = std::string();
        ContractsTest::TearDown();
    }
    // A stored contract of the client and type, from today for a year.
    void contract(int id, int client, int type, const std::string& flags = "0") {
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "ACTIVO", "FECHA_ALTA", "FECHA_DESDE", "FECHA_HASTA",
                             "FLAG_SISTEMA", "PORC_BONIF", "IMP_BONIF"},
               {{std::to_string(id), std::to_string(client), std::to_string(type), "1", "2026-01-01", "2026-01-01",
                 "2027-01-01", flags, "0", "0"}});
    }
    static Outcome open(std::uint8_t request, const std::string& script) { return run(request, script, Contratos_Ficha); }
    // What the control shows, without the blanks its picture pads it with.
    static std::string value(const scripted::Outcome& r, std::string_view label) { return text_of(shown(r, label)); }
    static std::string text_of(const core::Json& control) {
        const std::string text = control["text"].get<std::string>();
        const std::size_t from = text.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : std::string(rt::clip(text.substr(from)));
    }
    static long long number(const scripted::Outcome& r, std::string_view label) { return rt::Value(value(r, label)).integer(); }
};

TEST_F(ContractForm, EachLineIsPricedByItsTypedPriceItsFormulaOrItsProductAndTheTotalsFollow) {
    contract(50, 10, 1);
    execute("UPDATE Contratos SET PORC_BONIF = 10, IMP_BONIF = 5 WHERE ID_CONTRATO = 50");
    // product, item, typed price, line formula, billable
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "PRECIO_FORMULA", "FLAG_FACTURABLE"},
           {{"50", "1", "CIEN", "1", "70", "10", "1"},      // typed wins over the formula
            {"50", "2", "CIEN", "1", "0", "2 * 30", "1"},   // the line's formula
            {"50", "3", "FORMULA", "2", "0", "", "1"},      // the product's formula, not its price
            {"50", "4", "CIEN", "1", "0", "", "1"},         // the product's own price
            {"50", "5", "CUARENTA", "3", "0", "", "0"}});   // not billable: in no total
    fetch_contract(50);
    Outcome r = open(ChangeRecord, "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 8, "?CHILDLIST"), Shots{">100.0000|100.0000|75.0000|100.0000|40.0000"}) << "del Producto";
    EXPECT_EQ(listed(r, 10, "?CHILDLIST"), Shots{">70.0000|60.0000|75.0000|100.0000|40.0000"}) << "Asignado";
    EXPECT_EQ(listed(r, 11, "?CHILDLIST"), Shots{">84.7000|72.6000|90.7500|121.0000|40.0000"}) << "Precio C/Iva";
    // 84.70 + 72.60 + 2 × 90.75 + 121 = 459.80; less 10 % and 5: 408.82
    EXPECT_EQ(value(r, "?LOC:TOTALCONIVA"), "459.80");
    EXPECT_EQ(value(r, "?LOC:TOTALCONDESC"), "408.82");
    EXPECT_TRUE(messages(r).empty());
}

TEST_F(ContractForm, AFailingFormulaIsToldWithItsTextAndPricesTheLineAtZero) {
    contract(51, 10, 1);
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "PRECIO_FORMULA", "FLAG_FACTURABLE"},
           {{"51", "1", "CIEN", "1", "0", "NoExiste(1)", "1"}});
    fetch_contract(51);
    Outcome r = open(ChangeRecord, "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_TRUE(messages(r)[0].starts_with("Ocurrió un error al calcular la el precio.|")) << messages(r)[0];
    EXPECT_TRUE(messages(r)[0].ends_with("||NoExiste(1)")) << messages(r)[0];
    EXPECT_EQ(listed(r, 10, "?CHILDLIST"), Shots{">0.0000"});
}

// A caller's event 67 starts the new contract with one line of its product, which the type and
// the client price again.
TEST_F(ContractForm, AnEvent67ContractStartsWithOneLineRepricedWhenTheClientChanges) {
    GLO.EVENTO = 67;
    for (const char* product : {"", "CIEN"}) {
        SCOPED_TRACE(product);
        GLO.ID_PRODUCTO = std::string(product);
        CONT.clear();
        Outcome r = open(InsertRecord, "snapshot\ntype ?CONT:ID_TIPO_CON \"1\"\ntype ?CONT:ID_CLIENTE \"11\"\nsnapshot\n"
                                       "press ?Cancelar\nanswer 1");
        ASSERT_EQ(r.failure, "");
        if (*product == '\0') {
            EXPECT_EQ(listed(r, 0, "?CHILDLIST"), (Shots{"", ""}));
            continue;
        }
        EXPECT_EQ(listed(r, 0, "?CHILDLIST"), (Shots{">CIEN", ">CIEN"}));
        EXPECT_EQ(listed(r, 6, "?CHILDLIST"), (Shots{">1.0000", ">1.0000"})) << "a quantity of 1";
        // Client 11 brings its price list, where the product costs 80.
        EXPECT_EQ(listed(r, 10, "?CHILDLIST"), (Shots{">100.0000", ">80.0000"}));
        EXPECT_EQ(number(r, "?CONT:ID_LISTA_PRECIO"), 1);
        EXPECT_EQ(value(r, "?CONT:ID_TIPO_CBTE"), "FA") << "the VAT-registered client's voucher type";
        EXPECT_EQ(value(r, "?LOC:TOTALCONIVA"), "96.80");
    }
}

// A line typed in place is priced with its product's VAT, as a stored one is.
TEST_F(ContractForm, ALineTypedInPlaceIsPricedWithItsProductsVat) {
    CONT.clear();
    Outcome r = open(InsertRecord, "type ?CONT:ID_TIPO_CON \"1\"\ntype ?CONT:ID_CLIENTE \"10\"\ntab ?CurrentTab 2\n"
                                   "press ?Agregar\ntype ?EIP:1 \"CIEN\"\nkey Enter\n"
                                   "press ?Agregar\ntype ?EIP:1 \"CUARENTA\"\nkey Enter\nsnapshot\n"
                                   "press ?Cancelar\nanswer 1");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 11, "?CHILDLIST"), Shots{"121.0000|>40.0000"});
    EXPECT_EQ(value(r, "?LOC:TOTALCONIVA"), "161.00");
}

// School ages counted in 2024 for a room of 4 to 5 years.
TEST(ContractAge, SchoolAgesCountTheBirthDateByTheSchoolYear) {
    const struct {
        rt::Date birth;
        int age, minimum, maximum;
        bool school, server;
        bool accepted;
    } cases[] = {
        {rt::date_of(2018, 6, 30), 6, 4, 5, true, false, false},
        {rt::date_of(2018, 7, 1), 6, 4, 5, true, false, true},    // six in July: still in the room's year
        {rt::date_of(2020, 6, 30), 4, 4, 5, true, false, true},
        {rt::date_of(2020, 7, 1), 4, 4, 5, true, false, false},   // four in 2024, but after June
        {rt::date_of(2020, 7, 1), 4, 4, 5, true, true, true},     // the server's age decides
        {rt::date_of(2020, 7, 1), 3, 4, 5, false, false, false},
        {rt::date_of(2020, 7, 1), 5, 4, 5, false, false, true},
        {rt::date_of(2000, 1, 1), 24, 0, 0, false, false, true},  // no limits
        {0, 0, 4, 5, false, false, true},                         // no age
    };
    for (const auto& c : cases)
        EXPECT_EQ(contracts::form::age_accepted(c.age, c.birth, 2024, c.minimum, c.maximum, c.school, c.server), c.accepted)
            << rt::date_to_iso(c.birth) << " age " << c.age;
}

TEST_F(ContractForm, TheServersAgeCountsWholeYearsToTodayOrToTheEndOfJuneForSchoolAges) {
    const rt::Ymd now = rt::ymd_of(rt::today());
    auto born = [&](int years_ago, int month, int day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", now.year - years_ago, month, day);
        return std::string(text);
    };
    const struct {
        std::string json;
        long long age;
    } cases[] = {
        {R"({"Fecha_Nac":")" + born(10, 1, 1) + R"(","Flag_Valida_Edad_Escolar":"0"})", 10},
        {R"({"Fecha_Nac":")" + born(5, 6, 30) + R"(","Flag_Valida_Edad_Escolar":"1"})", 5},
        {R"({"Fecha_Nac":")" + born(5, 7, 1) + R"(","Flag_Valida_Edad_Escolar":"1"})", 4},
        {R"({"Fecha_Nac":"","Flag_Valida_Edad_Escolar":"0"})", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(XRESP("SELECT dbo.CFJ_Contrato_Cli_Edad(?)", {c.json}), 0) << c.json;
        EXPECT_EQ(rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer(), c.age) << c.json;
    }
}

// The occupied places of the activity over a period: active contracts of its products, the one
// being changed left out; per timetable, only those that took it.
TEST_F(ContractForm, TheQuotaFunctionsCountTheActivitysContractsOverThePeriod) {
    contract(60, 10, 2);
    contract(61, 11, 2);
    contract(62, 11, 2);
    execute("UPDATE Contratos SET ACTIVO = 0 WHERE ID_CONTRATO = 62");
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "ID_PROD_FAMILIA_SALA", "FLAG_FACTURABLE"},
           {{"60", "1", "NATA", "1", "3", "1"}, {"61", "1", "NATA", "1", "3", "1"}, {"62", "1", "NATA", "1", "3", "1"}});
    insert("Contratos_Prod_Horarios", {"ID_CONTRATO_PROD_HORARIO", "ID_CONTRATO", "ITEM", "ID_PROD_FAMILIA_HORARIO"},
           {{"1", "60", "1", "31"}, {"2", "61", "1", "32"}});
    const struct {
        int timetable;
        rt::Date from, to;
        int left_out;
        long long quota, taken;
    } cases[] = {
        {0, rt::date_of(2026, 3, 1), rt::date_of(2026, 4, 1), 0, 2, 2},
        {0, rt::date_of(2026, 3, 1), rt::date_of(2026, 4, 1), 60, 2, 1},   // the contract being changed
        {0, rt::date_of(2027, 2, 1), rt::date_of(2027, 3, 1), 0, 2, 0},    // after both contracts
        {31, rt::date_of(2026, 3, 1), rt::date_of(2026, 4, 1), 0, 1, 1},
        {32, rt::date_of(2026, 3, 1), rt::date_of(2026, 4, 1), 61, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timetable);
        ASSERT_EQ(XRESP("SELECT dbo.CF_Prod_Familias_Cupo(?, ?, ?, ?), dbo.CF_Contratos_Cupos_Contar_Rangos(?, ?, ?, ?, ?, ?, ?)",
                        {std::int64_t{5}, std::int64_t{3}, std::int64_t{c.timetable}, std::string("NATA"), std::int64_t{5},
                         std::int64_t{3}, std::int64_t{c.timetable}, std::string("NATA"), db::DateParam{c.from},
                         db::DateParam{c.to}, std::int64_t{c.left_out}}),
                  0)
            << rt::error_text();
        EXPECT_EQ(rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer(), c.quota);
        EXPECT_EQ(rt::Value(std::string(rt::clip(XR.COL2.get().text()))).integer(), c.taken);
    }
}

// A single-product contract: the activity's product from the product-and-price picker, a room
// for girls chosen for a boy (a warning only), and the quota of the activity's room full.
TEST_F(ContractForm, TheActivityTabWarnsOfTheRoomsSexAndRefusesAFullQuota) {
    contract(60, 11, 2);
    contract(61, 11, 2);
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "ID_PROD_FAMILIA_SALA", "FLAG_FACTURABLE"},
           {{"60", "1", "NATA", "1", "3", "1"}, {"61", "1", "NATA", "1", "3", "1"}});
    clients::set_call_hook([](std::string_view name, std::vector<rt::Value>&) {
        if (name != "PRECIOS_CONTRATOS:ELEGIR@F") return false;
        GLO.ID_PRODUCTO = std::string("NATA");
        GlobalResponse = RequestCompleted;
        return true;
    });
    GLO.ID_CLIENTE = 10;
    CONT.clear();
    Outcome r = open(InsertRecord,
                     "type ?CONT:ID_TIPO_CON \"2\"\ntype ?CONT:FECHA_HASTA_D \"31/12/2027\"\n"
                     "press ?Lookup:Producto\ntype ?LOC:ID_PROD_FAMILIA_SALA \"3\"\npress ?SelectHorarios\nsnapshot\n"
                     "press ?Cancelar\nanswer 1");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(shown(r, "?Tab:Productos")["hidden"].get<bool>());
    EXPECT_FALSE(shown(r, "?Tab:Producto")["hidden"].get<bool>());
    EXPECT_EQ(value(r, "?LOC:PRODUCTO_DESCRIPCION"), "Natación infantil");
    EXPECT_EQ(value(r, "?LOC:PRECIOCONIVA"), "242.0000");
    EXPECT_EQ(value(r, "?LOC:SALADESCRIPCION"), "Sala Chicas") << "the room stays chosen";
    EXPECT_EQ(messages(r), (Shots{"La sala no corresponde al sexo requerido.",
                                  "Cupo no disponible para Natación|El cupo establecido es de 2|La ocupación actual es de 2"
                                  "|Actividad sin cupo disponible",
                                  "Se perderán los cambios realizados.|¿Abandona el registro?"}));
}

// The price row chosen in the product-and-price picker gives the contract its list, which then
// prices the activity; a choice without a list leaves the contract's list alone.
TEST_F(ContractForm, TheProductButtonTakesTheChosenPriceListIntoTheContract) {
    insert("Prod_Listas_Precios_Items", {"ID_LISTA_PRECIO", "ID_PRODUCTO", "ID_MONEDA", "PRECIO"}, {{"1", "NATA", "PES", "150"}});
    struct Case {
        int chosen;
        std::string list, description, price;
    };
    for (const Case& c : {Case{1, "00001", "Socios", "181.5000"}, Case{0, "00000", "", "242.0000"}}) {
        clients::set_call_hook([&c](std::string_view name, std::vector<rt::Value>&) {
            if (name != "PRECIOS_CONTRATOS:ELEGIR@F") return false;
            GLO.ID_PRODUCTO = std::string("NATA");
            Lista_Precios_Elegida = rt::Decimal(c.chosen);
            GlobalResponse = RequestCompleted;
            return true;
        });
        GLO.ID_CLIENTE = 10;
        CONT.clear();
        Outcome r = open(InsertRecord, "type ?CONT:ID_TIPO_CON \"2\"\npress ?Lookup:Producto\nsnapshot\npress ?Cancelar\nanswer 1");
        ASSERT_EQ(r.failure, "") << c.chosen;
        EXPECT_EQ(value(r, "?CONT:ID_LISTA_PRECIO"), c.list) << c.chosen;
        EXPECT_EQ(value(r, "?PROLP:DESCRIPCION"), c.description) << c.chosen;
        EXPECT_EQ(value(r, "?LOC:PRECIOCONIVA"), c.price) << c.chosen;
    }
}

TEST_F(ContractForm, AnAgeOutsideTheRoomsIsRefusedAndTheFocusGoesBackToTheRoom) {
    ASSERT_EQ(core::set_parameter("Calc_Edad_Func", "1"), "");
    execute("UPDATE Clientes SET FECHA_NAC = ? WHERE ID_CLIENTE = 11", {db::DateTimeParam{rt::today() - 365 * 10, 0}});
    GLO.ID_CLIENTE = 11;
    CONT.clear();
    Outcome r = open(InsertRecord, "type ?CONT:ID_TIPO_CON \"2\"\ntype ?LOC:ID_PRODUCTO \"NATA\"\n"
                                   "type ?LOC:ID_PROD_FAMILIA_SALA \"3\"\nsnapshot\npress ?Cancelar\nanswer 1");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Verifique la edad para la actividad seleccionada",
                                  "Se perderán los cambios realizados.|¿Abandona el registro?"}));
    EXPECT_EQ(number(r, "?LOC:EDAD"), 9);
    EXPECT_EQ(sent("CFJ_Contrato_Cli_Edad"), 2) << "at opening and on the room";
}

TEST_F(ContractForm, ASystemRecordOpensOnItsAutomaticDebitAlone) {
    contract(70, 10, 1, "1");
    fetch_contract(70);
    Outcome r = open(ChangeRecord, "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Solo esta permitido modificar el débito automático y campos adicionales por ser un "
                                 "registro de sistema."});
    for (const char* tab : {"?Tab:General", "?Tab:Productos", "?Tab:Observaciones", "?Tab:Producto"})
        EXPECT_TRUE(shown(r, tab).value("disabled", false)) << tab;
    EXPECT_FALSE(shown(r, "?Tab:Debito").value("disabled", true));
    EXPECT_FALSE(shown(r, "?Tab:Baja").value("disabled", true));
    EXPECT_EQ(shown(r, "?CurrentTab").value("tab", 0), 5);
}

TEST_F(ContractForm, AnInactiveContractNeedsItsEndAndItsReasonAndTakesTodayAsItsEnd) {
    contract(71, 10, 1);
    fetch_contract(71);
    Outcome r = open(ChangeRecord, "press ?CONT:ACTIVO\nsnapshot\npress ?CONT:ACTIVO\nsnapshot\npress ?Cancelar\nanswer 1");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(scripted::control(shots[0], "?CONT:FECHA_BAJA_D").value("required", false));
    EXPECT_TRUE(scripted::control(shots[0], "?CONT:ID_MOTIVO_EST").value("required", false));
    EXPECT_EQ(text_of(scripted::control(shots[0], "?CONT:FECHA_BAJA_D")),
              text_of(core::Json{{"text", rt::format(rt::Value(static_cast<long long>(rt::today())), "@d6")}}));
    EXPECT_FALSE(scripted::control(shots[1], "?CONT:FECHA_BAJA_D").value("required", false));
    EXPECT_EQ(text_of(scripted::control(shots[1], "?CONT:FECHA_BAJA_D")), "");
}

// The lines of a stored contract are read with their products, VAT rates and prices at once: the
// opening sends as many statements for five lines as for two, and prices them as before.
TEST_F(ContractForm, AStoredContractOpensWithTheSameStatementsWhateverItsNumberOfLines) {
    std::vector<std::size_t> counts;
    for (const int lines : {1, 2, 5}) {   // the first opening of the program also opens the tables
        const int id = 70 + lines;
        contract(id, 11, 1);
        for (int item = 1; item <= lines; ++item)
            insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "FLAG_FACTURABLE"},
                   {{std::to_string(id), std::to_string(item), item % 2 ? "CIEN" : "CUARENTA", "1", "0", "1"}});
        fetch_contract(id);
        Outcome r = open(ChangeRecord, "snapshot\npress ?Cancelar");
        counts.push_back(db::thread_statement_log().size());   // since the run cleared it
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(messages(r).empty()) << testing::PrintToString(messages(r));
        // Client 11's list prices CIEN at 80; CUARENTA is on no list and keeps its own 40.
        const std::string expected = std::string(">80.0000|40.0000|80.0000|40.0000|80.0000").substr(0, 8 * static_cast<std::size_t>(lines));
        EXPECT_EQ(listed(r, 8, "?CHILDLIST"), Shots{expected}) << lines << " lines";
    }
    EXPECT_EQ(counts[1], counts[2]);
}

// Until the window first waits for the person, the opening of a stored contract reads each
// look-up of the header once (the opening's own reset and the window's first one share the read),
// and sends the same statements whatever the backend.
TEST_F(ContractForm, TheOpeningReadsEachLookUpOfTheHeaderOnce) {
    contract(80, 11, 1);
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "FLAG_FACTURABLE"},
           {{"80", "1", "CIEN", "1", "0", "1"}, {"80", "2", "CUARENTA", "1", "0", "1"}});
    fetch_contract(80);
    open(ChangeRecord, "press ?Cancelar");   // the program's first opening opens the tables too
    fetch_contract(80);
    const std::uint64_t before = rt::input_waits();
    std::vector<std::string> opening;
    // The window's customisation row is read unless it is known unchanged (a server cannot tell).
    const int listener = db::add_statement_listener([&](const db::LoggedStatement& st) {
        if (rt::input_waits() == before && st.sql.find(" FROM XVENTANAS ") == std::string::npos) opening.push_back(st.sql);
    });
    Outcome r = open(ChangeRecord, "snapshot\npress ?Cancelar");
    db::remove_statement_listener(listener);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(value(r, "?CONTIP:DESCRIPCION"), "Cuota");
    EXPECT_EQ(value(r, "?CLI:RAZON_SOCIAL"), "Gómez Ana");
    std::map<std::string, int> reads;
    int together = 0;
    for (const std::string& sql : opening) {
        for (const std::string& table : tables_fetched_by_key(sql)) ++reads[table];
        together += sql.starts_with("SELECT L1.");
    }
    const std::map<std::string, int> once{
        {"BANCOS", 1}, {"BANCOS_CTAS", 1}, {"CBTES_COND_PAGO", 1}, {"CONTRATOS_TIPOS_GRUPOS", 1}, {"CONTRATOS_TIPOS_SUBGRUPOS", 1},
        {"Cbtes_Tipos", 1}, {"Clientes", 1}, {"Contratos_Tipos", 1}, {"EMPLEADOS", 1}, {"PROD_LISTAS_PRECIOS", 1},
        {"TAB_MOTIVOS_EST", 1}, {"TAB_UNI_TIEMPO", 1}, {"VALORES_TARJETAS_CRED", 1}, {"Clientes_Tipos", 1}};
    EXPECT_EQ(reads, once);
    // The 14 look-ups in two statements: the client's type waits for the client's row.
    EXPECT_EQ(together, 2);
    // The look-ups (2); the session's two settings; the lines with their products and VAT rates
    // read ahead, and the client and list rows of their prices (5); extra fields, timetables, the
    // single product, the type's products, the programmes, the quota flag (6); the audit row.
    EXPECT_EQ(opening.size(), 16u) << testing::PrintToString(opening);
}

// "Aceptar" accepts the type and the client again, each running the type rules: the type's row
// is read once in that step, by the type's look-up, and the type's products not at all, as the
// type stays; another type shows its own products.
TEST_F(ContractForm, TheTypeIsReadOnceAStepAndItsProductsWhenItChanges) {
    insert("CONTRATOS_TIPOS_PROD", {"ID_TIPO_CON", "ID_PRODUCTO"}, {{"1", "CIEN"}, {"2", "CUARENTA"}});
    contract(82, 11, 1);
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "FLAG_FACTURABLE"},
           {{"82", "1", "CIEN", "1", "0", "1"}});
    fetch_contract(82);
    std::vector<std::pair<std::uint64_t, std::string>> sent;
    const int listener = db::add_statement_listener([&](const db::LoggedStatement& st) { sent.emplace_back(rt::input_waits(), st.sql); });
    Outcome r = open(ChangeRecord, "type ?CONT:OBSERVACION \"Cambio\"\npress ?Aceptar");
    db::remove_statement_listener(listener);
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(sent.empty());
    std::map<std::string, int> reads;   // in the step of "Aceptar", the last
    for (const auto& [step, sql] : sent) {
        if (step != sent.back().first) continue;
        for (const std::string& table : tables_fetched_by_key(sql)) ++reads[table];
        if (sql.find(" FROM CONTRATOS_TIPOS_PROD ") != std::string::npos) ++reads["type products"];
    }
    EXPECT_EQ(reads["Contratos_Tipos"], 1);
    EXPECT_EQ(reads["type products"], 0);
    EXPECT_EQ(reads["Clientes"], 1);

    fetch_contract(82);
    Outcome changed = open(ChangeRecord, "snapshot\ntype ?CONT:ID_TIPO_CON \"2\"\nsnapshot\npress ?Cancelar\nanswer 1");
    ASSERT_EQ(changed.failure, "");
    EXPECT_EQ(listed(changed, 1, "?LIST"), (Shots{">Producto de cien", ">Producto de cuarenta"}));
}

// "Aceptar" checks every look-up again after the person's input: the rows are read together, in
// two statements (the client's type waits for the client's row), each table once; a code the
// pass changes (the client's list on a contract of none) is read again for its new value.
TEST_F(ContractForm, AceptarReadsTheLookUpsTogetherOnce) {
    contract(83, 11, 1);
    db.connection().execute("UPDATE Contratos SET ID_LISTA_PRECIO = 1, ID_TIPO_CBTE = 'FA' WHERE ID_CONTRATO = 83");
    contract(84, 11, 1);
    for (const int id : {83, 84}) {
        SCOPED_TRACE(id);
        fetch_contract(id);
        std::vector<std::pair<std::uint64_t, std::string>> sent;
        const int listener =
            db::add_statement_listener([&](const db::LoggedStatement& st) { sent.emplace_back(rt::input_waits(), st.sql); });
        Outcome r = open(ChangeRecord, "type ?CONT:OBSERVACION \"Cambio\"\npress ?Aceptar");
        db::remove_statement_listener(listener);
        ASSERT_EQ(r.failure, "");
        ASSERT_FALSE(sent.empty());
        std::map<std::string, int> reads;
        int together = 0;
        for (const auto& [step, sql] : sent) {
            if (step != sent.back().first || sql.find(" FROM Contratos_Tipos WHERE ") != std::string::npos) continue;   // the checks' own
            for (const std::string& table : tables_fetched_by_key(sql)) ++reads[table];
            together += sql.starts_with("SELECT L1.");
        }
        std::map<std::string, int> once{
            {"BANCOS", 1}, {"BANCOS_CTAS", 1}, {"CBTES_COND_PAGO", 1}, {"CONTRATOS_TIPOS_GRUPOS", 1}, {"CONTRATOS_TIPOS_SUBGRUPOS", 1},
            {"Cbtes_Tipos", 1}, {"Clientes", 1}, {"Contratos_Tipos", 1}, {"EMPLEADOS", 1}, {"PROD_LISTAS_PRECIOS", 1},
            {"TAB_MOTIVOS_EST", 1}, {"TAB_UNI_TIEMPO", 1}, {"VALORES_TARJETAS_CRED", 1}, {"Clientes_Tipos", 1}};
        if (id == 83) {
            EXPECT_EQ(reads, once);
            EXPECT_EQ(together, 2);
        } else {
            EXPECT_GE(reads["PROD_LISTAS_PRECIOS"], 2);
        }
        EXPECT_EQ(rows_text("SELECT OBSERVACION, ID_LISTA_PRECIO FROM Contratos WHERE ID_CONTRATO = " + std::to_string(id)), "Cambio 1");
    }
}

// The client's group shows the type of the client on the form, whatever the type's buffer held
// before, and follows a change of client; a client of no type shows none.
TEST_F(ContractForm, TheClientsGroupShowsTheTypeOfTheClientOnTheForm) {
    insert("Clientes_Tipos", {"ID_TIPO_CLI", "DESCRIPCION"}, {{"1", "Activo"}, {"2", "Menor"}});
    db.connection().execute("UPDATE Clientes SET ID_TIPO_CLI = 2 WHERE ID_CLIENTE = 10");
    CLIT.DESCRIPCION = std::string("Activo");
    contract(81, 10, 1);
    fetch_contract(81);
    Outcome r = open(ChangeRecord, "snapshot\ntype ?CONT:ID_CLIENTE \"11\"\nsnapshot\npress ?Cancelar\nanswer 1");
    ASSERT_EQ(r.failure, "");
    Shots types;
    for (const core::Json& s : scripted::of_kind(r.events, "snapshot"))
        types.push_back(text_of(scripted::control(s, "?CLIT:DESCRIPCION")));
    EXPECT_EQ(types, (Shots{"Menor", ""}));
}

// The form itself saves: a contract of type Cuota with two lines is added and its id handed back,
// changed with a third line, and deleted with its lines; a write refused at any point of the add
// leaves every table as it was and the form open with the message.
class ContractFormSave : public ContractForm {
protected:
    static constexpr const char* kOpening = "type ?CONT:ID_TIPO_CON \"1\"\ntype ?CONT:FECHA_HASTA_D \"31/12/2027\"\n";
    static std::string line(const std::string& product) { return "press ?Agregar\ntype ?EIP:1 \"" + product + "\"\nkey Enter\n"; }
    static std::string tables() {
        std::string out;
        for (const char* sql : {"SELECT ID_CONTRATO, ID_CLIENTE, ID_TIPO_CON, ACTIVO FROM Contratos ORDER BY ID_CONTRATO",
                                "SELECT ID_CONTRATO, ITEM, ID_PRODUCTO FROM Contratos_Prod ORDER BY ID_CONTRATO, ITEM",
                                "SELECT ID_CONTRATO, ITEM FROM Contratos_Prod_Horarios ORDER BY ID_CONTRATO, ITEM"})
            out += rows_text(sql) + "\n";
        return out;
    }
};

TEST_F(ContractFormSave, AContractIsAddedChangedAndDeletedThroughTheForm) {
    GLO.ID_CLIENTE = 10;
    GLO.ID_CONTRATO = 0;
    CONT.clear();
    Outcome r = open(InsertRecord, std::string(kOpening) + line("CIEN") + line("CUARENTA") + "press ?Aceptar\n");
    ASSERT_EQ(r.failure, "") << testing::PrintToString(messages(r));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ID_CONTRATO.get(), 1) << "the new contract's id, handed back";
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, ID_TIPO_CON, ACTIVO FROM Contratos"), "10 1 1");
    EXPECT_EQ(rows_text("SELECT ITEM, ID_PRODUCTO FROM Contratos_Prod WHERE ID_CONTRATO = 1 ORDER BY ITEM"),
              "1 CIEN | 2 CUARENTA");

    fetch_contract(1);
    // The new line changes the final amount, which the save asks to keep.
    r = open(ChangeRecord, line("FORMULA") + "press ?Aceptar\nanswer 1\n");
    ASSERT_EQ(r.failure, "") << testing::PrintToString(messages(r));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_TRUE(told(r, "Diferencia de importes") || told(r, "difiere del último cálculado")) << testing::PrintToString(messages(r));
    EXPECT_EQ(rows_text("SELECT ITEM, ID_PRODUCTO FROM Contratos_Prod WHERE ID_CONTRATO = 1 ORDER BY ITEM"),
              "1 CIEN | 2 CUARENTA | 3 FORMULA");
    // 121 (100 and its 21 %) + 40 (exempt) + 90.75 (the formula's 75 and its 21 %)
    EXPECT_EQ(rt::Value(rows_text("SELECT ULT_IMP_FINAL FROM Contratos WHERE ID_CONTRATO = 1")).decimal(),
              rt::Decimal::parse("251.75").value());

    fetch_contract(1);
    // A delete asks only its own question, never about the final amount it does not work out.
    r = open(DeleteRecord, "answer \"Sí\"\n");
    ASSERT_EQ(r.failure, "") << testing::PrintToString(messages(r));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_FALSE(told(r, "Diferencia de importes") || told(r, "difiere del último cálculado"))
        << testing::PrintToString(messages(r));
    EXPECT_EQ(tables(), "\n\n\n");
}

TEST_F(ContractFormSave, AWriteRefusedInTheAddLeavesEveryTableAsItWasAndTheFormOpen) {
    contract(50, 11, 1);
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "FLAG_FACTURABLE"}, {{"50", "1", "CIEN", "1", "1"}});
    const std::string before = tables();
    for (const char* trigger : {"BEFORE INSERT ON Contratos", "BEFORE INSERT ON Contratos_Prod"}) {
        SCOPED_TRACE(trigger);
        db.refuse_writes(trigger);
        GLO.ID_CLIENTE = 10;
        CONT.clear();
        const Outcome r = open(InsertRecord, std::string(kOpening) + line("CIEN") + line("CUARENTA") +
                                                 "press ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n");
        db.allow_writes();
        ASSERT_EQ(r.failure, "") << testing::PrintToString(messages(r));
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_TRUE(told(r, "refused")) << testing::PrintToString(messages(r));
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    }
}

// Two `moltra` processes add a contract of the activity's room at its last free place at once:
// one saves, the other is refused with the quota message, at its checks or, when both passed
// them together, at the quota read again inside its save.
TEST_F(ContractForm, TwoMoltraProcessesAtTheLastFreePlaceOneSavesTheOtherIsRefused) {
    if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
    const std::filesystem::path script = std::filesystem::path(db.dir()) / "ultimo_lugar.txt";
    std::ofstream(script) << "type ?CONT:ID_TIPO_CON \"2\"\ntype ?CONT:FECHA_HASTA_D \"31/12/2027\"\n"
                             "type ?LOC:ID_PRODUCTO \"NATA\"\ntype ?LOC:ID_PROD_FAMILIA_SALA \"4\"\npress ?Aceptar\n";
    const std::vector<std::string> words{"call",      "CONTRATOS:FICHA@F", "--db",    db.path(),  "--script",
                                         script.string(), "--request",         "1",       "--global", "GLO:ID_CLIENTE=10",
                                         "--param",   "Idioma=0",          "--param", "Browse_Alto_Fila=0"};
    db::close_thread_connection();
    int saved = 0, refused = 0;
    for (const ShellRun& r : run_moltra_together({words, words})) {
        if (r.status == 0 && nlohmann::json::parse(r.out).at("response") == RequestCompleted) {
            ++saved;
        } else if (r.out.find("Verifique el cupo disponible para la actividad seleccionada") != std::string::npos) {
            ++refused;   // its script ends at the box; the form then waits for what it does not have
        } else {
            ADD_FAILURE() << "status " << r.status << "\n" << r.err << "\n" << r.out;
        }
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, ID_PRODUCTO, ID_PROD_FAMILIA_SALA FROM Contratos C INNER JOIN Contratos_Prod L "
                        "ON L.ID_CONTRATO = C.ID_CONTRATO"),
              "10 NATA 4");
}

}  // namespace
