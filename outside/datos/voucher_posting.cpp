/*
 * Posts changes to a voucher: its number, its state, its annulment and the cash movements that
 * follow it, all tied together by Id_Trans. Each service that writes hands its statements as a
 * lambda to in_savepoint, which opens a level with TRANS_ABRIR, runs them on the thread's
 * connection and closes the level according to the outcome. A lambda refuses by throwing, and
 * failed turns the exception into the runtime error state and GLO.TRANSERROR. The two numbering
 * services share numbering_of; the client's balance is a plain read with no savepoint.
 */
#include "outside/datos/voucher_posting.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/transactions.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "outside/runtime/value.h"

namespace {

// The UPDATE statements and the balance query below spell this state as a literal 3, so the two
// must change together.
constexpr std::int16_t kAnnulled = 3;
constexpr std::size_t kTransErrorSize = 1001;
constexpr std::size_t kObservationChars = 5000;

// A refusal of the service itself (not of the database): its text is the whole message.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Answers 1 in both branches, so a catch block can return it directly. A Refusal's text stands
// alone in GLO.TRANSERROR, while other exceptions get the service name in front, as in
// "CBTE:GRABARNUMERO: " and the message.
int failed(std::string_view service, const std::exception& e) {
    if (dynamic_cast<const Refusal*>(&e)) {
        rt::set_error(rt::kFileSystemError, {}, e.what(), service);
        GLO.TRANSERROR = rt::fit_cstring(e.what(), kTransErrorSize);
    } else {
        datos::set_db_error(e, service);
        GLO.TRANSERROR = rt::fit_cstring(std::string(service) + ": " + e.what(), kTransErrorSize);
    }
    GLO.TRANSERRORCODE = 1;
    return 1;
}

// The statements of one service in a savepoint of its own inside the caller's transaction (or a
// transaction of their own without one): all of them or none.
int in_savepoint(std::string_view service, const std::function<void(db::Connection&)>& work) {
    // When the level cannot be opened, the work does not run and TRANS_CERRAR is not called.
    if (TRANS_ABRIR() != 0) {
        GLO.TRANSERRORCODE = 1;
        return 1;
    }
    try {
        work(db::thread_connection());
    } catch (const std::exception& e) {
        // Closing comes before failed, so the error state and GLO.TRANSERROR written last are
        // those of the exception that stopped the work.
        TRANS_CERRAR(1);
        return failed(service, e);
    }
    // The work counts as done only once its level has closed; a failure here answers 1 even though
    // every statement ran.
    if (TRANS_CERRAR(0) != 0) {
        GLO.TRANSERRORCODE = 1;
        return 1;
    }
    return 0;
}

std::string type_of(std::string_view code) { return std::string(rt::clip(code)); }

// "FA 00000012", as CBTES:DESCRIP names a voucher.
std::string numbered_description(std::string_view type, std::int64_t number) {
    return std::string(rt::clip(type)) + " " + rt::format(rt::Value(number), "@N08");
}

// A type's next number and the highest number its vouchers of its branch have (0: none), each
// read by its key.
struct Numbering {
    std::int64_t next = 0;
    std::int64_t highest = 0;
};
Numbering numbering_of(db::Connection& c, const std::string& type) {
    const db::Row t = c.first_row("SELECT Prox_Nro, Id_Sucursal FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = ?", {type});
    // The branch in t[1] is needed for the next query, so a type without a row has to stop here.
    if (t.empty()) throw Refusal("No existe el tipo de cbte. " + type);
    // The highest number as the first of the key read backwards: a Firebird server answers MAX of
    // a range of its key by reading the whole range.
    const db::Row top = c.first_row(
        "SELECT TOP 1 Comprobante_Nro FROM Cbtes WHERE Id_Tipo_Cbte = ? AND Id_Sucursal = ? AND Comprobante_Nro IS NOT NULL "
        "ORDER BY Id_Tipo_Cbte DESC, Id_Sucursal DESC, Comprobante_Nro DESC",
        {type, t[1].integer()});
    // With no numbered voucher the highest is 0, which makes highest + 1 the first number, 1.
    return {t[0].integer(), top.empty() ? 0 : top[0].integer()};
}

}  // namespace

std::string SQL_FECHA(rt::Date date) {
    // A bare NULL suits an assignment or a VALUES list; in a comparison, "Fecha = NULL" is true
    // for no row.
    if (date == 0) return "NULL";
    return "CAST('" + rt::date_to_iso(date) + "' AS DATE)";
}

int ANULAR_CBTE(std::int32_t id_trans, std::uint8_t mode, std::string_view text) {
    const db::Params key{std::int64_t{id_trans}};
    const int rc = in_savepoint("ANULAR_CBTE", [&](db::Connection& c) {
        const db::Row row = c.first_row(
            "SELECT Id_Estado_Cbte, Imp_Total, Saldo, Observacion FROM Cbtes WHERE Id_Trans = ?", key);
        const std::string id = std::to_string(id_trans);
        if (row.empty()) throw Refusal("No existe el cbte. trans: " + id);
        // Tested before the balance because annulling sets Saldo to 0: the next check would
        // otherwise blame applied amounts, and a voucher whose total is 0 would pass it and be
        // annulled twice.
        if (row[0].integer() == kAnnulled) throw Refusal("El cbte. ya está anulado. trans: " + id);
        // Both amounts are compared at two decimals. A total of 100.00 with a balance of 60.00
        // means 40.00 is applied, so the voucher is refused.
        if (row[1].decimal(2) != row[2].decimal(2))
            throw Refusal("El cbte. tiene importes aplicados y no se puede anular. trans: " + id);
        std::string observation(rt::clip(row[3].text()));
        // The line break goes in only when there is an earlier observation, and a blank text
        // leaves the observation without an added line.
        if (!rt::clip(text).empty())
            observation += (observation.empty() ? "" : "\r\n") + std::string(rt::clip(text));
        // The cut keeps the start, so when the joined text is too long it is the end of the new
        // text that is lost.
        observation = std::string(rt::first_chars(observation, kObservationChars));
        c.execute_uncounted("UPDATE Cbtes SET Id_Estado_Cbte = 3, Saldo = 0, Saldo_Iva_Recup = 0, Observacion = ? "
                            "WHERE Id_Trans = ?",
                            {observation, std::int64_t{id_trans}});
        c.execute_uncounted("UPDATE Cbtes_Items SET Id_Estado_Cbte = 3 WHERE Id_Trans = ?", key);
        // State 3 also takes these rows out of the balance that CLIENTES_SALDO_RESUMEN_MC sums.
        c.execute_uncounted("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = 3, Saldo = 0 WHERE Id_Trans = ?", key);
    });
    // The box waits until in_savepoint has closed its level, so this savepoint is not held open
    // while the user reads it.
    if (rc != 0 && mode == 0)
        rt::message(std::string(rt::clip(std::string_view(GLO.TRANSERROR.get()))), "Error", rt::Icon::Stop,
                    rt::kButtonOk);
    return rc;
}

int CBTE_GRABARNUMERO(std::string_view type_code) {
    const std::int32_t id_trans = CBT.ID_TRANS;
    // Declared outside the lambda so that the number is still at hand for the buffer after the
    // savepoint closes.
    std::int64_t number = 0;
    const int rc = in_savepoint("CBTE:GRABARNUMERO", [&](db::Connection& c) {
        const std::string type = type_of(type_code);
        // The type's row first: its lock makes a second numbering of the type wait for this one.
        if (c.execute("UPDATE Cbtes_Tipos SET Prox_Nro = Prox_Nro WHERE Id_Tipo_Cbte = ?", {type}) != 1)
            throw Refusal("No existe el tipo de cbte. " + type);
        // Must follow the UPDATE above: read before the lock, both numbers could be out of date by
        // the time they are used.
        const Numbering n = numbering_of(c, type);
        // With next 15 and highest 20 the voucher gets 21; with next 30 and highest 20 it gets 30;
        // with both 0 it gets 1.
        number = std::max<std::int64_t>({n.next, n.highest + 1, 1});
        // Any count other than 1 throws, which also undoes the work on the type's row.
        if (c.execute("UPDATE Cbtes SET Comprobante_Nro = ? WHERE Id_Trans = ?", {number, std::int64_t{id_trans}}) != 1)
            throw Refusal("No existe el cbte. a numerar. trans: " + std::to_string(id_trans));
        c.execute_uncounted("UPDATE Cbtes_Tipos SET Prox_Nro = ? WHERE Id_Tipo_Cbte = ?", {number + 1, type});
        // What was described before the voucher had its number shows the number now.
        const db::Params described{numbered_description(type, number), std::int64_t{id_trans}};
        // The row counts of these two updates are not checked, so a voucher with no
        // current-account row is still numbered.
        c.execute_uncounted("UPDATE Transacciones SET Descripcion = ? WHERE Id_Trans = ?", described);
        c.execute_uncounted("UPDATE Clientes_CtaCte SET Descripcion = ? WHERE Id_Trans = ?", described);
    });
    // The buffer changes only after the savepoint has closed well, so a failed numbering leaves
    // the old number in it.
    if (rc == 0) CBT.COMPROBANTE_NRO = static_cast<std::int32_t>(number);
    return rc;
}

int CBTES_TIPOS_NUMERAR(std::string_view type_code) {
    return in_savepoint("CBTES_TIPOS:NUMERAR", [&](db::Connection& c) {
        const std::string type = type_of(type_code);
        const Numbering n = numbering_of(c, type);
        // Only raises the number. With highest 20, a Prox_Nro of 20 or NULL becomes 21, while 21
        // or 35 stays as it is.
        c.execute_uncounted("UPDATE Cbtes_Tipos SET Prox_Nro = ? WHERE Id_Tipo_Cbte = ? AND (Prox_Nro IS NULL OR Prox_Nro <= ?)",
                            {n.highest + 1, type, n.highest});
    });
}

int CBTE_CTACTE_UPDATE(std::int32_t id_trans, std::int16_t state) {
    return in_savepoint("CBTE:CTACTE:UPDATE", [&](db::Connection& c) {
        // The three statements share these parameters, so each must keep the state as its first
        // marker and the transaction as its second.
        const db::Params params{std::int64_t{state}, std::int64_t{id_trans}};
        if (c.execute("UPDATE Cbtes SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params) != 1)
            throw Refusal("No existe el cbte. trans: " + std::to_string(id_trans));
        c.execute_uncounted("UPDATE Cbtes_Items SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params);
        c.execute_uncounted("UPDATE Clientes_CtaCte SET Id_Estado_Cbte = ? WHERE Id_Trans = ?", params);
    });
}

int CBTE_CAJAS_MOV_UPDATE(std::int32_t id_trans, std::int16_t state, std::int16_t /*payment_condition*/) {
    return in_savepoint("CBTE:CAJAS_MOV:UPDATE", [&](db::Connection& c) {
        // The voucher and whether it has movements, in one statement.
        const db::Row v = c.first_row(
            "SELECT Fecha, Id_Tipo_Cbte, Comprobante_Nro, (SELECT COUNT(*) FROM Cajas_Mov M WHERE M.Id_Trans = ?) "
            "FROM Cbtes WHERE Id_Trans = ?",
            {std::int64_t{id_trans}, std::int64_t{id_trans}});
        if (v.empty()) throw Refusal("No existe el cbte. trans: " + std::to_string(id_trans));
        // Returns from the lambda only, so the savepoint closes normally and the service answers 0
        // with nothing written.
        if (v[3].integer() == 0) return;
        rt::Date day = 0;
        rt::Time time = 0;
        // A text that does not read as a date and time is tried as a date alone; if that fails
        // too, day is 0.
        if (!rt::datetime_from_iso(v[0].text(), day, time)) day = rt::date_from_iso(v[0].text()).value_or(0);
        const std::string description = numbered_description(v[1].text(), v[2].integer());
        c.execute("UPDATE Cajas_Mov SET Fecha = ?, Descripcion = ?, Id_Estado_Mov_Caja = ? WHERE Id_Trans = ?",
                  {db::DateTimeParam{day, time}, description, std::int64_t{state}, std::int64_t{id_trans}});
    });
}

int CLIENTES_SALDO_RESUMEN_MC(std::int32_t client, rt::Date at, std::string_view business_unit,
                              rt::Decimal& balance) {
    // Cleared before the read, so a failure leaves 0 and not the caller's earlier amount.
    balance = rt::Decimal();
    try {
        // Rows dated before the next day: a date-time of the day itself counts.
        std::string sql =
            "SELECT SUM(C.Saldo) FROM Clientes_CtaCte C WHERE C.Id_Cliente = ? AND C.Fecha < ? "
            "AND C.Id_Estado_Cbte <> 3";
        db::Params params{std::int64_t{client}, db::DateParam{at + 1}};
        const std::string unit(rt::clip(business_unit));
        // The condition excludes instead of selecting: a row drops out only when its voucher's
        // type names a different unit. Rows with no voucher in Cbtes, or whose type has a blank or
        // NULL unit, stay in the sum. The unit's marker comes last in the statement, so its
        // parameter is appended last.
        if (!unit.empty()) {
            sql += " AND NOT EXISTS (SELECT 1 FROM Cbtes B INNER JOIN Cbtes_Tipos T ON T.Id_Tipo_Cbte = B.Id_Tipo_Cbte "
                   "WHERE B.Id_Trans = C.Id_Trans AND T.Id_Unid_Negocio <> '' AND T.Id_Unid_Negocio <> ?)";
            params.emplace_back(unit);
        }
        // SUM without GROUP BY answers one row even when nothing matches, so there is a first
        // column to read.
        balance = db::thread_connection().first_row(sql, params)[0].decimal(2);
        return 0;
    } catch (const std::exception& e) {
        return failed("CLIENTES:SALDO:RESUMEN:MC", e);
    }
}
