// The money of a billing run: an item's amounts from its working price, the voucher totals by VAT
// rate, the contract's discount items and the rounding item. Values are exact decimals, rounded
// only where a field stores them.
#include <algorithm>
#include <string>

#include "contracts/billing/build.h"
#include "contracts/billing/steps.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

using detail::num;

namespace {

const rt::Decimal kHundred(100);

rt::Decimal with_vat(const rt::Decimal& rate) { return rt::Decimal(1) + rate / kHundred; }

// The item's rate and its VAT as the difference of its stored amounts, so that Final = Gravado + IVA.
void finish_item(Run& run, const rt::Decimal& rate) {
    run.item.PORC_IVA = rate;
    run.item.IMP_IVA = run.item.IMP_FINAL.value() - run.item.IMP_GRAVADO.value();
}


// The common fields of a discount or rounding item of `product`, its number the counter plus
// `offset`; false when the product or its rate cannot be read (the run has failed).
bool special_item(Run& run, std::string_view product, int offset, std::string_view rate_failure) {
    run.item.clear();
    if (!detail::read_product(run, product, "Error al leer el producto ")) return false;
    if (!detail::read_rate(run, rate_failure)) return false;
    ++run.Items_Nro;
    detail::common_item_fields(run);
    run.item.ITEM = static_cast<std::int16_t>(run.Items_Nro + offset);
    run.item.ID_PRODUCTO = std::string_view(run.product.ID_PRODUCTO);
    run.item.DESCRIPCION_PRODUCTO = std::string_view(run.product.DESCRIPCION);
    run.item.CANTIDAD = rt::Decimal(1);
    run.item.CANTIDAD_SALDO = rt::Decimal(1);
    return true;
}

// A discount item of the amount `a` (negative, VAT included), added with its totals.
std::uint8_t add_discount(Run& run, const rt::Decimal& a, const char* trace_text) {
    if (a.is_zero()) return 0;
    discount_amounts(run, a, run.rate.PORC1);
    detail::append_item(run);
    detail::trace("Item_Desc_Porc", trace_text + num(run.contract.ID_CLIENTE));
    return Calc_Importe(run);
}

// The contract's amount discount, once per contract and never past the voucher's total: a voucher
// without items of the contract gets none, and no discount turns an invoice negative.
rt::Decimal capped_amount_discount(Run& run, const rt::Decimal& amount) {
    const std::int32_t contract = run.contract.ID_CONTRATO;
    if (run.contract_items == 0 || amount.is_zero()) return {};
    if (std::find(run.amount_discounted.begin(), run.amount_discounted.end(), contract) != run.amount_discounted.end())
        return {};
    run.amount_discounted.push_back(contract);
    const rt::Decimal total = run.voucher.IMP_TOTAL;
    if (total.negative() || total.is_zero()) return {};
    return amount > total ? total : amount;
}

}  // namespace

rt::Decimal round_to_step(const rt::Decimal& value, const rt::Decimal& step) {
    if (step.is_zero()) return value;
    return (value / step).rounded(0) * step;
}

rt::Decimal rounding_step() { return detail::number_parameter("Lote_Desc_Redon").abs(); }

void line_amounts(Run& run, rt::Decimal price, const rt::Decimal& quantity, const rt::Decimal& rate) {
    Cbtes_Items_Record& i = run.item;
    if (rate.is_zero()) price = round_to_step(price, rounding_step());
    i.PRECIO_GRAV = price;
    i.IMP_GRAVADO = price * quantity;
    i.IMP_FINAL = rate.is_zero() ? price * quantity : with_vat(rate) * i.PRECIO_GRAV.value() * quantity;
    finish_item(run, rate);
}

void discount_amounts(Run& run, const rt::Decimal& amount, const rt::Decimal& rate) {
    Cbtes_Items_Record& i = run.item;
    i.PRECIO_GRAV = rate.is_zero() ? amount : amount / with_vat(rate);
    i.IMP_GRAVADO = i.PRECIO_GRAV.value();
    i.IMP_FINAL = amount;
    finish_item(run, rate);
    i.PRECIO = i.PRECIO_GRAV.value();
    i.ID_COND_PAGO = static_cast<std::int16_t>(run.product.ID_COND_PAGO);
}

std::uint8_t Calc_Importe(Run& run) {
    Cbtes_Record& v = run.voucher;
    const Cbtes_Items_Record& i = run.item;
    const rt::Decimal rate = i.PORC_IVA;
    if (rate == v.PORC_IVA.value()) {
        v.IMP_GRAVADO = v.IMP_GRAVADO.value() + i.IMP_GRAVADO.value();
        v.IMP_IVA = v.IMP_IVA.value() + i.IMP_IVA.value();
    } else if (rate == v.PORC_IVA2.value()) {
        v.IMP_GRAVADO2 = v.IMP_GRAVADO2.value() + i.IMP_GRAVADO.value();
        v.IMP_IVA2 = v.IMP_IVA2.value() + i.IMP_IVA.value();
    } else if (rate == v.PORC_IVA3.value()) {
        v.IMP_GRAVADO3 = v.IMP_GRAVADO3.value() + i.IMP_GRAVADO.value();
        v.IMP_IVA3 = v.IMP_IVA3.value() + i.IMP_IVA.value();
    } else if (rate.is_zero()) {
        v.IMP_EXENTO = v.IMP_EXENTO.value() + i.IMP_GRAVADO.value();
    } else {
        // Booked as not taxed, the item would lose its VAT: refused instead.
        run.fail("El item " + num(i.ITEM) + " (producto " + std::string(rt::clip(std::string_view(i.ID_PRODUCTO))) +
                 ") tiene una tasa de iva de " + num(rate) + " que no es ninguna de las del comprobante.");
        return 0;
    }
    v.IMP_TOTAL = v.IMP_NOGRAVADO.value() + v.IMP_GRAVADO.value() + v.IMP_GRAVADO2.value() + v.IMP_GRAVADO3.value() +
                  v.IMP_EXENTO.value() + v.IMP_IVA.value() + v.IMP_IVA2.value() + v.IMP_IVA3.value() +
                  v.IMP_PERCEPCION_IB.value() + v.IMP_PERCEPCION_IVA.value() + v.IMP_PERCEP.value();
    run.FacCItems = 1;
    return 0;
}

std::uint8_t Calc_Importe_A_Bonif(Run& run) {
    run.Importe_A_Bonif = (run.Importe_A_Bonif + run.item.IMP_GRAVADO.value()).rounded(2);
    return 0;
}

std::uint8_t Item_Desc_Porc(Run& run) {
    if (run.failed()) return 0;
    const std::string discount_product = detail::text_parameter("Lote_Bonif_Prod");
    if (!run.Porc_Bonif.is_zero() && !discount_product.empty()) {
        if (!special_item(run, discount_product, 110, "Error al leer la tasa de iva - ")) return 0;
        run.item.BONIF = run.contract.PORC_BONIF.value();
        const rt::Decimal a = -round_to_step(run.Importe_A_Bonif * run.Porc_Bonif / kHundred, rounding_step());
        if (const std::uint8_t stop = add_discount(run, a, "Agregue descuento por contrato Cbtes_Items, Cliente: "))
            return stop;
        if (run.failed()) return 0;
    }
    const rt::Decimal amount = run.contract.IMP_BONIF;
    if (!amount.is_zero() && discount_product.empty()) {
        const auto first = detail::value_of("SELECT TOP 1 Id_Producto FROM Contratos_Prod WHERE Id_Contrato = ? ORDER BY Item",
                                            {std::int64_t{run.contract.ID_CONTRATO}});
        const rt::Decimal a = capped_amount_discount(run, amount);
        if (a.is_zero()) return 0;
        if (!special_item(run, first ? first->text() : std::string(), 210, "Error al leer la tasa de iva - ")) return 0;
        run.item.BONIF = rt::Decimal();
        return add_discount(run, -a, "Agregue descuento por contrato en importe Cbtes_Items, Cliente: ");
    }
    return 0;
}

std::uint8_t add_amount_discount(Run& run) {
    // The amount moved off the billed contract is its own: an included contract never bills it.
    if (run.failed() || run.contract.ID_CONTRATO != run.LOC.Id_Contrato) return 0;
    const rt::Decimal a = capped_amount_discount(run, round_to_step(run.Imp_Bonif, rounding_step()));
    if (a.is_zero()) return 0;
    if (!special_item(run, detail::text_parameter("Lote_Bonif_Prod"), 100, "Error al leer la tasa de iva - ")) return 0;
    run.item.BONIF = rt::Decimal();
    return add_discount(run, -a, "Agregue descuento por contrato en importe Cbtes_Items, Cliente: ");
}

std::uint8_t Cbtes_Items_Agregar_Red(Run& run) {
    const std::string product = detail::text_parameter("Cont_Prod_Red");
    if (run.failed() || product.empty() || detail::per_item(run)) return 0;
    const rt::Decimal total = run.voucher.IMP_TOTAL;
    const rt::Decimal rounded = round_to_step(total, rounding_step());
    const rt::Decimal d = rounded - total;
    detail::trace("Cbtes_Items_Agregar_Red", "Rendondeo:   redondeado->" + num(rounded) + " sin red.->" + num(total));
    detail::trace("Cbtes_Items_Agregar_Red", "Importe redondeo: " + num(d));
    if (d.is_zero()) return 0;
    if (!special_item(run, product, 0, "Error al leer la tasa de iva. - ")) return 0;
    run.item.BONIF = run.contract.PORC_BONIF.value();
    const rt::Decimal rate = run.rate.PORC1;
    run.item.PRECIO_GRAV = d;
    run.item.IMP_GRAVADO = d;
    run.item.IMP_FINAL = rate.is_zero() ? d : with_vat(rate) * run.item.PRECIO_GRAV.value();
    finish_item(run, rate);
    run.item.PRECIO = run.item.PRECIO_GRAV.value();
    detail::append_item(run);
    return Calc_Importe(run);
}

}  // namespace contracts::billing
