// The fee and sales histories of a client on a few vouchers.
#include <string>
#include <vector>

#include "clients/query_lists/query_lists.h"
#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/runtime/date_time.h"

namespace {

using scripted::column;
using scripted::of_kind;

// Client 40 with vouchers of three types: FA invoices, NC credit notes (-1), PR quotes (0).
class Histories : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", "'10', 20"), "");
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO) VALUES (40, 'Paz, Tomás', 'A-40'), "
                "(41, 'Otro', ''), (1, 'Consumidor Final', '')");
        execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), (2, 'Cancelado'), (3, 'Anulado')");
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, COMPROMETE_FACTURA, COMPROMETE_REMITOS, COMPROMETE_ENTREGAS, ID_UNID_NEGOCIO) "
                "VALUES ('FA', 1, 0, 0, 'U1'), ('NC', -1, 0, 0, 'U2'), ('PR', 0, 0, 0, 'U1'), ('RE', 0, 1, 0, 'U1'), "
                "('CE', 0, 0, 1, 'U1'), ('CD', 0, 0, -1, 'U1')");
        execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION_DETALLADA, ID_FAMILIA, FLAG_MES, FLAG_PERIODO, FLAG_ENTREGAS) "
                "VALUES ('CS', 'Cuota Social', '10', 1, 0, 1), ('CD', 'Cuota Deportiva', '20', 0, 1, 1), "
                "('RM', 'Remera', '30', 0, 0, 1)");
        // Transaction, type, voucher number, client, date, state.
        execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_CLIENTE, FECHA, ID_ESTADO_CBTE) VALUES "
                "(1, 'FA', 101, 40, '2026-03-01 10:00:00', 1), (2, 'FA', 102, 40, '2026-03-05 00:00:00', 3), "
                "(3, 'PR', 103, 40, '2026-03-06 00:00:00', 1), (4, 'FA', 104, 41, '2026-01-10 00:00:00', 2), "
                "(5, 'NC', 105, 40, '2026-02-01 00:00:00', 2), (6, 'RE', 106, 40, '2026-02-02 00:00:00', 1), "
                "(7, 'CE', 107, 40, '2026-02-03 00:00:00', 1), (8, 'CD', 108, 40, '2026-02-04 00:00:00', 1)");
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, "
                "CANTIDAD_SALDO, PRECIO, PRECIO_GRAV, IMP_GRAVADO, IMP_FINAL, FECHA_QA, FECHA_VENC) VALUES "
                "(1, 1, 40, 'CS', 'Cuota Social', 1, 0, 100, 82.64, 82.64, 100, '2026-02-01', '2026-02-28'), "
                "(1, 2, NULL, 'CD', 'Cuota Deportiva', 1, 0, 50, 41.32, 41.32, 50, '2026-03-01', '2026-03-31'), "
                "(1, 3, 40, 'RM', 'Remera', 2, 0, 30, 24.79, 49.59, 60, NULL, NULL), "
                "(2, 1, 40, 'CS', 'Cuota Social', 1, 0, 100, 82.64, 82.64, 100, '2026-03-01', NULL), "
                "(3, 1, 40, 'CS', 'Cuota Social', 1, 0, 100, 82.64, 82.64, 100, '2026-03-01', NULL), "
                "(4, 1, 40, 'CS', 'Cuota Social', 1, 0, 90, 74.38, 74.38, 90, NULL, NULL), "
                "(5, 1, 0, 'RM', 'Remera', 1, 0, 30, 24.79, 24.79, 30, NULL, NULL), "
                "(6, 1, 40, 'RM', 'Remera', 3, 0, 30, 24.79, 74.38, 90, NULL, NULL), "
                "(7, 1, 40, 'RM', 'Remera', 5, 2, 30, 24.79, 123.97, 150, NULL, NULL), "
                "(8, 1, 40, 'RM', 'Remera', 4, 0, 30, 24.79, 99.17, 120, NULL, NULL)");
    }
    void TearDown() override {
        GLO.ID_UNID_NEGOCIO = std::string();
        ClientsTest::TearDown();
    }
};

TEST_F(Histories, FeesOfTheClientNewestFirstWithAnnulledOnlyWhenTicked) {
    const auto r = scripted::run(0, "snapshot\npress ?LOC:INCLUIRANULADAS\npress ?PROCESARVENTAS\nsnapshot\npress ?Salir\n",
                                 [] { HistorialCuotas_FichaCliente(40, "A-40"); });
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(scripted::control(shots[0], "?LOC:NOMBRE")["text"], "Paz, Tomás");
    // Products: the item without a client of its own is the voucher's client's; the shirt is no
    // fee, the quote commits no invoice; the item sold to 40 on another client's voucher counts and
    // its missing period shows blank.
    EXPECT_EQ(column(shots[0], 3, "?CUOTAS"), ">Cuota Deportiva|Cuota Social|Cuota Social");
    EXPECT_EQ(column(shots[0], 6, "?CUOTAS"), ">01/03/2026|01/02/2026|");
    EXPECT_EQ(column(shots[0], 1, "?CUOTAS"), ">101|101|104");
    EXPECT_EQ(column(shots[1], 1, "?CUOTAS"), ">102|101|101|104");
    EXPECT_EQ(column(shots[1], 4, "?CUOTAS"), ">Anulado|Pendiente|Pendiente|Cancelado");
    // Showing never writes: the item keeps its empty client.
    EXPECT_EQ(count("Cbtes_Items WHERE ID_CLIENTE IS NULL"), 1);
}

TEST_F(Histories, ClientsZeroAndOneAndAnUnsetFeeParameterListNothing) {
    for (std::int32_t client : {0, 1}) {
        const auto r = scripted::run(0, "snapshot\npress ?Salir\n", [&] { HistorialCuotas_FichaCliente(client, ""); });
        ASSERT_EQ(r.failure, "");
        EXPECT_TRUE(last_snapshot(r)["controls"].is_array());
        EXPECT_EQ(shown(r, "?CUOTAS")["rows"].size(), 0u) << client;
        EXPECT_TRUE(messages(r).empty());
    }
    ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", ""), "");
    const auto r = scripted::run(0, "snapshot\npress ?Salir\n", [] { HistorialCuotas_FichaCliente(40, ""); });
    EXPECT_EQ(shown(r, "?CUOTAS")["rows"].size(), 0u);
}

TEST_F(Histories, SalesOfEachKindWithTheirPeriodsSignsAndPendingQuantities) {
    const auto r = scripted::run(0,
                                 "snapshot\npress ?LOC:TIPO:Remitos\npress ?CargarDatos\nsnapshot\n"
                                 "press ?LOC:TIPO:Consumos\npress ?CargarDatos\nsnapshot\npress ?Salir\n",
                                 [] { HistorialVenta_FichaCliente(40, "A-40"); });
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u);
    // Sales (the kind a new user starts on): fee products left out, the credit note's item has no
    // client of its own and is the voucher's client's.
    EXPECT_EQ(column(shots[0], 1, "?VENTAS"), ">FA 00000101|NC 00000105");
    EXPECT_EQ(column(shots[0], 4, "?VENTAS"), ">Remera|Remera");
    EXPECT_EQ(column(shots[0], 2, "?VENTAS"), ">Pendiente|Cancelado");
    EXPECT_EQ(column(shots[1], 1, "?VENTAS"), ">RE 00000106");
    // Consumptions: the type that commits deliveries shows the pending quantity, the one that
    // takes them back a negative quantity; no prices.
    EXPECT_EQ(column(shots[2], 1, "?VENTAS"), ">CD 00000108|CE 00000107");
    EXPECT_EQ(column(shots[2], 6, "?VENTAS"), ">-4.00|5.00");
    EXPECT_EQ(column(shots[2], 7, "?VENTAS"), ">|2.00");
    EXPECT_EQ(column(shots[2], 8, "?VENTAS"), ">|");
    // The kind chosen last is the user's next time.
    EXPECT_EQ(rt::clip(UsuarioVar_Leer(1, 0, "HistorialVenta_FichaCliente", "Loc:Tipo")), "C");
}

TEST_F(Histories, SalesFiltersAndPeriodsOfMonthAndSpanProducts) {
    ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", ""), "");
    auto r = scripted::run(0, "snapshot\npress ?LOC:INCLUIRANULADAS\npress ?LOC:MOSTRARSOLOCANELADAS\npress ?CargarDatos\n"
                              "snapshot\npress ?Salir\n",
                           [] { HistorialVenta_FichaCliente(40, ""); });
    ASSERT_EQ(r.failure, "");
    auto shots = of_kind(r.events, "snapshot");
    // Without fee families the fee items are sales too: a month product shows month/year, a span
    // product its period and due date.
    EXPECT_EQ(column(shots[0], 5, "?VENTAS"), ">2/2026|1/03/2026 - 31/03/2026|||");
    EXPECT_EQ(column(shots[1], 1, "?VENTAS"), ">NC 00000105|FA 00000104");   // both ticked: only cancelled ones

    GLO.ID_UNID_NEGOCIO = std::string("U2");
    r = scripted::run(0, "snapshot\npress ?Salir\n", [] { HistorialVenta_FichaCliente(40, ""); });
    EXPECT_EQ(column(last_snapshot(r), 1, "?VENTAS"), ">NC 00000105");
}

}  // namespace
