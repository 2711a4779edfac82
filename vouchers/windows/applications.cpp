// The vouchers linked to one voucher by its applications (Cbte:Aplicaciones), and the items of
// the vouchers settled together with a payment (Detalle_Items_Pago). Both lists are read once,
// when the window opens, and never written.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "core/services/trace.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"
#include "vouchers/windows/windows.h"

namespace resources {

using namespace rt;

// The number between # signs in the format is the queue field a column shows, counted from 1 in
// the order of kWalkFields. #5# is the date, and field 4, the voucher shown, has no column. A
// field added in the middle moves the numbers after it.
const rt::Lazy<WindowDecl> CBTE_APLICACIONES([] { return WindowDecl{
    .label = "CBTE_APLICACIONES$WINDOW",
    .title = "Aplicaciones",
    .icon = {},
    .width = 500,
    .height = 220,
    .controls = {
        control(ctl::Panel, "?PANEL2").at(4, 4, 492, 190),
        list("?LIST1")
            .with_format("40R(2)|M~Fecha~C(0)@d6@#5#120L(2)|M~Comrpobante~C(0)@s30@#6#42R(2)|M~Importe~C(0)@N-17.2@#3#"
                         "41R(2)|M~Origen~C(0)@n_10@#1#42R(2)|M~Destino~C(0)@n_10@#2#200L(2)|M~Observacion~L(5)@s255@#7#")
            .at(8, 8, 484, 182),
        button("?CLOSE", "&Salir").with_icon("salir.ico").with_tip("Salir").at(442, 200, 54, 16),
    },
}; });

// The three header strings show fields of CBT2, so that record has to be filled before the window
// is shown.
const rt::Lazy<WindowDecl> DETALLE_ITEMS_PAGO([] { return WindowDecl{
    .label = "DETALLE_ITEMS_PAGO$WINDOW",
    .title = "Detalle del Pago",
    .icon = {},
    .width = 420,
    .height = 230,
    .controls = {
        control(ctl::Panel, "?PANEL1").at(4, 4, 412, 22),
        string_ctl("?CBT2:COMPROBANTE_NRO", "").with_use("CBT2:COMPROBANTE_NRO").with_picture("@n_8").at(100, 10, 40, 10),
        string_ctl("?CBT2:FECHA_D", "").with_use("CBT2:FECHA_D").with_picture("@d6").at(146, 10, 44, 10),
        string_ctl("?CBT2:ID_TIPO_CBTE", "").with_use("CBT2:ID_TIPO_CBTE").with_picture("@s4").at(76, 10, 20, 10),
        list("?VENTAS")
            .with_format("47L(2)|M~Fecha~C(0)@d17@#1#86L(2)|M~Descripción~@s99@#2#"
                         "[35L(2)|M~Código~@s49@#3#98L(2)|M~Decripción~@s99@#4#](190)|M~Producto~C"
                         "37R(2)|M~Periodo~C(0)@d14@#5#45R(2)|M~Importe~C(0)@n-19.2@#6#40R(2)|M~Transacción~C(0)@n_14@#7#")
            .at(4, 30, 412, 176),
        button("?BUTTON3", "Ver Comprobante").at(300, 210, 62, 16),
        button("?CANCELAR", "&Salir").with_icon("Cerrar.ico").at(366, 210, 50, 16),
        string_ctl("?STRING1", "Comprobante:").at(10, 10, 60, 10),
    },
}; });

}  // namespace resources

namespace {

using reference::QueryQueue;
using reference::QueueKind;
using reference::Statement;

// The walk of applications as one statement: the vouchers searched are the start and every
// voucher that applied to a voucher searched (origins, followed up to the end of each chain; a
// voucher already on the chain stops it, so cycles end), and the applications listed are those
// that start or end at a searched voucher. Each row names the voucher it shows: the destination
// when the start is the origin or the destination was not searched, else the origin.
constexpr const char* kWalk =
    "WITH walk (id_trans, camino) AS ("
    "SELECT a.Id_Trans, CAST(',' + CAST(a.Id_Trans_D AS VARCHAR(12)) + ',' + CAST(a.Id_Trans AS VARCHAR(12)) + ',' "
    "AS VARCHAR(8000)) FROM Cbtes_Aplica a WHERE a.Id_Trans_D = ? AND a.Id_Trans <> ? "
    "UNION ALL "
    "SELECT a.Id_Trans, CAST(w.camino + CAST(a.Id_Trans AS VARCHAR(12)) + ',' AS VARCHAR(8000)) "
    "FROM Cbtes_Aplica a INNER JOIN walk w ON a.Id_Trans_D = w.id_trans "
    "WHERE w.camino NOT LIKE '%,' + CAST(a.Id_Trans AS VARCHAR(12)) + ',%') "
    "SELECT a.Id_Trans, a.Id_Trans_D, a.Importe, "
    "CASE WHEN a.Id_Trans = ? OR (a.Id_Trans_D <> ? AND a.Id_Trans_D NOT IN (SELECT id_trans FROM walk)) "
    "THEN a.Id_Trans_D ELSE a.Id_Trans END "
    "FROM Cbtes_Aplica a WHERE a.Id_Trans = ? OR a.Id_Trans_D = ? OR a.Id_Trans IN (SELECT id_trans FROM walk) "
    "OR a.Id_Trans_D IN (SELECT id_trans FROM walk) "
    "ORDER BY a.Id_Trans, a.Id_Trans_D, a.Item, a.Item_D";

// The order is shared with kWalkFields, and the first four also follow the columns that kWalk
// selects. The last three are filled from the voucher records afterwards.
enum Walked { W_TRANS, W_TRANS_D, W_IMPORTE, W_SHOWN, W_FECHA, W_DESCRIP, W_OBSERVACION };

const std::vector<reference::QueueFieldDesc> kWalkFields{
    {"LOC:Q:ID_TRANS", QueueKind::Long},     {"LOC:Q:ID_TRANS_D", QueueKind::Long},
    {"LOC:Q:IMPORTE", QueueKind::Decimal},   {"LOC:Q:SHOWN", QueueKind::Long},
    {"LOC:Q:FECHA", QueueKind::Date},        {"LOC:Q:DESCRIP", QueueKind::Text, 30},
    {"LOC:Q:OBSERVACION", QueueKind::Text, 999},
};

const rt::Lazy<reference::QueryListDesc> kAplicaciones([] { return reference::QueryListDesc{
    .procedure = "Cbte:Aplicaciones",
    .window = &resources::CBTE_APLICACIONES,
    .close_button = "?CLOSE",
    .tables = {&Cbtes, &Cbtes_Tipos, &Transacciones, &Cbtes_Estados, &CBTES_ESTADOS2, &Cbtes_Aplica},
    .lists = {{.list = "?LIST1", .fields = kWalkFields}},
}; });

class AplicacionesWindow final : public reference::QueryListWindow {
public:
    explicit AplicacionesWindow(std::int32_t id) : QueryListWindow(kAplicaciones), id_(id) {}

protected:
    void BeforeRegistration() override {
        QueryListWindow::BeforeRegistration();
        Dbg_Traza("Entro a buscar trans.:" + std::to_string(id_));
        Load(0);
    }
    // Take voucher 10, with 20 applied to 10 and 30 applied to 20. The walk starts at 20 with the
    // path ",10,20," and goes on to 30 with ",10,20,30,". If 10 was itself applied to 30, ",10,"
    // is already on the path and the walk stops. The commas on both sides keep 1 from matching
    // inside 10.
    Statement Build(std::size_t) override {
        const std::int64_t id = id_;
        // One value for each question mark in kWalk, in order: two in the start of the walk, two
        // in the CASE and two in the last WHERE. Another placeholder there needs another value
        // here.
        return {kWalk, {id, id, id, id, id, id}};
    }
    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        // Queue fields and statement columns both count from 1 and the enum from 0, hence f + 1 in
        // both places.
        for (int f : {W_TRANS, W_TRANS_D, W_IMPORTE, W_SHOWN}) row[f] = queue().convert(f + 1, sql.COL(f + 1));
    }
    void StatementFailed(std::size_t) override {
        rt::message("No se pudieron leer las aplicaciones.|" + rt::error_state().file_text, "Error", rt::Icon::Stop);
    }
    // A pair is listed once, with the amount of the application read first; each row then gets
    // the voucher it shows.
    void AfterRows(std::size_t) override {
        // insert gives false in second for a pair already seen, and that row is removed. The
        // statement orders by Item within a pair, so with 20 to 10 as item 1 for 100 and item 2
        // for 50, the row with 100 stays.
        std::set<std::pair<long long, long long>> seen;
        std::vector<QueryQueue::Row>& rows = queue().rows_mut();
        std::erase_if(rows, [&seen](const QueryQueue::Row& r) {
            return !seen.insert({r[W_TRANS].integer(), r[W_TRANS_D].integer()}).second;
        });
        // Runs after the removal, so no voucher is read for a row that is dropped. It also fills
        // the date that Sort compares, so sorting has to come later.
        for (QueryQueue::Row& r : rows) describe(r);
    }
    void Sort(std::size_t) override {
        queue().sort([](const QueryQueue::Row& a, const QueryQueue::Row& b) { return a[W_FECHA].integer() < b[W_FECHA].integer(); });
    }
    bool SelectFirst(std::size_t) override { return false; }

private:
    // The row's voucher, its state and type; a voucher that cannot be read leaves the row's own
    // columns empty rather than another voucher's.
    static void describe(QueryQueue::Row& row) {
        CBT.clear();
        // The voucher shown is the other end as seen from the start. For voucher 10, the row 10 to
        // 40 shows 40 and the row 20 to 10 shows 20. A row 20 to 50 shows 50, because 50 was not
        // searched.
        CBT.ID_TRANS = static_cast<std::int32_t>(row[W_SHOWN].integer());
        // The row stays in the list with its amount, origin and destination even when the voucher
        // cannot be read.
        if (Access_Cbtes.TryFetch(CBT_PORCOD) != 0) {
            rt::message("Error al leer el cbte.");
            return;
        }
        CBTEST2.clear();
        CBTEST2.ID_ESTADO_CBTE = static_cast<std::int16_t>(CBT.ID_ESTADO_CBTE);
        // A state that cannot be read does not end the work on the row. The flag is kept because
        // the description below then ends after " - " instead of using CBTEST2.
        const bool state = Access_CBTES_ESTADOS2.TryFetch(CBTEST2_PORID) == 0;
        if (!state) rt::message("Error al leer el estado.");
        // CBTES_DESCRIP takes no arguments, so it depends on the records current at the call. The
        // voucher and its type are therefore both fetched before it is used.
        CBTT.clear();
        CBTT.ID_TIPO_CBTE = std::string(rt::first_chars(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)), 4));
        if (Access_Cbtes_Tipos.TryFetch(CBTT_PORID) != 0) rt::message("Error al leer el cbte. Tipo.");
        const std::string text = std::string(rt::clip(CBTES_DESCRIP())) + " - " +
                                 (state ? std::string(rt::clip(std::string_view(CBTEST2.DESCRIPCION))) : std::string());
        row[W_FECHA] = static_cast<long long>(rt::Date(CBT.FECHA_D));
        // The cut to 30 decides the length; it matches the width of LOC:Q:DESCRIP, as 999 does for
        // the observation.
        row[W_DESCRIP] = std::string(rt::first_chars(rt::first_chars(text, 60), 30));
        row[W_OBSERVACION] = std::string(rt::first_chars(rt::clip(std::string_view(CBT.OBSERVACION)), 999));
    }

    std::int32_t id_;
};

// The items of the other vouchers applied to the vouchers that the opened one applied to.
enum Paid { P_FECHA, P_DESCRIP, P_PRODUCTO, P_DESCRIPCION, P_PERIODO, P_IMPORTE, P_TRANS };

const std::vector<reference::QueueFieldDesc> kPaidFields{
    {"LOC:FECHA", QueueKind::Date},     {"LOC:DESCRIP", QueueKind::Text, 100},
    {"LOC:PRODUCTO", QueueKind::Text, 49}, {"LOC:DESCRIPCION", QueueKind::Text, 99},
    {"LOC:PERIODO", QueueKind::Date},   {"LOC:IMPORTE", QueueKind::Decimal},
    {"LOC:ID_TRANS", QueueKind::Long},
};

// Cbtes and CBTES2 are both needed: AfterRows reads a voucher into CBT for each row, while the
// header goes on showing the opened voucher from CBT2.
const rt::Lazy<reference::QueryListDesc> kDetallePago([] { return reference::QueryListDesc{
    .procedure = "Detalle_Items_Pago",
    .window = &resources::DETALLE_ITEMS_PAGO,
    .close_button = "?CANCELAR",
    .tables = {&Cbtes, &CBTES2, &Cbtes_Tipos},
    .lists = {{.list = "?VENTAS", .fields = kPaidFields}},
}; });

class DetallePagoWindow final : public reference::QueryListWindow {
public:
    explicit DetallePagoWindow(std::int32_t id) : QueryListWindow(kDetallePago), id_(id) {}

protected:
    void BeforeRegistration() override {
        CBT2.clear();
        CBT2.ID_TRANS = id_;
        Access_CBTES2.TryFetch(CBT2_PORCOD);   // not found: the header shows zeros
        QueryListWindow::BeforeRegistration();
        Load(0);
    }
    // If 100 is the opened voucher and both 100 and 101 were applied to 200, a finds 100 to 200,
    // ar finds both applications to 200, and c <> f drops 100 itself. The items listed are those
    // of 101.
    Statement Build(std::size_t) override {
        // A statement of its own: the shared GLO:FILTRO keeps what a multi-select handed back.
        return {"SELECT I.Id_Trans, I.Id_Producto, I.Descripcion_producto, I.Fecha_QA, I.Imp_Final "
                "FROM cbtes c, cbtes_aplica a, cbtes_aplica ar, cbtes r, cbtes f, cbtes_items i "
                "WHERE c.id_trans = a.id_trans AND a.id_trans = ? AND r.id_trans = a.id_trans_d "
                "AND ar.Id_Trans_D = a.id_trans_d AND ar.id_trans = f.id_trans AND c.id_trans <> f.id_trans "
                "AND i.id_trans = f.id_trans",
                {std::int64_t{id_}}};
    }
    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        // The statement's columns are not in queue order: column 1, the transaction, goes to the
        // last field. Date and description are not selected and are filled in AfterRows.
        row[P_TRANS] = queue().convert(P_TRANS + 1, sql.COL(1));
        row[P_PRODUCTO] = queue().convert(P_PRODUCTO + 1, sql.COL(2));
        row[P_DESCRIPCION] = queue().convert(P_DESCRIPCION + 1, sql.COL(3));
        row[P_PERIODO] = queue().convert(P_PERIODO + 1, sql.COL(4));
        row[P_IMPORTE] = queue().convert(P_IMPORTE + 1, sql.COL(5));
    }
    void StatementFailed(std::size_t) override {
        rt::message("No se pudo leer el detalle del pago.|" + rt::error_state().file_text, "Error", rt::Icon::Stop);
    }
    void AfterRows(std::size_t) override {
        for (QueryQueue::Row& row : queue().rows_mut()) {
            // Both records are cleared before each fetch because the results are not checked:
            // after a failed read the row must not take over the date or type of the row before
            // it.
            CBT.clear();
            CBT.ID_TRANS = static_cast<std::int32_t>(row[P_TRANS].integer());
            Access_Cbtes.TryFetch(CBT_PORCOD);
            CBTT.clear();
            CBTT.ID_TIPO_CBTE = std::string(rt::first_chars(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)), 4));
            Access_Cbtes_Tipos.TryFetch(CBTT_PORID);
            row[P_FECHA] = static_cast<long long>(rt::Date(CBT.FECHA_D));
            // 100 is the width of LOC:DESCRIP.
            row[P_DESCRIP] = std::string(rt::first_chars(CBTES_DESCRIP(), 100));
        }
    }

private:
    std::int32_t id_;
};

}  // namespace

void Cbte_Aplicaciones(std::int32_t id_trans) { core::run_window_procedure<AplicacionesWindow>(id_trans); }
void Detalle_Items_Pago(std::int32_t id_trans) { core::run_window_procedure<DetallePagoWindow>(id_trans); }
