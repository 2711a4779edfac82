// The loading step of a billing run: the contract as stored, its discounts, its client's VAT
// category and payment condition, the earlier unpaid vouchers, then its voucher (or one voucher
// per item) with every item, closed by the posting side's closing steps.
#include <string>

#include "contracts/billing/build.h"
#include "contracts/billing/steps.h"
#include "products/services/formulas.h"

namespace contracts::billing {

using detail::num;
using detail::table_error;

namespace {

std::uint8_t call(const std::function<std::uint8_t(Run&)>& step, Run& run) { return step ? step(run) : 0; }

// Reads what the run bills from afresh: a run after a failed one starts from the contract as it
// is stored, with the discounts an earlier run took off its buffer.
bool read_contract(Run& run) {
    const std::string id = num(run.LOC.Id_Contrato);
    if (!detail::select_one(Contratos, run.contract, "ID_CONTRATO = ?", {std::int64_t{run.LOC.Id_Contrato}})) {
        run.fail("Error al leer el contrato: " + id + table_error());
        return false;
    }
    if (!detail::select_one(Contratos_Tipos, run.type, "ID_TIPO_CON = ?", {std::int64_t{run.contract.ID_TIPO_CON}})) {
        run.fail("Error al leer el tipo de contrato del contrato: " + id + table_error());
        return false;
    }
    const std::int32_t client = run.contract.ID_CLIENTE;
    if (!detail::select_once(run, Clientes, run.client, "ID_CLIENTE = ?", {std::int64_t{client}}, num(client))) {
        run.fail("Error al leer el cliente del contrato: " + id + table_error());
        return false;
    }
    return true;
}

// Moves the contract's discount into the run when discount items bill it.
rt::Decimal moved(datos::Decimal& field, bool discount_items) {
    const rt::Decimal value = field;
    if (value.is_zero() || !discount_items) return {};
    field = rt::Decimal();
    return value;
}

// Binds the names price formulas use for as long as the loading step runs.
struct FormulaNames {
    FormulaNames() { FORMULAS_BINDEAR(); }
    ~FormulaNames() { FORMULAS_DESBINDEAR(); }
    FormulaNames(const FormulaNames&) = delete;
    FormulaNames& operator=(const FormulaNames&) = delete;
};

}  // namespace

namespace detail {

std::uint8_t close_per_item(Run& run) {
    if (const std::uint8_t stop = Item_Desc_Porc(run)) return stop;
    // Each voucher's percentage discount is worked out on that voucher's items alone.
    run.Importe_A_Bonif = rt::Decimal();
    for (const auto* step : {&run.closing.Cbtes_Actualizar, &run.closing.Clientes_CtaCte_Agregar,
                             &run.closing.Agregar_Asiento, &run.closing.Trans_Actualizar})
        if (const std::uint8_t stop = call(*step, run)) return stop;
    return 0;
}

}  // namespace detail

std::uint8_t Cargar(Run& run) {
    detail::status(run, "Cargando Contrato ...");
    detail::trace("Cargar", "Entro en Cargar del contrato: " + num(run.LOC.Id_Contrato));
    if (run.failed()) return 0;
    if (!read_contract(run)) return 0;
    const std::string id = num(run.contract.ID_CONTRATO);
    const bool discount_items = !detail::text_parameter("Lote_Bonif_Prod").empty();
    run.Porc_Bonif = moved(run.contract.PORC_BONIF, discount_items);
    run.Imp_Bonif = moved(run.contract.IMP_BONIF, discount_items);
    detail::trace("Cargar", "Cargar, Cont:Porc_Bonif: " + num(run.contract.PORC_BONIF.value()));
    if (run.contract.PORC_BONIF.value() == rt::Decimal(100) && !run.LOC.IncCbtesCero) {
        run.fail("Contrato Bonificado en un 100 % - No se Factura.");
        return 0;
    }
    if (!detail::select_one(IVAS, run.vat_category, "ID_IVA = ?", {std::string(std::string_view(run.client.ID_IVA))})) {
        run.fail("Error al leer el iva del cliente: " + num(run.contract.ID_CLIENTE) + table_error());
        return 0;
    }
    if (!detail::select_one(CBTES_COND_PAGO, run.condition, "ID_COND_PAGO = ?", {std::int64_t{run.client.ID_COND_PAGO}})) {
        run.fail("Error al leer la condicion de pago del contrato: " + id + table_error());
        return 0;
    }
    if (run.type.CANT_PER_IMPAGOS != 0) {
        if (const std::uint8_t stop = Cbtes_Impagos_Buscar(run)) return stop;
    }
    const FormulaNames names;
    run.Items_Nro = 0;
    run.FacCItems = 0;
    if (detail::per_item(run)) {
        if (const std::uint8_t stop = Cbtes_Items_Agregar(run)) return stop;
        return Cbtes_Items_Agregar_Red(run);
    }
    for (auto* step : {&Trans_Agregar, &Cbtes_Agregar})
        if (const std::uint8_t stop = step(run)) return stop;
    run.Items_Nro = 0;
    run.FacCItems = 0;
    for (auto* step : {&Cbtes_Items_Agregar, &Cbtes_Items_Agregar_Cli_Ref, &Cbtes_Items_Agregar_Red})
        if (const std::uint8_t stop = step(run)) return stop;
    if (run.failed()) return 0;
    if (run.FacCItems == 1) {
        Cbtes_Incluidos_Agregar(run);
        if (const std::uint8_t stop = call(run.closing.Cbtes_Actualizar, run)) return stop;
        const std::int16_t sign = run.voucher_type.SIGNO_CTACTE;
        if (sign == 1 || sign == -1) {
            if (const std::uint8_t stop = call(run.closing.Clientes_CtaCte_Agregar, run)) return stop;
            if (const std::uint8_t stop = call(run.closing.Agregar_Asiento, run)) return stop;
        }
        return call(run.closing.Trans_Actualizar, run);
    }
    run.tell("No hay items para facturar del  contrato: " + id, "Error", rt::Icon::Exclamation);
    return 0;
}

}  // namespace contracts::billing
