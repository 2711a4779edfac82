/*
 * Writes one voucher built in memory to the database: its transaction, the voucher, the contract's
 * last billing, its items, the current account and the ledger lines, then its number and states.
 * The local transaction number is replaced by a new id in each of the inserted rows. Rows pass
 * through the shared table records, which the services called later may also use. post_transaction
 * begins and commits no transaction itself, so after a false return the rows already written are
 * for the caller to roll back.
 */
#include "contracts/billing/posting.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <stdexcept>

#include "contracts/billing/ledger_entry.h"
#include "contracts/billing/server_procedures.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/voucher_posting.h"
#include "outside/datos/voucher_services.h"
#include "outside/db/connection.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

namespace {

constexpr std::size_t kObservationChars = 5000;

// A failed step: the run's message for it, and the database's reason after it.
struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Inserts the record as one statement; the fields named in `nulls` (and a user of -1) are NULL.
void insert_record(const datos::TableDef& table, const datos::Record& r, std::initializer_list<std::string_view> nulls) {
    std::string columns, marks;
    db::Params params;
    // Columns, marks and parameters grow together in this one loop, which keeps each value under
    // its own column.
    for (int i : table.stored_fields()) {
        const datos::Field& f = r.field(i);
        columns += (columns.empty() ? "" : ", ") + f.name();
        marks += marks.empty() ? "?" : ", ?";
        // Names are compared exactly as the table defines them, in capitals; a name in the list
        // that matches no field has no effect.
        const bool null = std::find(nulls.begin(), nulls.end(), f.name()) != nulls.end() ||
                          (f.name() == "ID_USUARIO" && f.get().integer() == -1);
        params.push_back(null ? db::Param(db::Null{}) : f.param());
    }
    db::thread_connection().execute("INSERT INTO " + table.sql_name() + " (" + columns + ") VALUES (" + marks + ")",
                                    params);
}

// "Deuda Anterior" and "Registra Deuda Anterior" added to the observation, each on its own line.
void add_line(std::string& observation, std::string_view line) {
    const std::string clipped(rt::clip(observation));
    observation = clipped.empty() ? std::string(line) : clipped + "\r\n" + std::string(line);
}

struct TypeFlags {
    // A sign of 1 or -1 gives the voucher a current account row, the ledger flag its entry, and an
    // initial state other than 0 its numbering and the steps after it.
    std::int16_t sign = 0, ledger = 0, initial_state = 0;
    std::string after_procedure;
};

TypeFlags read_type(db::Connection& c, const std::string& type, const std::string& ending) {
    const db::Row r = c.first_row(
        "SELECT Signo_CtaCte, Flag_Asiento, Id_Estado_Inicial, Proc_Posterior FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = ?",
        {type});
    // Thrown with its complete message, since this read has no step text of its own.
    if (r.empty()) throw StepFailure("Error al leer en Cbtes_Tipos: " + type + ending + "no existe el tipo");
    return {static_cast<std::int16_t>(r[0].integer()), static_cast<std::int16_t>(r[1].integer()),
            static_cast<std::int16_t>(r[2].integer()), std::string(rt::clip(r[3].text()))};
}

// GLO:TRANSERROR of a data-library service that failed, or its name when it left none.
std::string service_error(std::string_view service) {
    std::string text(rt::clip(std::string_view(GLO.TRANSERROR.get())));
    return text.empty() ? "Error en " + std::string(service) : text;
}

}  // namespace

PostingOptions PostingOptions::with_parameters(PostingOptions o) {
    o.accumulate_debt = parameter_set("Fac_Acum_Deuda");
    return o;
}

bool post_transaction(const LocalTransaction& t, const PostingOptions& options, Posted& posted, std::string& error) {
    // Cleared first, so a voucher skipped or refused below does not show the id of the one before.
    posted = {};
    if (!t.voucher || !t.trans) {
        error = "No se encontro el comprobante de la trans.: " + std::to_string(t.local) + "  - Error: no hay fila";
        return false;
    }
    Cbtes_Record& v = *t.voucher;
    const std::string client = std::to_string(static_cast<std::int32_t>(v.ID_CLIENTE));
    const std::string ending = " Cliente: " + client + " - ";
    // A voucher of zero is a success with nothing written; the caller must look at skipped before
    // using the id.
    if (!options.include_zero && v.IMP_TOTAL.value().is_zero()) {
        posted.skipped = true;
        return true;
    }
    db::Connection& c = db::thread_connection();
    // Names the operation under way and is set before it runs; an exception from the database then
    // gets this text in front of its reason.
    std::string step;
    std::int32_t id = 0;
    try {
        // The id read inside the transaction right before its insert; a concurrent run that takes
        // the same one fails on the key and rolls back.
        step = "Error al agregar en transacciones ";
        // With 500 as the highest stored id the voucher gets 501. The id joins the step text
        // afterwards, so a failure of this read is reported without one.
        id = static_cast<std::int32_t>(c.first_row("SELECT MAX(Id_Trans) FROM Transacciones")[0].integer() + 1);
        step += std::to_string(id) + ending;
        TRANS.copy_from(*t.trans);
        TRANS.ID_TRANS = id;
        insert_record(Transacciones, TRANS, {});
        // Set as soon as the first row is in, so after a later failure it names a row that is to
        // be rolled back.
        posted.id_trans = id;

        // The balance is read before the voucher's own row is inserted, so that row cannot be part
        // of it. Either option needs it: one prints the amount, the other just records that there
        // is a debt.
        if (!options.no_previous_balance || options.register_debt) {
            rt::Decimal balance;
            if (CLIENTES_SALDO_RESUMEN_MC(v.ID_CLIENTE, options.voucher_date, options.business_unit, balance) != 0)
                throw StepFailure("Error al leer el saldo anterior." + ending + service_error("CLIENTES:SALDO:RESUMEN:MC"));
            // A client with a zero or favourable balance gets neither line.
            if (balance > rt::Decimal(0)) {
                std::string observation(std::string_view(v.OBSERVACION));
                if (!options.no_previous_balance)
                    add_line(observation, "Deuda Anterior: " + rt::format(rt::Value(balance), "@n-10.2"));
                if (options.register_debt) add_line(observation, "Registra Deuda Anterior");
                // Changes the local voucher, and must do so before it is copied to CBT below, or
                // the stored observation would lack the debt lines.
                v.OBSERVACION = std::string(rt::first_chars(observation, kObservationChars));
            }
        }

        step = "Error al agregar en Cbtes." + std::to_string(id) + ending;
        CBT.copy_from(v);
        CBT.ID_TRANS = id;
        // Tested on the copy, so the local voucher keeps its state.
        if (CBT.IMP_TOTAL.value().is_zero()) CBT.ID_ESTADO_CBTE = std::int16_t{2};
        insert_record(Cbtes, CBT, {"ID_TALLER", "ID_PROCESO", "ID_PROVEEDOR", "ID_PRODUCTO", "ID_FORMULA"});

        const TypeFlags type = read_type(c, std::string(rt::clip(options.voucher_type)), " Trans.: " + std::to_string(id) + ending);

        const std::string contract = std::to_string(static_cast<std::int32_t>(v.ID_CONTRATO));
        step = "Error al actualizar el contrato. Contrato nro.: " + contract + ending;
        // Anything but exactly one updated row fails the posting, so a voucher is not stored for a
        // contract that does not exist.
        if (c.execute("UPDATE Contratos SET Ult_Fecha_IF = ?, Ult_Imp_Final = ? WHERE Id_Contrato = ?",
                      {CBT.FECHA.param(), CBT.IMP_TOTAL.param(), std::int64_t{v.ID_CONTRATO}}) != 1)
            throw StepFailure("Error al leer el contrato para actualizar. Contrato nro.: " + contract + ending +
                              "no existe el contrato");

        for (const Cbtes_Items_Record* item : t.items) {
            step = "Error al agregar en Cbtes_Items. Trans: " + std::to_string(id) + " Item" +
                   std::to_string(static_cast<std::int16_t>(item->ITEM)) + " Trans. interna: " +
                   std::to_string(t.local) + ending;
            CBTI.copy_from(*item);
            // Set after the copy, which brings in the local transaction number.
            CBTI.ID_TRANS = id;
            insert_record(Cbtes_Items, CBTI, {});
        }

        if (type.sign == 1 || type.sign == -1) {
            // A type that moves the current account must come with its row; going on without it
            // would store a voucher that the client's account does not show.
            if (!t.current_account)
                throw StepFailure("No se encontro la cta.cte. de la trans.: " + std::to_string(t.local) +
                                  "  - Error: no hay fila" + ending);
            step = "Error al agregar en Clientes_CtaCte." + std::to_string(id) + " Cliente: " + client +
                   " Trans local: " + std::to_string(t.local) + " - ";
            CLICTA.clear();
            CLICTA.copy_from(*t.current_account);
            // The client is taken from the voucher, whatever the local row holds.
            CLICTA.ID_CLIENTE = static_cast<std::int32_t>(v.ID_CLIENTE);
            CLICTA.ID_TRANS = id;
            if (CLICTA.IMPORTE.value().is_zero()) CLICTA.ID_ESTADO_CBTE = std::int16_t{2};
            insert_record(Clientes_CtaCte, CLICTA, {});
        }

        // Both are needed: a type with the ledger flag but a sign of 0 stores no entry, even if
        // lines were built for it.
        if (type.sign != 0 && type.ledger != 0) {
            for (const Cbtes_Ctas_Contables_Record* line : t.ledger) {
                step = "Error al agregar en asientos. Trans: " + std::to_string(id) + " Item" +
                       std::to_string(static_cast<std::int16_t>(line->ITEM)) + ending;
                CBTCTA.copy_from(*line);
                CBTCTA.ID_TRANS = id;
                insert_record(Cbtes_Ctas_Contables, CBTCTA, {});
            }
        }

        if (options.accumulate_debt && CBTE_SALDO_ANTERIOR(id) != 0)
            throw StepFailure(service_error("CBTE:SALDO_ANTERIOR"));

        // With an initial state of 0 the voucher stays as inserted: it is not numbered, no later
        // procedure runs and no state is passed on.
        if (type.initial_state != 0) {
            // A zero total takes state 2 here as it did at the insert, so the updates below do not
            // put the type's initial state over it.
            const std::int16_t state = CBT.IMP_TOTAL.value().is_zero() ? std::int16_t{2} : type.initial_state;
            const std::string code(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)));
            // The numbering service is given just the type code, so the shared record must hold
            // this voucher's id before the call.
            CBT.ID_TRANS = id;
            if (CBTE_GRABARNUMERO(code) != 0) throw StepFailure(service_error("CBTE:GRABARNUMERO"));
            if (CBTES_TIPOS_NUMERAR(code) != 0) throw StepFailure(service_error("CBTES_TIPOS:NUMERAR"));
            if (!type.after_procedure.empty()) {
                std::string answer, why;
                if (!run_named_procedure(type.after_procedure, {std::int64_t{id}}, answer, why)) throw StepFailure(why);
                const std::string code_text(rt::clip(answer));
                // The answer is compared as text: empty or "0" is success, and anything else,
                // "0.0" included, fails the posting.
                if (!code_text.empty() && code_text != "0")
                    throw StepFailure("El procedimiento " + type.after_procedure + " respondió " + code_text +
                                      " para la trans.: " + std::to_string(id));
            }
            // Runs after the type's own procedure, so a refusal there stops the posting before the
            // states are passed on.
            if (CBTE_CTACTE_UPDATE(id, state) != 0) throw StepFailure(service_error("CBTE:CTACTE:UPDATE"));
            if (CBTE_CAJAS_MOV_UPDATE(id, state, v.ID_COND_PAGO) != 0)
                throw StepFailure(service_error("CBTE:CAJAS_MOV:UPDATE"));
        }
    } catch (const StepFailure& f) {
        // Already a full message, so the step text is not added. This handler must stand before
        // the general one, which would otherwise catch StepFailure too, as it derives from
        // std::exception.
        error = f.what();
        return false;
    } catch (const std::exception& e) {
        error = step + e.what();
        return false;
    }
    return true;
}

}  // namespace contracts::billing
