// The mass selector: its criteria to one statement with bound values, the marking runs in both
// stores, the product loop over set 90, the presets' stored forms and the window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client_selection/mass/criteria.h"
#include "client_selection/mass/selector.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "client_selection/tests/selection_fixture.h"
#include "clients/calls.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tags.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "testing/insert_rows.h"

namespace {

using client_selection::Criteria;
using client_selection::kClientsSet;
using client_selection::kContractsSet;
using scripted::Outcome;
using Shots = std::vector<std::string>;

rt::Date d(int y, int m, int day) { return rt::date_of(y, m, day); }

// The tag sets are emptied around each case, since marks kept in them would change the next
// results. marked() is the short path from criteria to marks: build the condition, run it, read
// the set back.
class MassSelectorTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        clear();
    }
    void TearDown() override {
        clear();
        SelectionTest::TearDown();
    }
    static void clear() { clear_sets(); }
    // Marks with the criteria in the mode; the ids marked in the mode's set.
    std::string marked(Criteria c, bool contracts, datos::TagStore store = datos::TagStore::Ptrm) {
        // The criteria come by value, so the caller can use the same ones for both modes; "O"
        // selects contracts and "C" clients.
        c.tipo = contracts ? "O" : "C";
        // The flag says whose criteria count: false is for the window that marks in the tag table,
        // which ignores `app`, for one; true is needed here because the cases include it.
        const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c, true);
        EXPECT_EQ(b.error, "");
        // 0 is success; on failure the error text goes into the report. The last argument marks,
        // and false would unmark.
        EXPECT_EQ(client_selection::run_selection(c, b.where, store, true), 0) << rt::error_state().file_text;
        // Contract marks are read from memory whatever store was asked for; only client marks
        // follow `store`.
        const std::string out = walk(contracts ? datos::TagStore::Ptrm : store, contracts ? kContractsSet : kClientsSet);
        // Emptied after reading, so that a second call in the same test starts without marks.
        clear();
        return out;
    }
};

// Each criterion alone, on two clients: 1 just inside its bound and 2 just outside; contract 10
// is client 1's and 20 client 2's.
TEST_F(MassSelectorTest, EachCriterionAloneMarksTheClientInsideItsBoundInBothModes) {
    // The age case counts by year alone: a birth on 31 December of year - 18 is 18 and one on 31
    // December of year - 19 is 19, although by the birthday that client is still 18 until the last
    // day of the year.
    const int year = rt::ymd_of(rt::today()).year;
    const rt::Ymd now = rt::ymd_of(rt::today());
    // The first day of the month n months back. In January 2024 with n = 2, m starts at -1 and
    // becomes 11 while y becomes 2023, which gives "2023-11-01 00:00:00"; months below 10 get a
    // leading zero so that the text is a valid date.
    auto month_back = [&](int n) {
        int y = now.year, m = now.month - n;
        while (m < 1) m += 12, --y;
        return std::to_string(y) + "-" + (m < 10 ? "0" : "") + std::to_string(m) + "-01 00:00:00";
    };
    // The rows sit close to each bound. A range's last day counts whole: 2024-03-31 18:00 is in
    // and 2024-04-01 00:00 out. "Expired" is strict: on 31 March a contract that ended on the 30th
    // has expired, one ending on the 31st has not, and contract 30, without an end, is left out.
    struct Case {
        const char* what;
        // Some rows derive the values from the ids: ID_CONTRATO / 10 + 6 gives types 7 and 8 to
        // contracts 10 and 20, and 2 - ID_CLIENTE gives flags 1 and 0 to clients 1 and 2.
        std::vector<std::string> rows;            // after the two clients and their contracts
        // Sets the fields of its own criterion on fresh criteria. The postal code is given padded
        // to ten, as presets store it, and must still match the client's 1000.
        std::function<void(Criteria&)> tick;
        const char* clients;
        // Empty where the chosen client has no contract, as client 3 in "members" and "no
        // contracts". For the sub-group the modes differ: clients are held to group G1 as well,
        // while contract mode returns both contracts of sub-group S1.
        const char* contracts;
    } cases[] = {
        {"promoter", {"UPDATE Clientes SET ID_PROMOTOR = CASE ID_CLIENTE WHEN 1 THEN 'P1' ELSE 'P2' END"},
         [](Criteria& c) { c.filtra_promo = true; c.id_promotor = "P1"; }, "1", "10"},
        {"state reason", {"UPDATE Clientes SET ID_MOTIVO_EST = ID_CLIENTE + 3"},
         [](Criteria& c) { c.filtrar_motivo = true; c.id_motivo_est = 4; }, "1", "10"},
        {"last fee", {"UPDATE Clientes SET ULT_CUOTA_PAGA = '2024-03-31 18:00:00' WHERE ID_CLIENTE = 1",
                      "UPDATE Clientes SET ULT_CUOTA_PAGA = '2024-04-01 00:00:00' WHERE ID_CLIENTE = 2"},
         [](Criteria& c) { c.filtro_ult_cuota = true; c.fec_cuota_desde = d(2024, 3, 1); c.fec_cuota_hasta = d(2024, 3, 31); }, "1", "10"},
        {"last fee or none", {"UPDATE Clientes SET ULT_CUOTA_PAGA = '2024-02-29 23:59:00' WHERE ID_CLIENTE = 2"},
         [](Criteria& c) {
             // With the empty box ticked too there are two ways in: a fee within March or no fee
             // at all, which is client 1's. Client 2's fee is one minute before the range, so it
             // stays out.
             c.filtro_ult_cuota = c.fil_ult_cuota_vacia = true;
             c.fec_cuota_desde = d(2024, 3, 1);
             c.fec_cuota_hasta = d(2024, 3, 31);
         }, "1", "10"},
        {"no fee only", {"UPDATE Clientes SET ULT_CUOTA_PAGA = '2024-02-29 23:59:00' WHERE ID_CLIENTE = 2"},
         [](Criteria& c) { c.filtro_ult_cuota = c.fil_ult_cuota_vacia = true; }, "1", "10"},
        {"group holders", {"INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_REF, ACTIVO) VALUES (3, 'Miembro', 2, 1)"},
         [](Criteria& c) { c.clientes_con_grupos = true; }, "2", "20"},
        {"no active members", {"INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_REF, ACTIVO) VALUES (3, 'Miembro', 2, 1)"},
         [](Criteria& c) { c.clientes_sin_grupo = true; }, "1,3", "10"},
        {"members", {"INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_REF, ACTIVO) VALUES (3, 'Miembro', 2, 1)"},
         [](Criteria& c) { c.clientes_integrantes = true; }, "3", ""},
        {"app", {"UPDATE Clientes SET FECHA_APP = '2024-01-01 00:00:00' WHERE ID_CLIENTE = 1"},
         [](Criteria& c) { c.app = true; }, "1", "10"},
        {"birthday month", {"UPDATE Clientes SET FECHA_NAC = CASE ID_CLIENTE WHEN 1 THEN '2000-03-31 00:00:00' ELSE '2000-04-01 00:00:00' END"},
         [](Criteria& c) { c.marcar_cumple = true; c.mes_cumple = 3; }, "1", "10"},
        {"cost centre", {"UPDATE Clientes SET ID_CENTRO_COSTO = CASE ID_CLIENTE WHEN 1 THEN 'CC1' ELSE 'CC2' END"},
         [](Criteria& c) { c.marcar_cc = true; c.id_centro_costo = "CC1"; }, "1", "10"},
        {"cost centre of the client buffer", {"UPDATE Clientes SET ID_CENTRO_COSTO = CASE ID_CLIENTE WHEN 1 THEN 'CC1' ELSE 'CC2' END"},
         [](Criteria& c) { c.filtrar_centro_costo = true; c.cli_id_centro_costo = "CC1"; }, "1", "10"},
        {"creation date", {"UPDATE Clientes SET FECHA_ALTA = CASE ID_CLIENTE WHEN 1 THEN '2024-03-31 23:00:00' ELSE '2024-04-01 00:00:00' END"},
         [](Criteria& c) { c.filtrar_fecha = true; c.fecha_desde = d(2024, 3, 1); c.fecha_hasta = d(2024, 3, 31); }, "1", "10"},
        {"leaving date", {"UPDATE Clientes SET FECHA_BAJA = CASE ID_CLIENTE WHEN 1 THEN '2024-03-01 00:00:00' ELSE '2024-02-29 23:00:00' END"},
         [](Criteria& c) {
             // "B" moves the range from the creation date to the leaving date. Client 1 sits
             // exactly on the first day at midnight, which is inside; client 2 is an hour earlier.
             c.filtrar_fecha = true;
             c.filtrar_fecha_tipo = "B";
             c.fecha_desde = d(2024, 3, 1);
             c.fecha_hasta = d(2024, 3, 31);
         }, "1", "10"},
        {"e-mail", {"UPDATE Clientes SET EMAIL = CASE ID_CLIENTE WHEN 1 THEN 'a@b.ar' ELSE 'ab.ar' END"},
         [](Criteria& c) { c.email = true; }, "1", "10"},
        {"postal code", {"UPDATE Clientes SET CP = CASE ID_CLIENTE WHEN 1 THEN '1000' ELSE '1001' END"},
         [](Criteria& c) { c.marcar_cp = true; c.cp = "1000      "; }, "1", "10"},
        {"card", {"UPDATE Clientes SET ID_TARJETA = CASE ID_CLIENTE WHEN 1 THEN 'VI' ELSE 'MC' END"},
         [](Criteria& c) { c.filtrar_tarjeta = true; c.id_tarjeta = "VI"; }, "1", "10"},
        {"age", {"UPDATE Clientes SET FECHA_NAC = CASE ID_CLIENTE WHEN 1 THEN '" + std::to_string(year - 18) +
                 "-12-31 00:00:00' ELSE '" + std::to_string(year - 19) + "-12-31 00:00:00' END"},
         [](Criteria& c) { c.marcar_edad = true; c.edad_desde = c.edad_hasta = 18; }, "1", "10"},
        {"collector from", {"UPDATE Clientes SET ID_COBRADOR = CASE ID_CLIENTE WHEN 1 THEN 'B' ELSE 'A' END"},
         [](Criteria& c) { c.marcar_cob_desde = true; c.cob_desde = "B"; }, "1", "10"},
        {"collector to", {"UPDATE Clientes SET ID_COBRADOR = CASE ID_CLIENTE WHEN 1 THEN 'B' ELSE 'C' END"},
         [](Criteria& c) { c.marcar_cob_hasta = true; c.cob_hasta = "B"; }, "1", "10"},
        {"active", {"UPDATE Clientes SET ACTIVO = 0 WHERE ID_CLIENTE = 2"},
         [](Criteria& c) { c.marcar_act = true; c.activos = "A"; }, "1", "10"},
        {"not active", {"UPDATE Clientes SET ACTIVO = NULL WHERE ID_CLIENTE = 1"},
         [](Criteria& c) { c.marcar_act = true; c.activos = "N"; }, "1", "10"},
        {"contract type", {"UPDATE Contratos SET ID_TIPO_CON = ID_CONTRATO / 10 + 6"},
         [](Criteria& c) { c.marcar_tipo_contrato = true; c.id_tipo_contrato = 7; }, "1", "10"},
        {"client type", {"UPDATE Clientes SET ID_TIPO_CLI = ID_CLIENTE"},
         [](Criteria& c) { c.filtrar_tipo = true; c.id_tipo_cli = 1; }, "1", "10"},
        {"sex", {"UPDATE Clientes SET SEXO = CASE ID_CLIENTE WHEN 1 THEN 'N' ELSE 'F' END"},
         [](Criteria& c) { c.filtrar_sexo = true; c.sexo = "N"; }, "1", "10"},
        {"zone, none chosen", {"UPDATE Clientes SET ID_ZONA = CASE ID_CLIENTE WHEN 1 THEN '' ELSE 'Z' END"},
         [](Criteria& c) { c.filtrar_zona = true; }, "1", "10"},
        {"months of debt", {"UPDATE Clientes SET ULT_CUOTA_PAGA = CASE ID_CLIENTE WHEN 1 THEN '" + month_back(2) + "' ELSE '" +
                            month_back(3) + "' END"},
         [](Criteria& c) { c.filtrar_meses_deuda = true; c.meses_deuda_desde = c.meses_deuda_hasta = 2; }, "1", "10"},
        {"price list", {"UPDATE Contratos SET ID_LISTA_PRECIO = ID_CONTRATO / 10 + 2"},
         [](Criteria& c) { c.filtrar_lista_contrato = true; c.id_lista_precio = 3; }, "1", "10"},
        {"group", {"UPDATE Contratos SET ID_GRUPO_CONT = CASE ID_CONTRATO WHEN 10 THEN 'G1' ELSE 'G2' END"},
         [](Criteria& c) { c.por_grupo = true; c.grupo = "G1"; }, "1", "10"},
        {"sub-group within the group", {"UPDATE Contratos SET ID_GRUPO_CONT = CASE ID_CONTRATO WHEN 10 THEN 'G1' ELSE 'G2' END, "
                                        "ID_SUBGRUPO_CONT = 'S1'"},
         [](Criteria& c) { c.por_subgrupo = true; c.grupo = "G1"; c.subgrupo = "S1"; }, "1", "10,20"},
        {"expiry", {"INSERT INTO Clientes_Venc (ID_CLIENTE, ID_TIPO_VENC, FECHA) VALUES (1, 'V', '2024-03-31 10:00:00')",
                    "INSERT INTO Clientes_Venc (ID_CLIENTE, ID_TIPO_VENC, FECHA) VALUES (2, 'V', '2024-04-01 00:00:00')"},
         [](Criteria& c) {
             // Both clients have an expiry of type V, so the dates decide: 31 March at 10:00 is
             // inside and 1 April at midnight outside.
             c.filtrar_venc = true;
             c.id_tipo_venc = "V";
             c.fecha_ven_desde = d(2024, 3, 1);
             c.fecha_venc_hasta = d(2024, 3, 31);
         }, "1", "10"},
        {"form", {"INSERT INTO Clientes_Form (ID_CLIENTE, ID_FORM, FECHA) VALUES (1, 'F1', '2024-01-01 00:00:00')"},
         [](Criteria& c) { c.por_formulario = true; c.formulario = "F1"; }, "1", "10"},
        {"contract card", {"UPDATE Contratos SET ID_TARJETA = 'T1', ACTIVO = CASE ID_CONTRATO WHEN 10 THEN 1 ELSE 0 END"},
         [](Criteria& c) { c.filtrar_por_tar_contrato = true; c.id_tar_contrato = "T1"; }, "1", "10"},
        {"no contracts", {"INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO) VALUES (3, 'Sin', 1)"},
         [](Criteria& c) { c.con_contrato = true; }, "3", ""},
        {"contracts to expire", {"UPDATE Contratos SET FECHA_DESDE = '2024-03-01 00:00:00', FECHA_HASTA = CASE ID_CONTRATO WHEN 10 "
                                 "THEN '2024-03-31 00:00:00' ELSE '2024-04-01 00:00:00' END"},
         [](Criteria& c) { c.contratos_a_vencer = true; c.cont_fecha_desde = d(2024, 3, 1); c.cont_fecha_hasta = d(2024, 3, 31); }, "1", "10"},
        {"expired", {"UPDATE Contratos SET FECHA_HASTA = CASE ID_CONTRATO WHEN 10 THEN '2024-03-30 00:00:00' ELSE '2024-03-31 00:00:00' END",
                     "INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO) VALUES (3, 'Sin fin', 1)",
                     "INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE) VALUES (30, 3)"},
         [](Criteria& c) { c.contratos_vencidos = true; c.cont_fecha_hasta = d(2024, 3, 31); }, "1", "10"},
        {"fixed price", {"UPDATE Contratos SET FECHA_PRECIO_FIJO_HASTA = CASE ID_CONTRATO WHEN 10 THEN '2024-03-31 23:00:00' ELSE "
                         "'2024-04-01 00:00:00' END"},
         [](Criteria& c) { c.mantener_precio_hasta = true; c.cont_fecha_precio_fijo_hasta = d(2024, 3, 31); }, "1", "10"},
        {"phone", {"UPDATE Clientes SET TELEFONO = CASE ID_CLIENTE WHEN 1 THEN '123' ELSE '' END"},
         [](Criteria& c) { c.telefono = true; }, "1", "10"},
        {"verified mobile", {"UPDATE Clientes SET FLAG_TEL_MOVIL_VERIF = 2 - ID_CLIENTE"},
         [](Criteria& c) { c.tel_mov_verificado = true; }, "1", "10"},
        {"sms", {"UPDATE Clientes SET FLAG_COMUNIC_SMS = 2 - ID_CLIENTE"}, [](Criteria& c) { c.sms = true; }, "1", "10"},
        {"mail", {"UPDATE Clientes SET FLAG_COMUNIC_EMAIL = 2 - ID_CLIENTE"}, [](Criteria& c) { c.mail = true; }, "1", "10"},
        {"active contracts", {"UPDATE Contratos SET FECHA_DESDE = CASE ID_CONTRATO WHEN 10 THEN '2024-03-31 00:00:00' ELSE "
                              "'2024-04-01 00:00:00' END"},
         [](Criteria& c) { c.contratos_activos = true; c.fecha_contratos_activos = d(2024, 3, 31); }, "1", "10"},
        {"contract creation", {"UPDATE Contratos SET FECHA_ALTA = CASE ID_CONTRATO WHEN 10 THEN '2024-03-31 12:00:00' ELSE "
                               "'2024-04-01 00:00:00' END"},
         [](Criteria& c) { c.fecha_alta_contrato = true; c.fecha_alta_desde = d(2024, 3, 1); c.fecha_alta_hasta = d(2024, 3, 31); }, "1", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from bare tables, as the rows of one could satisfy or spoil the
        // next; the dependent rows go first and the clients last.
        for (const char* t : {"Contratos", "Clientes_Venc", "Clientes_Form", "Clientes"}) execute(std::string("DELETE FROM ") + t);
        client(1, "Uno");
        client(2, "Dos");
        execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO) VALUES (10, 1, 1)");
        execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO) VALUES (20, 2, 1)");
        // After the base rows, because the updates among these need them to exist.
        for (const std::string& sql : c.rows) execute(sql);
        Criteria k;
        c.tick(k);
        EXPECT_EQ(marked(k, false), c.clients) << "clients";
        EXPECT_EQ(marked(k, true), c.contracts) << "contracts";
    }
}

TEST_F(MassSelectorTest, CriteriaTextsJoinWithAndBindEveryValueAndEndWithTheRestriction) {
    Criteria email;
    email.email = true;
    // The constant pattern stands in the text, while chosen values become markers; here nothing
    // restricts, so the statement ends with the criterion.
    EXPECT_EQ(client_selection::base_statement(false) + client_selection::ArmarFiltroSeleccion(email, true).where.text,
              "select id_Cliente from clientes cli where cli.Email LIKE ('%@%')");
    Criteria two;
    two.telefono = two.mail = true;
    // The clauses follow the builder's own order and not that of the ticks: below, the promoter is
    // set before the active state and comes out after it.
    EXPECT_EQ(client_selection::ArmarFiltroSeleccion(two, true).where.text, "cli.telefono <> '' AND cli.Flag_Comunic_Email <> 0");
    Criteria all;
    all.filtra_promo = true;
    // The quote in the code must reach the parameter unchanged, which pasting it into the text
    // would not allow.
    all.id_promotor = "P'1";
    all.marcar_act = true;
    // "T" asks for all: the clause still stands, naming 0, null and 1.
    all.activos = "T";
    // Set only now, so the texts above have no unit clause and the ones below end with one.
    GLO.ID_UNID_NEGOCIO = "U1";
    const auto b = client_selection::ArmarFiltroSeleccion(all, true);
    EXPECT_EQ(b.where.text, "(cli.Activo = 0 OR cli.Activo IS NULL or cli.Activo = 1) AND cli.Id_Promotor = ? AND cli.Id_Unid_Negocio = ?");
    // The parameters are in the order of the markers: promoter, then unit. A clause moved without
    // its value would bind the wrong one.
    EXPECT_EQ(bound(b.where.params), "'P'1', 'U1'");
    Criteria members;
    members.clientes_integrantes = true;
    members.app = true;   // the table window has no such box
    EXPECT_EQ(client_selection::ArmarFiltroSeleccion(members, false).where.text,
              "ISNULL(Cli.Id_Cliente_Ref,0) <> 0 AND cli.Id_Unid_Negocio = ?");
}

TEST_F(MassSelectorTest, AnUnsetDateOfATickedCriterionStopsTheRunNamingIt) {
    // ArmarFiltroSeleccion reports the trouble in `error`, quoting the criterion, and a caller
    // must look there before it uses `where`. A range needs both dates, and 2 March to 1 March is
    // refused as reversed.
    struct Case {
        std::function<void(Criteria&)> tick;
        const char* error;
    } cases[] = {
        {[](Criteria& c) { c.contratos_vencidos = true; }, "Falta la fecha del criterio \"Que posean contratos vencidos al\"."},
        {[](Criteria& c) { c.filtrar_fecha = true; c.fecha_desde = d(2024, 3, 1); }, "Falta la fecha del criterio \"Filtrar por Fecha\"."},
        {[](Criteria& c) { c.filtrar_fecha = true; c.fecha_desde = d(2024, 3, 2); c.fecha_hasta = d(2024, 3, 1); },
         "La fecha desde es posterior a la fecha hasta en \"Filtrar por Fecha\"."},
        {[](Criteria& c) { c.filtro_ult_cuota = true; }, "Falta la fecha del criterio \"Filtrar por Ult. Cuota Paga\"."},
        {[](Criteria& c) { c.filtrar_prod = true; }, "Falta la fecha del criterio \"no facturado en mes\"."},
    };
    for (const Case& c : cases) {
        Criteria k;
        c.tick(k);
        EXPECT_EQ(client_selection::ArmarFiltroSeleccion(k, true).error, c.error);
    }
}

TEST_F(MassSelectorTest, ProductsNotBilledInTheMonthRunOnceForEachProductOfSet90) {
    client(1, "Uno");
    client(2, "Dos");
    // COMPROMETE_FACTURA is what makes a document count as billed: 1 for FA, 0 for PR.
    execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA) VALUES ('FA', 'Factura', 1)");
    execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA) VALUES ('PR', 'Presupuesto', 0)");
    // Product A is billed to both clients in March. B is billed to client 1 on the first of March;
    // client 2 has only a PR of it in March and an FA dated 1 April at midnight, just after the
    // month.
    const struct {
        int trans, client;
        const char *type, *product, *when;
    } items[] = {{1, 1, "FA", "A", "2024-03-31 10:00:00"}, {2, 1, "FA", "B", "2024-03-01 00:00:00"},
                 {3, 2, "FA", "A", "2024-03-15 00:00:00"}, {4, 2, "PR", "B", "2024-03-15 00:00:00"},
                 {5, 2, "FA", "B", "2024-04-01 00:00:00"}};
    for (const auto& i : items) {
        execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_TIPO_CBTE) VALUES (?, ?, ?)", {std::int64_t{i.trans}, std::int64_t{i.client}, i.type});
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, FECHA_QA) VALUES (?, 1, ?, ?)",
                {std::int64_t{i.trans}, i.product, i.when});
    }
    Criteria c;
    c.filtrar_prod = true;
    c.mes = d(2024, 3, 1);
    const auto b = client_selection::ArmarFiltroSeleccion(c, false);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(client_selection::run_selection(c, b.where, datos::TagStore::File, true), 0);
    EXPECT_EQ(walk(datos::TagStore::File, kClientsSet), "") << "no product in set 90: nothing runs";
    // The run for A finds nobody and the run for B finds client 2; their marks add up to the
    // expected "2".
    SETTAG_POSM(client_selection::kProductsSet, "A");
    SETTAG_POSM(client_selection::kProductsSet, "B");
    EXPECT_EQ(client_selection::run_selection(c, b.where, datos::TagStore::File, true), 0);
    EXPECT_EQ(walk(datos::TagStore::File, kClientsSet), "2") << "Dos had no invoice of B in March";
    // Client 1 is marked by hand: the unmark run removes client 2 and must leave 1, where clearing
    // the whole set would lose it.
    SETTAG_(kClientsSet, 1, "1");
    EXPECT_EQ(client_selection::run_selection(c, b.where, datos::TagStore::File, false), 0);
    EXPECT_EQ(walk(datos::TagStore::File, kClientsSet), "1") << "unmarking takes only what the statements return";
}

TEST_F(MassSelectorTest, AThousandMarksOfAnEmailRunAreOneStatementOnTheTagTable) {
    std::vector<std::vector<std::string>> rows;
    // Every third client has a text with an @, so 1000 of the 3000 match.
    for (int i = 1; i <= 3000; ++i) rows.push_back({std::to_string(i), "C", "1", i % 3 == 0 ? "x@y" : ""});
    db.connection().begin();
    insert_rows(db.connection(), "Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ACTIVO", "EMAIL"}, rows);
    db.connection().commit();
    Criteria c;
    c.email = true;
    const auto b = client_selection::ArmarFiltroSeleccion(c, false);
    long long statements = 0;
    // Only statements on the tag table are counted. The listener holds a reference to the local
    // `statements`, so it must be removed before the test ends.
    const int id = db::add_statement_listener([&](const db::LoggedStatement& s) {
        if (s.sql.find("TAGFILE_") != std::string::npos) ++statements;
    });
    EXPECT_EQ(client_selection::run_selection(c, b.where, datos::TagStore::File, true), 0);
    db::remove_statement_listener(id);
    // Marking row by row would give 1000 here.
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(CNTTAG_(kClientsSet), 1000);
}

// ---- Presets ----

TEST_F(MassSelectorTest, PresetsStoreDatesAsDayNumbersAndFixedTextsPadded) {
    // Day numbers run from 28 December 1800 as 0, so 1 January 1801 is 4. For 1 March 2024: 1
    // January 2000 is 72687, 24 years with 6 leap days add 8766, and January and February 2024 add
    // 60, which makes 81513.
    EXPECT_EQ(client_selection::preset_text(d(2024, 3, 1)), "81513");
    EXPECT_EQ(client_selection::preset_text(d(1801, 1, 1)), "4");
    EXPECT_EQ(client_selection::preset_text("1000", 10), "1000      ");
    Criteria c;
    c.mes = d(2024, 3, 1);
    c.cp = "1000";
    c.email = true;
    c.id_promotor = "P1";   // not stored
    // Preset 0 holds the values a window keeps between openings; the window tests below save to it
    // or read it for that reason.
    client_selection::save_preset("Clientes:Seleccionador", 0, c);
    auto value = [&](const char* var) {
        // Read straight from the table, to check the stored form and not what load_preset makes of
        // it.
        return db.connection().first_row("SELECT Valor FROM Seg_Usuarios_Var WHERE Procedimiento = ? AND Id_Preset = 0 AND Variable = ?",
                                          {std::string("Clientes:Seleccionador"), std::string(var)})[0].text();
    };
    EXPECT_EQ(value("Loc:Mes"), "81513");
    EXPECT_EQ(value("Loc:Cp"), "1000      ");
    EXPECT_EQ(value("Loc:Email"), "1");
    Criteria back;
    client_selection::load_preset("Clientes:Seleccionador", 0, back);
    EXPECT_EQ(back.mes, c.mes);
    // The padding is in the table only: loading gives the code back without it.
    EXPECT_EQ(back.cp, "1000");
    EXPECT_TRUE(back.email);
    EXPECT_EQ(back.id_promotor, "");
    // Nothing was stored under this procedure name, so the load leaves the fresh criteria as they
    // were.
    Criteria other;
    client_selection::load_preset("Clientes:Seleccionador_TagFile", 0, other);
    EXPECT_FALSE(other.email) << "each window keeps its own values";
}

TEST_F(MassSelectorTest, ChangingOrDeletingAPresetIsOneTransaction) {
    Criteria c;
    c.email = true;
    client_selection::save_preset("Clientes:Seleccionador", 3, c);
    // The header row of preset 3, under the current user, which the delete must remove together
    // with the variables saved above.
    execute("INSERT INTO Seg_Usuarios_Var_Preset (Id_Usuario, Procedimiento, Id_Preset, Descripcion) VALUES (?, 'Clientes:Seleccionador', 3, 'Mi')",
            {std::int64_t{datos::current_user()}});
    const long long rows = count("Seg_Usuarios_Var");
    {
        // The longer table name makes this fire on the header's delete and not on that of the
        // variables. The failure comes halfway, which a transaction around both deletes must undo.
        const int id = db::add_statement_listener([](const db::LoggedStatement& s) {
            if (s.sql.find("DELETE FROM Seg_Usuarios_Var_Preset") != std::string::npos) throw db::Error("injected");
        });
        // The database error does not escape: it comes back as a non-zero result.
        EXPECT_NE(client_selection::delete_preset("Clientes:Seleccionador", 3), 0);
        // Removed first, or the second attempt would fail in the same way.
        db::remove_statement_listener(id);
    }
    EXPECT_EQ(count("Seg_Usuarios_Var"), rows) << "the variables came back with the preset";
    EXPECT_EQ(client_selection::delete_preset("Clientes:Seleccionador", 3), 0);
    EXPECT_EQ(count("Seg_Usuarios_Var_Preset"), 0);
}

// ---- The window ----

TEST_F(MassSelectorTest, TheWindowMarksWhatIsTickedAndRefusesNothingTicked) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, EMAIL) VALUES (1, 'Uno', 1, 'a@b')");
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, EMAIL) VALUES (2, 'Dos', 1, '')");
    // Pressing ?Marcar with nothing ticked must stop with a message, since a statement without a
    // criterion would mark each client within reach.
    Outcome none = scripted::run(SelectRecord, "press ?Marcar\npress ?Salir", Clientes_Seleccionador_TagFile);
    ASSERT_EQ(none.failure, "");
    EXPECT_EQ(messages(none), Shots{"Debe tildar por que campo quiere marcar."});
    Outcome r = scripted::run(SelectRecord, "press ?LOC:EMAIL\npress ?Marcar\npress ?Salir", Clientes_Seleccionador_TagFile);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Cantidad total de registros marcados: 1 ."});
    EXPECT_EQ(walk(datos::TagStore::File, kClientsSet), "1");
    // This window marks in the table store, so the memory store must stay untouched.
    EXPECT_EQ(CNTTAG_PTRM(kClientsSet), 0);
    // The box is not pressed again: the window opens with it ticked from the last run, and a press
    // would clear it. The unmarking takes off client 1 and reports what is left.
    Outcome again = scripted::run(SelectRecord, "press ?Desmarcar\npress ?Salir", Clientes_Seleccionador_TagFile);
    ASSERT_EQ(again.failure, "");
    EXPECT_EQ(messages(again), Shots{"Total de registros que permaneces marcados:  0 ."}) << "the ticked box was remembered";
    // 300 lies outside the 0 to 255 of an age. The refusal is the only message expected, so no
    // count of marked records may follow it.
    Outcome age = scripted::run(SelectRecord, "press ?LOC:MARCAR_EDAD\ntype ?LOC:EDAD_HASTA \"300\"\npress ?Marcar\npress ?Salir",
                                Clientes_Seleccionador);
    ASSERT_EQ(age.failure, "");
    EXPECT_EQ(messages(age), Shots{"Hasta Edad: el valor debe estar entre 0 y 255."});
}

// The look-ups of the window: pickers stand in through their export names, answering as `picks` says.
class SelectorWindowTest : public MassSelectorTest {
protected:
    void SetUp() override {
        MassSelectorTest::SetUp();
        // The hook holds this object, so TearDown must clear it. It keeps each call as the name
        // and its arguments with a blank between, which is what the look-up test compares.
        clients::set_call_hook([this](std::string_view name, std::vector<rt::Value>& args) {
            std::string call(name);
            for (const rt::Value& a : args) call += " " + a.text();
            calls.push_back(call);
            // Cancelled unless the name below says otherwise, so a picker without an answer here
            // leaves the entry as it was.
            GlobalResponse = RequestCancelled;
            if (name == "VENDEDORES:ELEGIR@F") {
                // A picker hands over its choice in the table's record buffer and reports
                // completion in GlobalResponse; the window reads both.
                VEN.ID_VENDEDOR = "V2";
                VEN.DESCRIPCION = "Walter";
                GlobalResponse = RequestCompleted;
            }
            // True tells the caller that the call was dealt with here.
            return true;
        });
    }
    void TearDown() override {
        clients::set_call_hook(nullptr);
        // The held range is global, and would otherwise be offered by a later test's range
        // buttons.
        GLO.FECHA_DESDE = 0;
        GLO.FECHA_HASTA = 0;
        MassSelectorTest::TearDown();
    }
    static std::string text(const scripted::Json& shot, std::string_view label) {
        // A missing control is reported by its label and read as empty, so that the test goes on
        // to its other checks instead of stopping on a null.
        const scripted::Json& c = scripted::control(shot, label);
        EXPECT_FALSE(c.is_null()) << label;
        return c.is_null() ? "" : c["text"].get<std::string>();
    }
    static bool disabled(const scripted::Json& shot, std::string_view label) {
        const scripted::Json& c = scripted::control(shot, label);
        EXPECT_FALSE(c.is_null()) << label;
        return c.is_null() || c["disabled"].get<bool>();
    }
    std::vector<std::string> calls;
};

TEST_F(SelectorWindowTest, ACodeFoundShowsItsRecordAndOneNotFoundOpensItsPicker) {
    execute("INSERT INTO Vendedores (ID_VENDEDOR, DESCRIPCION, ACTIVO) VALUES ('V1', 'Vera', 1)");
    // V1 is found in the table and brings up Vera without a picker; V9 is not, so the sellers'
    // picker opens and answers V2. G1 has no row either, but its picker is cancelled and the text
    // stays.
    Outcome r = scripted::run(SelectRecord,
                              "press ?LOC:MARCAR_COB_DESDE\ntype ?LOC:COB_DESDE \"V1\"\nsnapshot\n"
                              "type ?LOC:COB_DESDE \"V9\"\nsnapshot\n"
                              "tab ?CurrentTab 2\npress ?LOC:PORGRUPO\ntype ?LOC:GRUPO \"G1\"\npress ?LOC:PORSUBGRUPO\n"
                              "press ?Lookup:LOC:PORSUBGRUPO\nsnapshot\n"
                              "tab ?CurrentTab 1\npress ?LOC:FILTRA_PROMO\ntype ?LOC:ID_PROMOTOR \"\"\npress ?Salir",
                              Clientes_Seleccionador);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(text(shots[0], "?VEN:DESCRIPCION"), "Vera");
    EXPECT_EQ(text(shots[1], "?LOC:COB_DESDE"), "V2") << "the picked code replaces the one typed";
    EXPECT_EQ(text(shots[1], "?VEN:DESCRIPCION"), "Walter");
    EXPECT_EQ(text(shots[2], "?LOC:GRUPO"), "G1") << "a cancelled picker keeps what was typed";
    // The seller once (V1 was found); the group not found; the sub-groups of the group typed; the
    // promoter as its entry took the focus, empty as it was.
    EXPECT_EQ(calls, (Shots{"VENDEDORES:ELEGIR@F", "CONTRATOS_TIPOS_GRUPOS:ELEGIR@F", "CONT_TIPOS_SUBGRUPOS:ELEGIRFILTRADO@Fsb G1",
                            "CLIENTES_PROMOTORES:ELEGIR@F"}));
    // Leaving by ?Salir stores the values, so the preset shows what the window held.
    Criteria kept;
    client_selection::load_preset("Clientes:Seleccionador", 0, kept);
    EXPECT_EQ(kept.cob_desde, "V2");
}

TEST_F(SelectorWindowTest, EachTickBoxSwitchesItsRowAndNoContractsSwitchesTheContractRows) {
    // One client is marked in the table store and two contracts in memory, with the window
    // remembered in contract mode: a count of 1 can only be the clients'.
    SETTAG_(kClientsSet, 1, "1");
    SETTAG_PTRM(kContractsSet, 5);
    SETTAG_PTRM(kContractsSet, 6);
    Criteria contracts;
    contracts.tipo = "O";
    client_selection::save_preset("Clientes:Seleccionador_TagFile", 0, contracts);
    Outcome r = scripted::run(SelectRecord,
                              "snapshot\ntab ?CurrentTab 2\npress ?LOC:CONTRATOSAVENCER\npress ?LOC:MARCAR_TIPO_CONTRATO\nsnapshot\n"
                              "press ?LOC:CONCONTRATO\nsnapshot\npress ?LOC:CONCONTRATO\nsnapshot\npress ?Salir",
                              Clientes_Seleccionador_TagFile);
    ASSERT_EQ(r.failure, "");
    const auto s = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(rt::trim_left(text(s[0], "?LOC:CANT")), "1") << "the clients marked, also in contract mode";
    EXPECT_TRUE(scripted::control(s[0], "?LOC:FILTRARLISTACONTRATO").is_null()) << "the table window has no price-list row";
    EXPECT_TRUE(scripted::control(s[0], "?MarcarTXT").is_null());
    // The four snapshots: on opening, after ticking the contracts to expire and the contract type,
    // after ticking no contracts, and after unticking it. Entries that come back on in the last
    // one show that their rows' ticks outlived the third step.
    const struct {
        const char* label;
        bool off[4];   // disabled in each snapshot
    } controls[] = {
        {"?LOC:COB_DESDE", {true, true, true, true}},
        {"?Lookup:LOC:MARCAR_COB_DESDE", {true, true, true, true}},
        {"?CONT:FECHA_DESDE_D", {true, true, true, true}},   // set by the range button alone
        {"?CONT:FECHA_HASTA_D", {true, false, true, false}},
        {"?Rango:LOC:CONTRATOSAVENCER", {true, false, true, false}},
        {"?LOC:ID_TIPO_CONTRATO", {true, false, true, false}},
        {"?LOC:CONTRATOSAVENCER", {false, false, true, false}},
        {"?LOC:PORGRUPO", {false, false, true, false}},
        {"?LOC:MARCAR_TIPO_CONTRATO", {false, false, false, false}},   // keeps its state
        {"?LOC:PORSUBGRUPO", {true, true, true, true}},                // by "Grupo:"
        {"?CONT:FECHA_HASTA_D:2", {true, true, true, true}},           // the expired row, not ticked
    };
    for (const auto& c : controls)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(disabled(s[i], c.label), c.off[i]) << c.label << " in snapshot " << i;
}

TEST_F(SelectorWindowTest, RangeButtonsOfferAHeldRangeAndCalendarButtonsSetTheirDate) {
    // The range button's window starts from these globals, so pressing ?OKBUTTON without typing is
    // enough to fill the row.
    GLO.FECHA_DESDE = d(2024, 1, 1);
    GLO.FECHA_HASTA = d(2024, 1, 31);
    Outcome r = scripted::run(SelectRecord,
                              "tab ?CurrentTab 2\npress ?LOC:CONTRATOSAVENCER\npress ?Rango:LOC:CONTRATOSAVENCER\npress ?OKBUTTON\n"
                              "snapshot\npress ?LOC:CONTRATOSACTIVOS\npress ?Calendario:LOC:CONTRATOSACTIVOS\npress \"20\"\nsnapshot\npress ?Salir",
                              Clientes_Seleccionador);
    ASSERT_EQ(r.failure, "");
    const auto s = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(text(s[0], "?CONT:FECHA_HASTA_D:2"), text(s[0], "?CONT:FECHA_HASTA_D")) << "two rows show one date";
    Criteria kept;
    client_selection::load_preset("Clientes:Seleccionador", 0, kept);
    EXPECT_EQ(kept.cont_fecha_desde, d(2024, 1, 1)) << "the held range, not the row's empty dates";
    EXPECT_EQ(kept.cont_fecha_hasta, d(2024, 1, 31));
    // The calendar opened on the row's empty date, today's month.
    const rt::Ymd now = rt::ymd_of(rt::today());
    // Built from the current month, as the calendar started there; day 20 exists in each month, so
    // the press works on whatever date the test runs.
    EXPECT_EQ(text(s[1], "?LOC:FECHACONTRATOSACTIVOS"), rt::format(rt::Value(static_cast<long long>(d(now.year, now.month, 20))), "@d6"));
}

}  // namespace
