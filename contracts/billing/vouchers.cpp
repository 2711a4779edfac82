// The transaction rows and voucher headers of a billing run, and the earlier unpaid vouchers it
// annuls and bills again.
#include <exception>
#include <string>

#include "contracts/billing/annulment.h"
#include "contracts/billing/build.h"
#include "contracts/billing/steps.h"
#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"
#include "treasury/card_numbers.h"

namespace contracts::billing {

using detail::num;
using detail::table_error;
using detail::trace;

namespace {

// Counted in characters and applied once, after the card line and both notes are joined, so a text
// that is too long loses its end first.
constexpr std::size_t kObservationChars = 5000;

// Adds a note to an observation: after a line break when the text so far holds something.
void add_line(std::string& text, std::string_view line) {
    // A note that clips to nothing adds neither text nor a line break, so a contract without a
    // billing note leaves no gap.
    if (rt::clip(line).empty()) return;
    if (!rt::clip(text).empty()) text += "\r\n";
    text += line;
}

// The card line of an automatic debit: never the whole number, only its last four characters.
std::string card_line(const Clientes_Record& client, const VALORES_TARJETAS_CRED_Record& card) {
    // The stored number goes to EncryptPassword with its length in characters, and the result is
    // taken as the readable number; masked_number sees only that or, when it is empty, the stored
    // text.
    const std::string stored(rt::clip(std::string_view(client.TAR_NRO)));
    std::string readable = Security_.EncryptPassword(stored, static_cast<int>(rt::char_count(stored)));
    if (readable.empty()) readable = stored;
    return detail::text_parameter("Text_Deb_Auto") + " " + std::string(rt::clip(std::string_view(card.DESCRIPCION))) + " " +
           treasury::masked_number(rt::clip(readable));
}

// The voucher's payment condition: the contract's, else the installation's for batches, else the
// billed client's; condition 1 may be replaced by the one for contract batches.
std::int16_t payment_condition(const Run& run) {
    std::int16_t condition = run.contract.ID_COND_PAGO;
    // Zero means "not set" at each step. With 0 in the contract, 0 in Lote_COND_PAGO, 1 in the
    // billed client and 7 in Cond_Pago_Lotes_Cont, the result is 7; with 0 in the last parameter
    // it stays 1. Because run.billed is read here, it must be loaded before the call.
    if (condition == 0) condition = static_cast<std::int16_t>(detail::whole_parameter("Lote_COND_PAGO"));
    if (condition == 0) condition = run.billed.ID_COND_PAGO;
    if (condition == 1) {
        const long long batches = detail::whole_parameter("Cond_Pago_Lotes_Cont");
        if (batches != 0) condition = static_cast<std::int16_t>(batches);
    }
    return condition;
}

}  // namespace

// Starts the transaction row that Cbtes_Agregar then hangs its voucher on, so it has to run first.
// The return value is 0 on both paths; success or failure is read from run.failed().
std::uint8_t Trans_Agregar(Run& run) {
    trace("Trans_Agregar", "Entro Trans_Agregar contrato: " + num(run.contract.ID_CONTRATO) +
                               " Cliente: " + num(run.contract.ID_CLIENTE));
    detail::status(run, "Agregando Transacción ...");
    // Tested before the counter moves, so a run that has already failed uses up no number.
    if (run.failed()) return 0;
    // Raised before use: with the counter at 100, this row gets 101.
    ++run.Trans_Nro;
    run.trans.clear();
    run.trans.ID_TRANS = run.Trans_Nro;
    run.trans.FECHA_MOV_D = rt::today();
    run.trans.FECHA_MOV_T = rt::clock();
    run.trans.ID_USUARIO = detail::current_user(run);
    return 0;
}

// Fills run.voucher for the current contract but sets no amounts, which stay as clear() left them.
// A failed read is reported through run.fail and the return is still 0, with the header only
// partly filled, so callers must look at run.failed() before using it.
std::uint8_t Cbtes_Agregar(Run& run) {
    trace("Cbtes_Agregar", "Cont:Id_Contrato: " + num(run.contract.ID_CONTRATO) +
                               " Cont:Id_Cliente: " + num(run.contract.ID_CLIENTE));
    if (run.failed()) return 0;
    detail::status(run, "Agregando Cbte. ...");
    Cbtes_Record& v = run.voucher;
    v.clear();
    v.ID_TRANS = static_cast<std::int32_t>(run.trans.ID_TRANS);
    const std::string contract = num(run.contract.ID_CONTRATO);
    if (!detail::select_one(Cbtes_Tipos, run.voucher_type, "ID_TIPO_CBTE = ?", {run.LOC.Id_Tipo_Cbte2})) {
        run.fail("Error al leer el tipo de Cbte del contrato: " + contract + table_error());
        return 0;
    }
    std::string observation;
    if (run.condition.FLAG_DEB_AUTO != 0) {
        VALORES_TARJETAS_CRED_Record card{"TAR"};
        if (!detail::select_one(VALORES_TARJETAS_CRED, card, "ID_TARJETA = ?",
                                {std::string(rt::clip(std::string_view(run.client.ID_TARJETA)))})) {
            run.fail("Error al leer la tarjeta de credito, contrato:: " + contract + table_error());
            return 0;
        }
        observation = card_line(run.client, card);
    }
    trace("Cbtes_Agregar", "Cont:Flag_Fact_Titular: " + num(run.contract.FLAG_FACT_TITULAR));
    const std::int32_t holder = run.client.ID_CLIENTE_REF;
    // The reference client is billed only when the flag is exactly 1 and the reference is at least
    // 1. Client 50 with reference 20 is billed to 20 when the flag is 1, and to 50 when the flag
    // or the reference is 0.
    const std::int32_t billed = run.contract.FLAG_FACT_TITULAR == 1 && holder >= 1 ? holder : run.client.ID_CLIENTE;
    if (!detail::select_once(run, Clientes, run.billed, "ID_CLIENTE = ?", {std::int64_t{billed}}, num(billed))) {
        run.fail("Error al leer Clientes3 CLI3:Id_Cliente: " + num(billed) + table_error());
        return 0;
    }
    trace("Cbtes_Agregar", "CLI:Id_Cliente: " + num(run.client.ID_CLIENTE) +
                               " CLI:Razon_Social: " + std::string(rt::clip(std::string_view(run.client.RAZON_SOCIAL))));
    trace("Cbtes_Agregar", "CLI3:Id_Cliente: " + num(run.billed.ID_CLIENTE) +
                               " CLI3:Razon_Social: " + std::string(rt::clip(std::string_view(run.billed.RAZON_SOCIAL))));

    v.ID_SUCURSAL = static_cast<std::int16_t>(run.voucher_type.ID_SUCURSAL);
    v.ID_TIPO_CBTE = run.LOC.Id_Tipo_Cbte2;
    v.ID_CLIENTE = static_cast<std::int32_t>(run.billed.ID_CLIENTE);
    v.ID_CLIENTE_REF = static_cast<std::int32_t>(run.billed.ID_CLIENTE_REF);
    v.ID_CONTRATO = static_cast<std::int32_t>(run.contract.ID_CONTRATO);
    v.LOTE = run.LOC.Lote;
    v.ID_VENDEDOR = std::string_view(run.billed.ID_VENDEDOR);
    v.ID_COBRADOR = std::string_view(run.billed.ID_COBRADOR);
    const long long own_seller = detail::whole_parameter("Asig_Vend_Usuario");
    trace("Cbtes_Agregar", "Asig_Vend_Usuario: " + num(own_seller));
    // The billed client's seller set above is the default. With the parameter at 1, the active
    // seller with the lowest id linked to the user replaces it; no row, or a blank id, leaves the
    // default in place.
    if (own_seller == 1) {
        const auto seller = detail::value_of(
            "SELECT TOP 1 V.Id_Vendedor FROM Vendedores V, Vendedores_Usuarios U WHERE V.Activo = 1 AND "
            "V.Id_Vendedor = U.Id_Vendedor AND Flag_Vendedor = 1 AND U.Id_Usuario = ? ORDER BY V.Id_Vendedor",
            {std::int64_t{detail::booked_user(run)}});
        if (seller && !rt::clip(seller->text()).empty()) {
            trace("Cbtes_Agregar", "XR:COL1: " + std::string(rt::clip(seller->text())));
            v.ID_VENDEDOR = rt::clip(seller->text());
        }
    }
    v.ID_ESTADO_CBTE = 0;
    v.ID_COND_PAGO = payment_condition(run);
    for (datos::Date* d : {&v.FECHA_D, &v.PERIODO_IVA_D, &v.PERIODO_D}) *d = run.LOC.FechaCbte;
    // Dates count days, so the condition's days are simply added: 10 March with 15 days falls due
    // on 25 March.
    v.FECHA_VENC_D = run.LOC.FechaCbte + run.condition.DIAS;
    for (datos::Time* t : {&v.FECHA_T, &v.PERIODO_IVA_T, &v.PERIODO_T, &v.FECHA_VENC_T}) *t = 1;
    v.ID_MONEDA = detail::text_parameter("Moneda_Nacional");
    v.COTIZACION = rt::Decimal(1);
    v.PORC_IVA = detail::number_parameter("Tasa_Iva_1");
    v.PORC_IVA2 = detail::number_parameter("Tasa_Iva_2");
    v.PORC_IVA3 = detail::number_parameter("Tasa_Iva_3");
    v.ID_USUARIO = detail::current_user(run);
    v.ID_LISTA = static_cast<std::int16_t>(run.contract.ID_LISTA_PRECIO != 0 ? run.contract.ID_LISTA_PRECIO : run.billed.ID_LISTA_PRECIO);
    // The order of these calls fixes the order of the text: card line if there is one, the
    // contract's note, the billed client's note.
    add_line(observation, std::string_view(run.contract.OBSERVA_FACT));
    add_line(observation, std::string_view(run.billed.OBSERVA_FACT));
    v.OBSERVACION = rt::first_chars(observation, kObservationChars);
    v.DESTINATARIO = std::string_view(run.billed.RAZON_SOCIAL);
    v.ID_IVA = std::string_view(run.billed.ID_IVA);
    v.CUIT = std::string_view(run.billed.CUIT);
    return 0;
}

// Collects in run.Q_CA the vouchers that Cbtes_Anular will annul, and in run.Q_Cont the contracts
// whose vouchers cover too many periods. Both queues are added to, not emptied, here.
std::uint8_t Cbtes_Impagos_Buscar(Run& run) {
    if (run.failed()) return 0;
    detail::status(run, "Buscando Cbtes. Impagos para Anular ...");
    long long tolerance = run.type.CANT_PER_IMPAGOS;
    if (run.condition.FLAG_DEB_AUTO != 0) tolerance += detail::whole_parameter("Cant_Per_Imp_Tar");
    // In a fixed order, so that the vouchers billed again come in the order they were made.
    const auto found = detail::select<Cbtes_Record>(
        Cbtes, "ID_CLIENTE = ? AND ID_TIPO_CBTE = ? AND ID_ESTADO_CBTE <> 3 AND FECHA < ? AND IMP_TOTAL <> 0 AND IMP_TOTAL = SALDO",
        {std::int64_t{run.client.ID_CLIENTE}, run.LOC.Id_Tipo_Cbte2, db::DateParam{run.LOC.FechaCbte}}, "ID_TRANS");
    if (!found) {
        run.fail("Error al buscar los cbtes. impagos del cliente: " + num(run.client.ID_CLIENTE) + table_error());
        return 0;
    }
    const rt::Ymd items = rt::ymd_of(run.LOC.FechaItems);
    // Counting from the 15th makes the day in FechaItems irrelevant. For items of June 2024 and a
    // tolerance of 2, 15 June less 90 days gives 17 March: a first item dated 1 April is kept, one
    // dated 1 March is skipped.
    const rt::Date cut_off = rt::date_of(items.year, items.month, 15) - static_cast<rt::Date>((tolerance + 1) * 30);
    for (const auto& voucher : *found) {
        const std::int32_t id = voucher->ID_TRANS;
        Cbtes_Items_Record first{"CBTI2"};
        // Item 1 alone decides the voucher's age. A voucher without it fails the whole run, and
        // ids queued before it stay in Q_CA.
        if (!detail::select_one(Cbtes_Items, first, "ID_TRANS = ? AND ITEM = 1", {std::int64_t{id}})) {
            run.fail("Error al leer el item del cbte. anuladar. trans: " + num(id) + table_error());
            return 0;
        }
        if (rt::Date(first.FECHA_QA_D) < cut_off) continue;
        run.Q_CA.push_back(id);
        const auto periods = detail::value_of("SELECT COUNT(DISTINCT(Fecha_QA)) FROM Cbtes_Items WHERE Id_Trans = ?",
                                              {std::int64_t{id}});
        if (!periods) {
            run.fail("Error al contar los períodos del cbte. trans: " + num(id) + table_error());
            return 0;
        }
        // With a tolerance of 2, a voucher covering three distinct periods queues the contract and
        // one covering two does not. The contract is added once for each such voucher, so it can
        // appear repeatedly.
        if (periods->integer() > tolerance) run.Q_Cont.push_back({run.contract.ID_CONTRATO, run.client.ID_CLIENTE});
    }
    return 0;
}

// Works through the ids in the order the search queued them and stops at the first failure.
// Nothing is undone here for the vouchers annulled before it.
std::uint8_t Cbtes_Anular(Run& run) {
    if (run.failed()) return 0;
    detail::status(run, "Anulando Cbtes Anteriores ...");
    for (std::int32_t id : run.Q_CA) {
        if (annul_voucher(id) != 0) {
            run.fail("Error al anular el cbte. trans: " + num(id) + table_error());
            return 0;
        }
    }
    return 0;
}

}  // namespace contracts::billing
