// The contract's own lines as voucher items: their instalments, their price (formula, typed price
// or price list, split for the period, discounted and divided among the instalments) and the
// month split of a quantity of months.
#include <string>

#include "contracts/billing/build.h"
#include "contracts/billing/items.h"
#include "contracts/billing/steps.h"
#include "outside/datos/tables/contracts.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

using detail::num;
using detail::table_error;

namespace {

const rt::Decimal kHundred(100);

// How many instalments of the line's product the contract has billed already; nullopt when the
// count failed (the run has failed).
std::optional<long long> billed_instalments(Run& run, std::string_view product) {
    // Joins the vouchers to leave out those in states 3 and 0, whose items do not count as billed
    // instalments.
    std::string sql =
        "SELECT COUNT(*) FROM Cbtes_Items I,Cbtes C WHERE C.Id_Trans = I.Id_trans AND C.Id_Contrato = ? "
        "AND C.Id_Estado_Cbte <> 3 AND C.Id_Estado_Cbte <> 0";
    db::Params params{std::int64_t{run.contract.ID_CONTRATO}};
    // When billing again, just numbered vouchers dated before this one count, so the instalment
    // number comes out as it stood at that date. The parameters must be added in the order of
    // their marks in the text: contract, date, product.
    if (run.LOC.Refacturar_Arg != 0) {
        sql += " AND C.Comprobante_Nro <> 0 AND C.Fecha < ?";
        params.emplace_back(db::DateParam{run.LOC.FechaCbte});
    }
    sql += " AND I.Id_Producto = ?";
    params.emplace_back(std::string(product));
    const auto count = detail::value_of(sql, params);
    if (!count) {
        run.fail("Error al contar las cuotas facturadas del producto " + std::string(product) + table_error());
        return std::nullopt;
    }
    return count->integer();
}

// The quantity of the line: 1 when it holds none; a single unit on a price list of instalments
// bills that many.
rt::Decimal line_quantity(Run& run, Contratos_Prod_Record& line) {
    // Writes the 1 back to the line itself, so the caller must pass a copy it may change. The
    // quantity taken from the price list is returned but not written there: on a list of 12
    // instalments the line keeps 1 and the item gets 12.
    if (line.CANTIDAD.value().is_zero()) line.CANTIDAD = rt::Decimal(1);
    rt::Decimal quantity = line.CANTIDAD;
    if (quantity == rt::Decimal(1)) {
        const std::int32_t list = run.contract.ID_LISTA_PRECIO;
        auto kept = run.reads.list_instalments.find(list);
        if (kept == run.reads.list_instalments.end()) {
            // Read once a run; a failed read is not kept (and, as ever, leaves the quantity).
            std::optional<db::Cell> instalments;
            if (!detail::read_value(instalments, "SELECT CANT_CUOTAS FROM PROD_LISTAS_PRECIOS WHERE ID_LISTA_PRECIO = ?",
                                    {std::int64_t{list}}))
                return quantity;
            kept = run.reads.list_instalments.emplace(list, std::move(instalments)).first;
        }
        const std::optional<db::Cell>& instalments = kept->second;
        // A missing row, a null or a count of 1 or less leaves the quantity at 1.
        if (instalments && !instalments->is_null() && instalments->integer() > 1) quantity = instalments->integer();
    }
    return quantity;
}

// One item per month of a quantity of months, each of quantity 1 and numbered on from the line's.
std::uint8_t month_split(Run& run, const rt::Decimal& price, long long months, bool discountable) {
    const rt::Decimal rate = run.rate.PORC1;
    // Copied before the loop because the loop overwrites the item's date; each month is counted
    // from this base and not from the month before.
    const rt::Ymd base = rt::ymd_of(run.item.FECHA_QA_D);
    const std::string description(rt::clip(std::string_view(run.product.DESCRIPCION)));
    for (long long v = 1; v <= months; ++v) {
        // The first month keeps the number that line_item has already given the item.
        if (v > 1) run.item.ITEM = ++run.Items_Nro;
        // The month passed may go beyond 12: with a base in November the third item asks for month
        // 13, which rt::date_of has to carry into the next year.
        run.item.FECHA_QA_D = rt::date_of(base.year, base.month + static_cast<int>(v - 1), 1);
        run.item.FECHA_QA_T = 1;
        run.item.FECHA_VENC_D = detail::last_of_month(run.item.FECHA_QA_D);
        run.item.FECHA_VENC_T = 1;
        run.item.CANTIDAD = rt::Decimal(1);
        run.item.CANTIDAD_SALDO = rt::Decimal(1);
        run.item.DESCRIPCION_PRODUCTO = description;
        // The price is that of one month and is not divided: 3 months at 100 give three items of
        // 100. It replaces the undiscounted price line_item had stored.
        run.item.PRECIO = price;
        run.item.PRECIO_GRAV = price;
        run.item.IMP_GRAVADO = price;
        run.item.IMP_FINAL = price * (rt::Decimal(1) + rate / kHundred);
        run.item.PORC_IVA = rate;
        // Taken as the difference of the two stored amounts, so net and VAT add up to the final
        // amount: 100 at a rate of 21 gives 121 and 21.
        run.item.IMP_IVA = run.item.IMP_FINAL.value() - run.item.IMP_GRAVADO.value();
        if (const std::uint8_t stop = add_ordinary_item(run, "D", discountable)) return stop;
        if (run.failed()) return 0;
        // The last month opens no further voucher, since no item would follow to fill it.
        if (detail::per_item(run) && v < months) {
            // Each month is a voucher of its own: the next one opens with the same line.
            Cbtes_Items_Record line_item{"CBTI"};
            line_item.copy_from(run.item);
            if (const std::uint8_t stop = Item_Cab(run)) return stop;
            if (run.failed()) return 0;
            run.item.copy_from(line_item);
            // The copied item still carries the transaction of the voucher before, so it must be
            // moved to the one just opened.
            run.item.ID_TRANS = static_cast<std::int32_t>(run.trans.ID_TRANS);
        }
    }
    return 0;
}

// Turns one contract line into an item, or into several when its months are split. A return of 0
// covers success, a skipped line and a failure alike; the caller tells a failure by run.failed(),
// while another value stops the run.
std::uint8_t line_item(Run& run, Contratos_Prod_Record& line) {
    const std::string code(rt::clip(std::string_view(line.ID_PRODUCTO)));
    std::string instalment;
    if (line.CANT_CUOTAS > 1) {
        const auto billed = billed_instalments(run, code);
        if (!billed) return 0;
        // Tested before a per-item voucher is opened, so a line with all its instalments billed
        // leaves no voucher behind. The run goes on with the next line.
        if (*billed >= line.CANT_CUOTAS) {
            run.tell("Se encontro el producto " + code + " que ya tiene todas sus cuotas generadas.", "Error",
                     rt::Icon::Exclamation);
            return 0;
        }
        // With 3 of 12 instalments billed the description ends in " - Cuota 4 de 12".
        instalment = " - Cuota " + num(*billed + 1) + " de " + num(line.CANT_CUOTAS);
    }
    if (detail::per_item(run)) {
        if (const std::uint8_t stop = Item_Cab(run)) return stop;
        if (run.failed()) return 0;
    }
    if (!detail::read_product(run, code, "Error al leer el producto ")) return 0;
    Revisar_Item_Fac(run);
    if (run.billed_already != 0) return 0;
    if (!detail::read_rate(run, "Error al leer la tasa de iva. - ")) return 0;
    // Counted after the checks above, so a line they turn away leaves no gap in the numbering.
    ++run.Items_Nro;
    run.item.clear();
    run.item.ITEM = run.Items_Nro;
    run.item.DESCRIPCION_PRODUCTO = std::string(rt::clip(std::string_view(run.product.DESCRIPCION))) + instalment;
    const rt::Decimal quantity = line_quantity(run, line);
    run.item.CANTIDAD = quantity;
    run.item.CANTIDAD_SALDO = quantity;
    detail::common_item_fields(run);
    run.item.ID_PRODUCTO = code;
    const bool discountable = line.FLAG_NO_BONIFICABLE != 1;
    const rt::Decimal bonif = discountable ? rt::Decimal(run.contract.PORC_BONIF) : rt::Decimal();
    run.item.BONIF = bonif;
    run.item.OBSERVACION = std::string_view(line.OBSERVA_FACT);

    rt::Decimal price;
    // The first source that holds something wins: the formula, then a price typed on the line,
    // then the price list. A typed price of 0 means none and falls to the list.
    if (!rt::clip(std::string_view(line.PRECIO_FORMULA)).empty()) {
        CONTP.copy_from(line);
        const auto value = formula_price(run, std::string_view(line.PRECIO_FORMULA),
                                         "de la línea " + num(line.ITEM) + " (producto " + code + ")");
        if (!value) return 0;
        price = *value;
    } else if (!line.PRECIO.value().is_zero()) {
        price = line.PRECIO;
    } else {
        price = list_price(run, code);
    }
    price = CONTRATO_FRACCIONAR_PRECIO(run.contract.ID_CONTRATO, price, run.LOC.FechaItems);
    // The item shows the price before discount and instalments; the amounts are worked out from
    // the reduced one. With 1200, a discount of 10 and 12 instalments the item keeps 1200, and the
    // price goes on as 1080 and then 90.
    run.item.PRECIO = price;
    price = price * (rt::Decimal(1) - bonif / kHundred);
    // A count of 0 means the line has no instalments, and dividing by it must be avoided.
    if (line.CANT_CUOTAS != 0) price = price / rt::Decimal(line.CANT_CUOTAS);
    line_amounts(run, price, quantity, run.rate.PORC1);
    run.item.ID_COND_PAGO = static_cast<std::int16_t>(run.product.ID_COND_PAGO);
    run.item.FECHA_QA_D = detail::first_of_month(run.LOC.FechaItems);
    run.item.FECHA_QA_T = 1;
    run.item.FECHA_VENC_D = detail::last_of_month(run.LOC.FechaItems);
    run.item.FECHA_VENC_T = 1;
    const long long months = quantity.truncated().to_integer();
    // The split writes over the amounts, dates and quantity set above, so these serve just its
    // first item's number, product and other common fields.
    if (run.product.FLAG_MES_DESGLO != 0 && months > 1) return month_split(run, price, months, discountable);
    return add_ordinary_item(run, "D", discountable);
}

}  // namespace

std::uint8_t contract_line_items(Run& run) {
    const auto* lines = detail::lines_of(run, run.contract.ID_CONTRATO);
    if (!lines) {
        run.fail("Error al cargar el filtro de los productos del cont." + table_error());
        return 0;
    }
    for (const auto& kept : *lines) {
        // A failed line returns 0, so the failure is noticed here before the next line starts.
        // After the last line it is left to the caller to check.
        if (run.failed()) return 0;
        Contratos_Prod_Record line{Contratos_Prod.prefix()};   // the line item sets its quantity on it
        line.copy_from(*kept);
        if (const std::uint8_t stop = line_item(run, line)) return stop;
    }
    return 0;
}

}  // namespace contracts::billing
