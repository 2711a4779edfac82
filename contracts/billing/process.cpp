/*
 * Bills one contract from start to finish: it loads the vouchers into the run's queues, posts them
 * and then commits or rolls back everything at once. The four closing steps turn the voucher being
 * built into queue rows that share one local transaction number. The posting loop later collects
 * those rows again by that number. All steps share the Run object, and an error recorded there
 * makes the remaining ones return without working. Parameters are read before the transaction
 * opens, and the posted ids outlast the run only if it committed.
 */
#include "contracts/billing/process.h"

#include <memory>
#include <string>

#include "contracts/billing/after_billing.h"
#include "contracts/billing/build.h"
#include "contracts/billing/ledger_entry.h"
#include "contracts/billing/posting.h"
#include "contracts/billing/server_procedures.h"
#include "contracts/billing/steps.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/transactions.h"
#include "outside/datos/voucher_services.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

namespace {

using detail::num;

// The voucher's display description, as CBTES:DESCRIP gives it from the Cbtes buffer.
std::string description_of(const Cbtes_Record& voucher) {
    // The description is worked out from the shared CBT buffer, so this copy overwrites whatever
    // CBT held before the call.
    CBT.copy_from(voucher);
    return CBTES_DESCRIP();
}

// Needs the voucher's totals and local number to be final, because the queue takes a copy and
// later changes to run.voucher do not reach it. The answer is 0 even after a failure, which
// travels in run.Error instead.
std::uint8_t close_voucher(Run& run) {
    if (run.failed()) return 0;
    detail::trace("Cbtes_Actualizar", "Entro a Cbtes_Actualizar, total: " + num(run.voucher.IMP_TOTAL.value()));
    Cbtes_Record& v = run.voucher;
    v.SALDO = v.IMP_TOTAL.value();
    // The three VAT amounts are summed: 21, 10.5 and 0 give 31.5.
    v.SALDO_IVA_RECUP = v.IMP_IVA.value() + v.IMP_IVA2.value() + v.IMP_IVA3.value();
    // Set before the append so that the queued copy carries it; the current-account row takes its
    // state from the same field.
    v.ID_ESTADO_CBTE = std::int16_t{3};
    run.Q_Cbtes.append(v);
    return 0;
}

// Runs after close_voucher, since it copies the state set there. It writes a single instalment,
// number 1, for the whole total.
std::uint8_t add_current_account(Run& run, const std::string& currency) {
    if (run.failed()) return 0;
    const Cbtes_Record& v = run.voucher;
    Clientes_CtaCte_Record& a = run.account;
    a.clear();
    a.ID_TRANS = static_cast<std::int32_t>(v.ID_TRANS);
    a.ID_CLIENTE = static_cast<std::int32_t>(v.ID_CLIENTE);
    a.NRO_CUOTA = std::int16_t{1};
    a.FECHA_D = rt::Date(v.FECHA_D);
    a.FECHA_T = rt::Time{1};
    a.FECHA_VENCE_D = rt::Date(v.FECHA_VENC_D);
    a.FECHA_VENCE_T = rt::Time{1};
    a.DESCRIPCION = description_of(v);
    // The voucher type's sign decides the direction: a total of 1210 with sign -1 is booked as
    // -1210, and the row's balance starts at that signed amount.
    a.IMPORTE = v.IMP_TOTAL.value() * rt::Decimal(static_cast<long long>(run.voucher_type.SIGNO_CTACTE));
    a.SALDO = a.IMPORTE.value();
    a.ID_ESTADO_CBTE = static_cast<std::int16_t>(v.ID_ESTADO_CBTE);
    a.ID_MONEDA = currency;
    run.Q_CtaCte.append(a);
    return 0;
}

// What the ledger entries of one run share: the parameters, read before the transaction opens,
// and the accounts and products as the run has read them.
struct LedgerState {
    // These initialisers read the parameters when the object is constructed, so it must be created
    // before the transaction opens.
    EntrySettings settings = EntrySettings::from_parameters();
    EntryBook book;
    std::string currency = detail::text_parameter("Moneda_Nacional");
};

// Copies the voucher and its queued items into plain structures, lets build_entry work out the
// lines, and queues one ledger row for each.
std::uint8_t add_entry(Run& run, LedgerState& state) {
    if (run.failed()) return 0;
    const Cbtes_Record& v = run.voucher;
    detail::trace("Agregar_Asiento", "Entro a agregar asiento , trans: " + num(static_cast<long long>(v.ID_TRANS)));
    EntryVoucher ev;
    ev.trans = v.ID_TRANS;
    ev.contract = v.ID_CONTRATO;
    ev.date = v.FECHA_D;
    ev.vat[0] = v.IMP_IVA.value();
    ev.vat[1] = v.IMP_IVA2.value();
    ev.vat[2] = v.IMP_IVA3.value();
    ev.total = v.IMP_TOTAL.value();
    // A voucher without a rate (0) is treated as having rate 1; a rate such as 1.5 passes
    // unchanged.
    ev.exchange_rate = v.COTIZACION.value().is_zero() ? rt::Decimal(1) : v.COTIZACION.value();
    ev.discount_percent = v.PORC_BONIFICACION.value();
    std::vector<EntryItem> items;
    for (const Cbtes_Items_Record* i : run.Q_Cbtes_Items.of(v.ID_TRANS)) {
        // The item is pushed first because the product look-up below takes its key from
        // items.back().
        items.push_back({std::string(rt::clip(std::string_view(i->ID_PRODUCTO))), i->IMP_GRAVADO.value(),
                         i->IMP_FINAL.value(), rt::Date(i->FECHA_QA_D)});
        // The product's row as the run read it for the item.
        if (const datos::Record* read = detail::row_read(run, Productos, items.back().product))
            state.book.know_product(items.back().product, static_cast<const Productos_Record&>(*read));
    }
    // Always the contract's own client, also when the voucher goes to its reference client.
    const EntryClient client{run.client.ID_CLIENTE,
                                      std::string(rt::clip(std::string_view(run.client.ID_ALIAS_CTA_CONT_VENTA))),
                                      run.client.ID_CONCEPTO,
                                      std::string(rt::clip(std::string_view(run.client.ID_CENTRO_COSTO)))};
    std::vector<EntryLine> lines;
    std::string error;
    // A failed build returns before the loop below, so no partial entry reaches the queue.
    if (!build_entry(ev, items, client, state.settings, state.book, lines, error)) {
        run.fail(error);
        return 0;
    }
    for (const EntryLine& l : lines) {
        // One buffer in the run serves every line: clearing it keeps the previous line's values
        // out, and the append copies it.
        Cbtes_Ctas_Contables_Record& r = run.ledger_line;
        r.clear();
        r.ID_TRANS = static_cast<std::int32_t>(v.ID_TRANS);
        r.ITEM = l.item;
        r.ID_CTA_CONTABLE = l.account;
        r.FECHA_D = l.date;
        r.DEBE = l.debit;
        r.HABER = l.credit;
        r.ALIAS = l.alias;
        r.ID_CENTRO_COSTO = l.cost_centre;
        run.Q_Cbtes_Ctas_cont.append(r);
    }
    return 0;
}

// Q_Trans drives the posting loop, so a transaction whose row is not queued here is never posted,
// even if its voucher and items are.
std::uint8_t close_transaction_row(Run& run) {
    if (run.failed()) return 0;
    run.trans.DESCRIPCION = description_of(run.voucher);
    run.Q_Trans.append(run.trans);
    return 0;
}

// The contract type's procedure before billing, by its name in the registry of server routines.
void run_previous_procedure(Run& run) {
    if (run.failed()) return;
    const auto name = detail::value_of(
        "SELECT T.Proc_Previo FROM Contratos C INNER JOIN Contratos_Tipos T ON T.Id_Tipo_Con = C.Id_Tipo_Con "
        "WHERE C.Id_Contrato = ?",
        {std::int64_t{run.LOC.Id_Contrato}});
    const std::string procedure = name ? std::string(rt::clip(name->text())) : std::string();
    // A contract without a matching row and a type with a blank procedure name both end here, and
    // billing goes on without it.
    if (procedure.empty()) return;
    detail::status(run, "Ejecutando proceso " + procedure);
    std::string answer, error;
    if (!run_named_procedure(procedure, {run.LOC.Lote}, answer, error)) run.fail(error);
}

// Grabar: the local transaction of row `position` (from 1) of Q_Trans.
void post(Run& run, std::size_t position, const PostingOptions& options) {
    detail::status(run, "Grabando Transacción ...");
    if (run.failed()) return;
    // Positions count from 1, so position 1 reads index 0. Position 0 would wrap round to a huge
    // index and make the queue's at() throw.
    const Transacciones_Record& trans = run.Q_Trans[position - 1];
    const std::int32_t local = trans.ID_TRANS;
    LocalTransaction t;
    t.local = local;
    t.trans = &trans;
    // first_of answers size() when nothing matches, which leaves the pointer null. The pointers
    // lead into the queues' own rows, so the queues must not be cleared while t is in use.
    if (const std::size_t at = run.Q_Cbtes.first_of(local); at < run.Q_Cbtes.size()) t.voucher = &run.Q_Cbtes[at];
    for (const Cbtes_Items_Record* i : run.Q_Cbtes_Items.of(local)) t.items.push_back(i);
    if (const std::size_t at = run.Q_CtaCte.first_of(local); at < run.Q_CtaCte.size())
        t.current_account = &run.Q_CtaCte[at];
    for (const Cbtes_Ctas_Contables_Record* l : run.Q_Cbtes_Ctas_cont.of(local)) t.ledger.push_back(l);
    Posted posted;
    std::string error;
    if (!post_transaction(t, options, posted, error)) {
        run.fail(error);
        return;
    }
    // A skipped transaction has no new id, so it adds nothing to the list of generated ones.
    if (!posted.skipped) run.Trans_Generadas.push_back(posted.id_trans);
}

}  // namespace

// Both lambdas hold the same LedgerState, which lives as long as any copy of them. It is a shared
// pointer because std::function needs a callable that can be copied.
Closing posting_closing() {
    auto state = std::make_shared<LedgerState>();
    return Closing{
        .Cbtes_Actualizar = close_voucher,
        .Clientes_CtaCte_Agregar = [state](Run& run) { return add_current_account(run, state->currency); },
        .Agregar_Asiento = [state](Run& run) { return add_entry(run, *state); },
        .Trans_Actualizar = close_transaction_row,
    };
}

void Procesar(Run& run) {
    detail::trace("Procesar", "Ingreso a Procedimiento");
    // Every parameter the run follows is read before the transaction opens.
    if (!run.closing.Cbtes_Actualizar) run.closing = posting_closing();
    PostingOptions options;
    options.include_zero = run.LOC.IncCbtesCero;
    options.no_previous_balance = run.LOC.NoSaldoAnterior;
    options.register_debt = run.LOC.RegistDeuda;
    options.voucher_date = run.LOC.FechaCbte;
    options.business_unit = run.LOC.Id_Unid_Negocio;
    options.voucher_type = run.LOC.Id_Tipo_Cbte2;
    options = PostingOptions::with_parameters(options);
    const auto reason = static_cast<std::int16_t>(detail::whole_parameter("Cod_Baja_Auto"));

    // Clears the previous run's error before anything can fail; a flag left set would make every
    // step below return at once.
    run.begin();
    detail::status(run, "Ejecutanto SP ...");
    // Nothing is open when this fails, so the early return does not go through TRANS_CERRAR.
    if (TRANS_ABRIR() != 0) {
        run.fail("No se pudo abrir la transacción: " + std::string(rt::clip(std::string_view(GLO.TRANSERROR.get()))));
        return;
    }
    {
        // The run stops at its first failure and then rolls back whole: the levels its services
        // open join its transaction rather than each costing a savepoint.
        const datos::JoinedLevels joined;
        run_previous_procedure(run);
        // The answers of these two steps are not used; a failure shows in run.Error, which the
        // loop condition tests.
        Cargar(run);
        Cbtes_Anular(run);
        detail::status(run, "Recorriendo Transacciones Generadas ...");
        // With three rows and a failure at position 2, the third is never tried and Posicion stays
        // at 2.
        for (std::size_t i = 1; i <= run.Q_Trans.size() && !run.failed(); ++i) {
            run.Posicion = static_cast<std::int32_t>(i);
            post(run, i, options);
        }
        // Cerrar_Transaccion.
        std::string error;
        if (!run.failed()) {
            if (!end_contracts(run.Q_Cont, reason, rt::today(), rt::clock(), error)) run.fail(error);
        }
        // Tested again because ending the contracts may just have failed.
        if (!run.failed()) {
            detail::status(run, "Actualizando Estado de los Remitos ...");
            if (!settle_delivery_notes(run.Q_Rem, error)) run.fail(error);
        }
    }
    detail::status(run, "Cerrando Transacción ...");
    // The flag decides the outcome: 0 commits, anything else rolls back. A closing error is
    // recorded only for a run that was good until then, so an earlier message stands.
    if (TRANS_CERRAR(run.Error) != 0 && !run.failed())
        run.fail("No se pudo confirmar la transacción: " + std::string(rt::clip(std::string_view(GLO.TRANSERROR.get()))));
    // The rollback removed those rows, so their ids must not reach the caller.
    if (run.failed()) run.Trans_Generadas.clear();
    detail::status(run, "Proceso Terminado");
}

}  // namespace contracts::billing
