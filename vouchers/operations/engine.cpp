#include "vouchers/operations/engine.h"

#include <cstdio>
#include <exception>

#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/transactions.h"
#include "outside/datos/voucher_services.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace vouchers {

namespace {

constexpr std::int16_t kAnnulled = 3;
constexpr std::size_t kObservationChars = 5000;

// What the database said of the last failure, or the runtime's text for it.
std::string reason() {
    const rt::ErrorState& e = rt::error_state();
    return e.file_text.empty() ? e.text : e.file_text;
}

// One operation's transaction: statements run while nothing has failed, the first failure's
// text is kept, and close() commits only when every statement and the commit went through.
class Unit {
public:
    explicit Unit(OperationResult& result) : result_(result) {
        if (TRANS_ABRIR() != 0) fail("No se pudo abrir la transacción: " + reason());
        else open_ = true;
    }
    ~Unit() {
        if (open_) TRANS_CERRAR(1);
    }
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    bool ok() const { return open_ && result_.error.empty() && result_.refused == 0; }
    void fail(std::string why) {
        if (result_.error.empty()) result_.error = std::move(why);
    }
    void refuse(int check) { result_.refused = check; }
    // The statement on the connection, when nothing before it failed: the rows it changed, -1
    // after a failure.
    long long count(std::string_view sql, const db::Params& params) {
        if (!ok()) return -1;
        try {
            return db::thread_connection().execute(sql, params);
        } catch (const std::exception& e) {
            fail(e.what());
            return -1;
        }
    }
    // The statement, when nothing before it failed; its failure ends the unit.
    void run(std::string_view sql, const db::Params& params) { count(sql, params); }
    void close() {
        if (!open_) return;
        open_ = false;
        const bool commit = result_.error.empty() && result_.refused == 0;
        if (TRANS_CERRAR(commit ? 0 : 1) != 0) {
            if (commit) fail("No se pudo confirmar la transacción: " + reason());
            return;
        }
        result_.done = commit;
    }

private:
    OperationResult& result_;
    bool open_ = false;
};

// The voucher of the transaction into the Cbtes buffer and its type into Cbtes_Tipos, read inside
// the unit; false (and the unit failed) when the voucher is gone.
bool read_again(Unit& unit, std::int32_t id) {
    if (!unit.ok()) return false;
    Access_Cbtes.Open();
    Access_Cbtes_Tipos.Open();
    CBT.clear();
    CBT.ID_TRANS = id;
    const bool found = Access_Cbtes.TryFetch(CBT_PORCOD) == 0;
    if (found) {
        CBTT.clear();
        CBTT.ID_TIPO_CBTE = std::string(rt::first_chars(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)), 4));
        Access_Cbtes_Tipos.TryFetch(CBTT_PORID);
    }
    Access_Cbtes_Tipos.Close();
    Access_Cbtes.Close();
    if (!found) unit.fail("Error al leer el cbte. Transacción " + std::to_string(id));
    return found;
}

// The amount back into the voucher's balance in Cbtes and both current accounts, each row then in
// state 1 when its balance is its total again and 4 otherwise.
void give_back(Unit& unit, std::int32_t id, const rt::Decimal& amount) {
    const db::Params added{amount, std::int64_t{id}};
    const db::Params key{std::int64_t{id}};
    for (const auto& [table, total] : {std::pair{"Cbtes", "Imp_Total"}, std::pair{"Clientes_CtaCte", "Importe"},
                                       std::pair{"Proveedores_CtaCte", "Importe"}}) {
        const std::string t(table), tot(total);
        unit.run("UPDATE " + t + " SET Saldo = Saldo + ? WHERE Id_Trans = ?", added);
        unit.run("UPDATE " + t + " SET Id_Estado_Cbte = 4 WHERE Saldo <> " + tot + " AND Id_Trans = ?", key);
        unit.run("UPDATE " + t + " SET Id_Estado_Cbte = 1 WHERE Saldo = " + tot + " AND Id_Trans = ?", key);
    }
}

// What the state change checks and writes, read in one statement inside the unit into the Cbtes,
// Cbtes_Tipos and CBTES_ESTADOS2 buffers (which the window read just before): the state, the
// ledger entry, the VAT period, the observation, whether the type commits delivery notes and the
// current state's description. False (and the unit failed) when the voucher is gone.
bool read_for_state_change(Unit& unit, std::int32_t id) {
    if (!unit.ok()) return false;
    db::Row row;
    try {
        row = db::thread_connection().first_row(
            "SELECT C.Id_Estado_Cbte, C.Id_Asiento, C.Periodo_Iva, C.Observacion, T.Compromete_Remitos, E.Descripcion "
            "FROM Cbtes C LEFT JOIN Cbtes_Tipos T ON T.Id_Tipo_Cbte = C.Id_Tipo_Cbte "
            "LEFT JOIN Cbtes_Estados E ON E.Id_Estado_Cbte = C.Id_Estado_Cbte WHERE C.Id_Trans = ?",
            {std::int64_t{id}});
    } catch (const std::exception& e) {
        unit.fail(e.what());
        return false;
    }
    if (row.empty()) {
        unit.fail("Error al leer el cbte. Transacción " + std::to_string(id));
        return false;
    }
    CBT.ID_TRANS = id;
    CBT.ID_ESTADO_CBTE = static_cast<std::int16_t>(row[0].integer());
    CBT.ID_ASIENTO = static_cast<std::int32_t>(row[1].integer());
    rt::Date day = 0;
    rt::Time time = 0;
    if (!rt::datetime_from_iso(row[2].text(), day, time)) day = rt::date_from_iso(row[2].text()).value_or(0);
    CBT.PERIODO_IVA_D = day;
    CBT.OBSERVACION = row[3].text();
    CBTT.COMPROMETE_REMITOS = static_cast<std::int16_t>(row[4].integer());
    CBTEST2.ID_ESTADO_CBTE = static_cast<std::int16_t>(row[0].integer());
    CBTEST2.DESCRIPCION = row[5].text();
    return true;
}

std::int16_t short_of(const datos::Short& f) { return static_cast<std::int16_t>(f); }

}  // namespace

rt::Date closing_date(std::string_view parameter) {
    const rt::Value v = XPARAM.Get(parameter);
    if (v.is_text()) {
        const std::string text(rt::clip(v.text()));
        if (const std::optional<rt::Date> d = rt::date_from_iso(text)) return *d;
    }
    return static_cast<rt::Date>(v.integer());
}

std::string stamp_now() {
    const rt::Ymd d = rt::ymd_of(rt::today());
    int h = 0, m = 0, s = 0, hs = 0;
    rt::hms_of(rt::clock(), h, m, s, hs);
    char out[32];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, h, m, s);
    return out;
}

std::string current_user_text() {
    const std::string name(rt::clip(Security_.CurrentUserName()));
    return name.empty() ? std::to_string(Security_.CurrentUser(1)) : name;
}

int deletion_refusal() {
    const rt::Date vat_period = CBT.PERIODO_IVA_D;
    if (short_of(CBT.ID_ESTADO_CBTE) != kAnnulled) return 1;
    if (static_cast<std::int32_t>(CBT.ID_ASIENTO) != 0) return 2;
    // On or after: a voucher of the very closing day is closed too; an unset date never refuses.
    if (const rt::Date d = closing_date("Fecha_Cierre_Iva"); d != 0 && d >= vat_period) return 3;
    if (const rt::Date d = closing_date("Fecha_Cierre_Cont"); d != 0 && d >= vat_period) return 4;
    if (CBT.SALDO.value() != CBT.IMP_TOTAL.value()) return 5;
    return 0;
}

OperationResult delete_voucher(std::int32_t id, std::string_view note) {
    OperationResult result;
    Unit unit(result);
    if (read_again(unit, id))
        if (const int refused = deletion_refusal(); refused != 0) unit.refuse(refused);
    const db::Params key{std::int64_t{id}};
    // Payment values stay: they only lose their cash line.
    static constexpr const char* kStatements[] = {
        "DELETE FROM Clientes_CtaCte WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Conceptos WHERE Id_Trans = ?",
        "DELETE FROM Proveedores_CtaCte WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Reten WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans = ?",
        "UPDATE Valores_Mov SET Renglon_Nro_Caja = NULL WHERE Id_Trans = ?",
        "DELETE FROM Cajas_Mov_Conceptos WHERE Id_Trans = ?",
        "DELETE FROM Cajas_Mov WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Items_comp WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Items WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Vend WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Aplica WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Aplica WHERE Id_Trans_D = ?",
        "DELETE FROM Bancos_Ctas_Mov WHERE Id_Trans = ?",
        "DELETE FROM CRM_Contactos_Cbtes WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Iva WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Califica_Iso WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_CBarras WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Estados_Hist WHERE Id_Trans = ?",
        "DELETE FROM Cbtes_Hist WHERE Id_Trans = ?",
        "DELETE FROM Cbtes WHERE Id_Trans = ?",
    };
    for (const char* sql : kStatements) unit.run(sql, key);
    // The note fits the transaction's description (50 characters) rather than failing there.
    unit.run("UPDATE Transacciones SET Descripcion = ? WHERE Id_Trans = ?",
             {std::string(rt::first_chars(note, 50)), std::int64_t{id}});
    unit.close();
    return result;
}

int state_change_refusal() {
    if (short_of(CBT.ID_ESTADO_CBTE) == kAnnulled) return 1;
    const std::int16_t commits = short_of(CBTT.COMPROMETE_REMITOS);
    if (commits == 1 || commits == -1) return 0;
    const rt::Date vat_period = CBT.PERIODO_IVA_D;
    if (static_cast<std::int32_t>(CBT.ID_ASIENTO) != 0) return 2;
    // Strictly after: unlike a deletion, a voucher of the closing day itself may change state.
    if (closing_date("Fecha_Cierre_Iva") > vat_period) return 3;
    if (closing_date("Fecha_Cierre_Cont") > vat_period) return 4;
    return 0;
}

OperationResult change_state(std::int32_t id, std::int16_t state, std::string_view operator_name,
                             std::string_view stamp) {
    OperationResult result;
    Unit unit(result);
    std::string observation;
    if (read_for_state_change(unit, id)) {
        if (const int refused = state_change_refusal(); refused != 0) unit.refuse(refused);
        observation = std::string(rt::clip(std::string_view(CBT.OBSERVACION))) + "\r\nEstado Anterior: " +
                      std::string(rt::clip(std::string_view(CBTEST2.DESCRIPCION))) + " Operador: " +
                      std::string(rt::clip(operator_name)) + " Fecha: " + std::string(stamp);
        observation = std::string(rt::first_chars(observation, kObservationChars));
    }
    const db::Params params{std::int64_t{state}, std::int64_t{id}};
    unit.run("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params);
    unit.run("UPDATE Proveedores_CtaCte SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params);
    unit.run("UPDATE Cajas_Mov SET Id_Estado_Mov_Caja = ? WHERE Id_Trans = ?", params);
    unit.run("UPDATE Cbtes_Items SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params);
    unit.run("UPDATE Cbtes SET Id_Estado_Cbte = ?, Observacion = ? WHERE Id_Trans = ?",
             {std::int64_t{state}, observation, std::int64_t{id}});
    unit.close();
    if (result.done) {
        CBT.ID_ESTADO_CBTE = state;
        CBT.OBSERVACION = observation;
    }
    return result;
}

OperationResult change_client(std::int32_t id, std::int32_t client, std::string_view name) {
    OperationResult result;
    Unit unit(result);
    read_again(unit, id);
    const db::Params params{std::int64_t{client}, std::int64_t{id}};
    // Only the two columns: the rest of the row stays as whoever wrote it last left it.
    unit.run("UPDATE Cbtes SET Id_Cliente = ?, Destinatario = ? WHERE Id_Trans = ?",
             {std::int64_t{client}, std::string(rt::first_chars(name, 100)), std::int64_t{id}});
    unit.run("UPDATE Clientes_CtaCte SET Id_Cliente = ? WHERE Id_Trans = ?", params);
    unit.run("UPDATE Cbtes_Items SET Id_Cliente = ? WHERE Id_Trans = ?", params);
    unit.close();
    if (result.done) {
        CBT.ID_CLIENTE = client;
        CBT.DESTINATARIO = std::string(rt::first_chars(name, 100));
    }
    return result;
}

OperationResult change_collector(std::int32_t id, std::string_view seller, std::string_view collector) {
    OperationResult result;
    Unit unit(result);
    read_again(unit, id);
    // Only the two codes: the rest of the row stays as whoever wrote it last left it.
    unit.run("UPDATE Cbtes SET Id_Vendedor = ?, Id_Cobrador = ? WHERE Id_Trans = ?",
             {std::string(rt::first_chars(seller, 10)), std::string(rt::first_chars(collector, 10)), std::int64_t{id}});
    unit.close();
    if (result.done) {
        CBT.ID_VENDEDOR = std::string(rt::first_chars(seller, 10));
        CBT.ID_COBRADOR = std::string(rt::first_chars(collector, 10));
    }
    return result;
}

OperationResult save_voucher_pane(std::int32_t id, const Cbtes_Record& v) {
    OperationResult result;
    Unit unit(result);
    // The pane's fields only: a whole-row rewrite from the buffer read at loading would put back
    // what others changed in the voucher since.
    const long long changed = unit.count(
        "UPDATE Cbtes SET Id_Estado_Cbte = ?, Cotizacion = ?, Id_Cond_Pago = ?, Id_Tipo_Cbte = ?, Id_Cliente = ?, "
        "Comprobante_Nro = ?, Imp_Total = ?, Saldo = ? WHERE Id_Trans = ?",
        {v.ID_ESTADO_CBTE.param(), v.COTIZACION.param(), v.ID_COND_PAGO.param(), v.ID_TIPO_CBTE.param(),
         v.ID_CLIENTE.param(), v.COMPROBANTE_NRO.param(), v.IMP_TOTAL.param(), v.SALDO.param(), std::int64_t{id}});
    if (changed == 0) unit.fail("El comprobante de la transacción " + std::to_string(id) + " ya no existe.");
    unit.close();
    return result;
}

OperationResult regenerate_previous_balance(std::int32_t id) {
    OperationResult result;
    Unit unit(result);
    if (read_again(unit, id) && CBTE_SALDO_ANTERIOR(id) != 0) unit.fail(std::string(GLO.TRANSERROR.get()));
    read_again(unit, id);
    unit.close();
    return result;
}

OperationResult unapply(std::int32_t id, const std::vector<LinkedVoucher>& unapply,
                        const std::vector<LinkedVoucher>& annul, bool all) {
    OperationResult result;
    Unit unit(result);
    for (const LinkedVoucher& v : annul) {
        const db::Params key{std::int64_t{v.id}};
        unit.run("UPDATE Cbtes SET Id_Estado_Cbte = 3 WHERE Id_Trans = ?", key);
        unit.run("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = 3 WHERE Id_Trans = ?", key);
    }
    rt::Decimal returned(0);
    for (const LinkedVoucher& v : unapply) {
        // Only the application row itself goes; one already gone refuses the whole unapplication.
        const long long gone = unit.count(
            "DELETE FROM Cbtes_Aplica WHERE Id_Trans = ? AND Item = ? AND Id_Trans_D = ? AND Item_D = ?",
            {std::int64_t{v.app_trans}, std::int64_t{v.app_item}, std::int64_t{v.app_trans_d}, std::int64_t{v.app_item_d}});
        if (gone == 0) unit.fail("La aplicación de la transacción " + std::to_string(v.id) + " ya no existe.");
        give_back(unit, v.id, v.applied);
        returned = returned + v.applied;
    }
    // An annulled voucher applied to this one gives back what it took too.
    for (const LinkedVoucher& v : annul)
        if (v.app_trans_d == id) returned = returned + v.applied;
    const db::Params key{std::int64_t{id}};
    if (all) {
        unit.run("UPDATE Cbtes SET Id_Estado_Cbte = 1, Saldo = Imp_Total WHERE Id_Trans = ?", key);
        unit.run("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = 1, Saldo = Importe WHERE Id_Trans = ?", key);
        unit.run("UPDATE Proveedores_CtaCte SET Id_Estado_Cbte = 1, Saldo = Importe WHERE Id_Trans = ?", key);
    } else {
        // Applications left in place keep what they took of the voucher's balance.
        give_back(unit, id, returned);
    }
    // A receipt's items go with its applications, when all of them went; the type is read where the row is.
    if (all)
        unit.run("DELETE FROM Cbtes_Items WHERE Id_Trans = ? AND EXISTS (SELECT 1 FROM Cbtes C, Cbtes_Tipos T "
                 "WHERE C.Id_Trans = Cbtes_Items.Id_Trans AND C.Id_Tipo_Cbte = T.Id_Tipo_Cbte "
                 "AND T.Compromete_Recibos IN (1, -1))",
                 key);
    unit.close();
    return result;
}

OperationResult renumber(std::int32_t id, std::int32_t number, bool update_qa) {
    OperationResult result;
    Unit unit(result);
    // The voucher as stored, beside the new values the window left in the Cbtes buffer.
    if (unit.ok()) {
        Access_CBTES2.Open();
        CBT2.clear();
        CBT2.ID_TRANS = id;
        if (Access_CBTES2.TryFetch(CBT2_PORCOD) != 0) unit.fail("Error al leer el cbte. Transacción " + std::to_string(id));
        Access_CBTES2.Close();
    }
    const std::string type(rt::clip(std::string_view(CBT2.ID_TIPO_CBTE)));
    if (unit.ok()) {
        // Another voucher of the type and branch with that number would make two of one.
        const db::Row taken = db::thread_connection().first_row(
            "SELECT COUNT(*) FROM Cbtes WHERE Id_Tipo_Cbte = ? AND Id_Sucursal = ? AND Comprobante_Nro = ? AND Id_Trans <> ?",
            {type, std::int64_t{short_of(CBT2.ID_SUCURSAL)}, std::int64_t{number}, std::int64_t{id}});
        if (!taken.empty() && taken[0].integer() != 0) unit.refuse(1);
    }
    CBT.COMPROBANTE_NRO = number;
    unit.run("UPDATE Cbtes SET Comprobante_Nro = ?, Cbte_Grupo = ?, Fecha = ?, Fecha_Venc = ?, Periodo_Iva = ?, Periodo = ?, "
             "Destinatario = ? WHERE Id_Trans = ?",
             {std::int64_t{number}, std::int64_t{static_cast<std::int32_t>(CBT.CBTE_GRUPO)}, CBT.FECHA.param(),
              CBT.FECHA_VENC.param(), CBT.PERIODO_IVA.param(), CBT.PERIODO.param(),
              std::string(rt::clip(std::string_view(CBT.DESTINATARIO))), std::int64_t{id}});
    // The description carries the new number into the rows on the transaction.
    const std::string description(rt::clip(rt::first_chars(CBTES_DESCRIP(), 50)));
    unit.run("UPDATE Clientes_CtaCte SET Descripcion = ? WHERE Id_Trans = ?", {description, std::int64_t{id}});
    unit.run("UPDATE Clientes_CtaCte SET Fecha_Vence = ? WHERE Id_Trans = ?", {CBT.FECHA_VENC.param(), std::int64_t{id}});
    unit.run("UPDATE Proveedores_CtaCte SET Descripcion = ? WHERE Id_Trans = ?", {description, std::int64_t{id}});
    unit.run("UPDATE Proveedores_CtaCte SET Fecha_Vence = ? WHERE Id_Trans = ?", {CBT.FECHA_VENC.param(), std::int64_t{id}});
    unit.run("UPDATE Cbtes_Ctas_Contables SET Fecha = ? WHERE Id_Trans = ?", {CBT.PERIODO.param(), std::int64_t{id}});
    unit.run("UPDATE Cajas_Mov SET Fecha = ?, Descripcion = ? WHERE Id_Trans = ?",
             {CBT.FECHA.param(), description, std::int64_t{id}});
    if (update_qa) unit.run("UPDATE Cbtes_Items SET Fecha_QA = ? WHERE Id_Trans = ?", {CBT.FECHA.param(), std::int64_t{id}});
    // The type's next number moves past the one given.
    unit.run("UPDATE Cbtes_Tipos SET Prox_Nro = ? WHERE Id_Tipo_Cbte = ? AND Prox_Nro <= ?",
             {std::int64_t{number} + 1, type, std::int64_t{number}});
    unit.close();
    if (!result.done) CBT.COMPROBANTE_NRO = static_cast<std::int32_t>(CBT2.COMPROBANTE_NRO);
    return result;
}

}  // namespace vouchers
