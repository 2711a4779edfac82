// The items of a contract voucher, from every source in order: the earlier unpaid vouchers billed
// again, the surcharge, the products of the contract type, the contract's lines, the delivery
// notes of the period and the contract's discounts.
#include <algorithm>
#include <string>

#include "contracts/billing/build.h"
#include "contracts/billing/items.h"
#include "contracts/billing/steps.h"
#include "outside/datos/tables/contracts.h"
#include "outside/db/connection.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/text.h"
#include "products/services/pricing.h"

namespace contracts::billing {

using detail::num;
using detail::table_error;
using detail::trace;

namespace {

const rt::Decimal kHundred(100);

// The percentage comes off the price without rounding: 200 at 15 gives 200 * 0.85 = 170, and 0
// leaves the price as it is. Rounding is left to line_amounts and to the fields that store the
// result.
rt::Decimal discounted(const rt::Decimal& price, const rt::Decimal& percent) {
    return price * (rt::Decimal(1) - percent / kHundred);
}

// The quantity of a row: 1 when it holds none.
rt::Decimal quantity_of(const rt::Decimal& q) { return q.is_zero() ? rt::Decimal(1) : q; }

// Source A: the items of every earlier unpaid voucher the run annuls, each voucher in the order
// found, at its quantity and with its VAT recomputed from its net price.
std::uint8_t rebilled_items(Run& run) {
    for (std::int32_t old : run.Q_CA) {
        const auto rows = detail::select<Cbtes_Items_Record>(CBTES_ITEMS2, "ID_TRANS = ?", {std::int64_t{old}}, "ITEM");
        if (!rows) {
            run.fail("Error al cargar los items del cbte. a refacturar. trans: " + num(old) + table_error());
            return 0;
        }
        for (const auto& row : *rows) {
            if (detail::per_item(run)) {
                if (const std::uint8_t stop = Item_Cab(run)) return stop;
            }
            // Item_Cab can answer 0 and still have recorded a failure, so the run is checked again
            // before the counter moves or a row is touched.
            if (run.failed()) return 0;
            ++run.Items_Nro;
            // The old row is copied whole first and then overwritten field by field, so the order
            // matters. What is not assigned below, such as the description or BONIF, carries over
            // from the old voucher.
            run.item.copy_from(*row);
            run.item.ID_TRANS = static_cast<std::int32_t>(run.trans.ID_TRANS);
            run.item.ITEM = run.Items_Nro;
            run.item.LOTE = run.LOC.Lote;
            run.item.ID_ESTADO_CBTE = 0;
            // Product and rate are read afresh by the old row's product: the old rate is not
            // reused, and line_amounts replaces the copied amounts. With a net price of 100,
            // quantity 2 and a rate of 21, the item gets 200 net, 242 final and 42 of VAT.
            if (!detail::read_product(run, std::string_view(row->ID_PRODUCTO), "Error al leer el producto ")) return 0;
            if (!detail::read_rate(run, "Error al leer la tasa de iva. - ")) return 0;
            // A client whose VAT category is not charged VAT pays the old net price as it stands.
            const rt::Decimal rate = run.vat_category.FLAG_COBRA_IVA != 0 ? run.rate.PORC1.value() : rt::Decimal();
            line_amounts(run, row->PRECIO_GRAV, row->CANTIDAD, rate);
            // Taken after line_amounts, which sets PRECIO_GRAV and, at rate 0, rounds it to the
            // installation's step. The contract's discount is not applied to a price billed again.
            run.item.PRECIO = run.item.PRECIO_GRAV.value();
            run.item.ID_COND_PAGO = static_cast<std::int16_t>(run.product.ID_COND_PAGO);
            if (const std::uint8_t stop = add_ordinary_item(run, "A")) return stop;
        }
    }
    return 0;
}

// Source B: one surcharge item after the vouchers billed again.
std::uint8_t surcharge_item(Run& run) {
    const std::string product = detail::text_parameter("Cont_Prod_Rec");
    // The surcharge needs at least one earlier voucher in Q_CA and a configured product. It is a
    // single item however many vouchers were found.
    if (run.Q_CA.empty() || product.empty()) return 0;
    if (detail::per_item(run)) {
        if (const std::uint8_t stop = Item_Cab(run)) return stop;
    }
    if (run.failed()) return 0;
    // run.item still holds the last item billed again, so it is emptied before the surcharge fills
    // its own fields.
    run.item.clear();
    if (!detail::read_product(run, product, "Error al leer el producto ")) return 0;
    if (!detail::read_rate(run, "Error al leer la tasa de iva - ")) return 0;
    ++run.Items_Nro;
    detail::common_item_fields(run);
    // The offset goes into the stored number only, not into the counter. After three items the
    // counter becomes 4 and the surcharge is stored as 124, while the next item from the contract
    // type still gets 5.
    run.item.ITEM = static_cast<std::int16_t>(run.Items_Nro + 120);
    run.item.ID_PRODUCTO = std::string_view(run.product.ID_PRODUCTO);
    run.item.DESCRIPCION_PRODUCTO = rt::clip(std::string_view(run.product.DESCRIPCION));
    run.item.CANTIDAD = rt::Decimal(1);
    run.item.CANTIDAD_SALDO = rt::Decimal(1);
    run.item.BONIF = run.contract.PORC_BONIF.value();
    rt::Decimal price = run.product.PRECIO_GRAVADO;
    if (run.product.FLAG_PRECIO_FOR != 0) {
        // The formula's value replaces the product's own price. On an empty result formula_price
        // has already recorded the failure, so leaving with 0 is enough.
        const auto value = formula_price(run, std::string_view(run.product.PRECIO_FORMULA),
                                         "del producto " + product);
        if (!value) return 0;
        price = *value;
    }
    line_amounts(run, discounted(price, run.contract.PORC_BONIF), rt::Decimal(1), run.rate.PORC1);
    run.item.PRECIO = run.item.PRECIO_GRAV.value();
    return add_ordinary_item(run, "B");
}

// Source C: the products of the contract type. One billed already ends the contract's items.
std::uint8_t type_products(Run& run, bool& stop_contract) {
    // Read once a run: the contracts of referenced clients billed on the holder's voucher share the type.
    const auto* rows = detail::type_products_of(run, run.contract.ID_TIPO_CON);
    // A null pointer is a failed read and fails the run. A type without products gives an empty
    // list, and the loop simply adds nothing.
    if (!rows) {
        run.fail("Error al cargar el filtro de los productos de tipo de cont." + table_error());
        return 0;
    }
    for (const auto& row : *rows) {
        if (detail::per_item(run)) {
            if (const std::uint8_t stop = Item_Cab(run)) return stop;
        }
        if (run.failed()) return 0;
        run.item.clear();
        if (!detail::read_product(run, std::string_view(row->ID_PRODUCTO), "Error al leer el producto ")) return 0;
        // It looks at run.product, so the product must be read first. The outcome comes back in
        // run.billed_already, not in the return value, which is 0 on every path.
        Revisar_Item_Fac(run);
        if (run.billed_already != 0) {
            // The flag makes Cbtes_Items_Agregar leave before the contract's lines, the delivery
            // notes and the discounts. The run does not fail, and items added before this one
            // stay.
            stop_contract = true;
            return 0;
        }
        if (!detail::read_rate(run, "Error al leer la tasa de iva - ")) return 0;
        ++run.Items_Nro;
        detail::common_item_fields(run);
        run.item.ITEM = run.Items_Nro;
        run.item.ID_PRODUCTO = std::string_view(run.product.ID_PRODUCTO);
        run.item.DESCRIPCION_PRODUCTO = rt::clip(std::string_view(run.product.DESCRIPCION));
        const rt::Decimal quantity = quantity_of(row->CANTIDAD);
        run.item.CANTIDAD = quantity;
        run.item.CANTIDAD_SALDO = quantity;
        // list_price can change run.contract.PORC_BONIF, so it has to run before BONIF is stored
        // and the discount applied below. Otherwise the item would carry the discount held before
        // the lookup.
        rt::Decimal price = list_price(run, std::string_view(run.product.ID_PRODUCTO));
        price = CONTRATO_FRACCIONAR_PRECIO(run.contract.ID_CONTRATO, price, run.LOC.FechaItems);
        // PRECIO keeps the split price before the discount, while line_amounts puts the discounted
        // one in PRECIO_GRAV. The earlier sources store the same value in both.
        run.item.PRECIO = price;
        run.item.BONIF = run.contract.PORC_BONIF.value();
        line_amounts(run, discounted(price, run.contract.PORC_BONIF), run.item.CANTIDAD, run.rate.PORC1);
        run.item.ID_COND_PAGO = static_cast<std::int16_t>(run.product.ID_COND_PAGO);
        if (const std::uint8_t stop = add_ordinary_item(run, "C")) return stop;
    }
    return 0;
}

// Source E: what was delivered in the period beyond what the contract includes.
std::uint8_t delivery_note_items(Run& run) {
    const std::string type_code(rt::clip(std::string_view(run.type.ID_TIPO_CBTE_REM)));
    const std::string where =
        " FROM Cbtes C, Cbtes_Tipos T WHERE T.ID_Tipo_Cbte = C.Id_Tipo_Cbte AND T.Compromete_Remitos IN (1,-1) "
        "AND C.Id_Estado_Cbte = 1 AND C.Id_Cliente = ? AND C.Fecha >= ? AND C.Fecha < ?" +
        std::string(type_code.empty() ? "" : " AND C.ID_TIPO_CBTE = ?");
    // The upper bound is the day after RemFHasta, compared with "<", so notes that carry a time on
    // the last day still count. For days 100 to 130 the test is >= 100 and < 131.
    db::Params params{std::int64_t{run.contract.ID_CLIENTE}, db::DateParam{run.LOC.RemFDesde},
                      db::DateParam{run.LOC.RemFHasta + 1}};
    // The type code is bound only when the SQL text has its placeholder, and it comes last in
    // both. Both queries share these parameters, so their placeholders must keep the same number
    // and order.
    if (!type_code.empty()) params.emplace_back(type_code);
    try {
        auto notes = db::thread_connection().query("SELECT DISTINCT C.Id_Trans" + where + " ORDER BY C.Id_Trans", params);
        while (notes->next()) {
            const auto id = static_cast<std::int32_t>(notes->column(0).integer());
            // Q_Rem is not emptied here, so it may already hold notes found for another contract
            // of the same client. The search keeps each transaction in it once.
            if (std::find(run.Q_Rem.begin(), run.Q_Rem.end(), id) == run.Q_Rem.end()) run.Q_Rem.push_back(id);
        }
    } catch (const std::exception& e) {
        run.fail(std::string("Error al el remito para cambiar estado. ") + e.what());
        return 0;
    }
    struct Delivered {
        std::string product, description;
        rt::Decimal taxed, exempt, quantity;
    };
    // The groups are read into memory first, so the cursor is gone before the loop below starts
    // its own reads for product, rate and included quantity.
    std::vector<Delivered> delivered;
    try {
        // Grouping includes price and VAT rate, so one product delivered at two prices gives two
        // entries and two items. The grouped rate is not read from the row: the item's rate comes
        // from read_rate.
        auto rows = db::thread_connection().query(
            "SELECT I.Id_Producto, I.Descripcion_producto, I.Precio_Grav, I.Precio_Exen, I.Porc_Iva, SUM(I.Cantidad) "
            "FROM Cbtes_Items I, Cbtes C, Cbtes_Tipos T WHERE I.Id_Trans = C.Id_Trans AND T.ID_Tipo_Cbte = C.Id_Tipo_Cbte "
            "AND T.Compromete_Remitos IN (1,-1) AND C.Id_Estado_Cbte = 1 AND C.Id_Cliente = ? AND C.Fecha >= ? "
            "AND C.Fecha < ?" + std::string(type_code.empty() ? "" : " AND C.ID_TIPO_CBTE = ?") +
                " GROUP BY I.Id_Producto, I.Descripcion_producto, I.Precio_Grav, I.Precio_Exen, I.Porc_Iva "
                "ORDER BY I.Id_Producto, I.Precio_Grav, I.Precio_Exen",
            params);
        while (rows->next())
            delivered.push_back(Delivered{rows->column(0).text(), rows->column(1).text(), rows->column(2).decimal(5),
                                 rows->column(3).decimal(5), rows->column(5).decimal(4)});
    } catch (const std::exception& e) {
        run.fail(std::string("Error al leer los items de los remitos. ") + e.what());
        return 0;
    }
    for (const Delivered& d : delivered) {
        if (detail::per_item(run)) {
            if (const std::uint8_t stop = Item_Cab(run)) return stop;
        }
        if (run.failed()) return 0;
        if (!detail::read_product(run, d.product, "Error al leer el producto al procesar remitos ")) return 0;
        if (!detail::read_rate(run, "Error al leer la tasa de iva - ")) return 0;
        ++run.Items_Nro;
        run.item.clear();
        run.item.ITEM = run.Items_Nro;
        run.item.ID_PRODUCTO = d.product;
        run.item.DESCRIPCION_PRODUCTO = d.description;
        rt::Decimal quantity = d.quantity;
        const auto included = detail::value_of(
            "SELECT Cant_Includ FROM Contratos_Prod WHERE Id_Contrato = ? AND Id_Producto = ?",
            {std::int64_t{run.contract.ID_CONTRATO}, d.product});
        // Only the excess over Cant_Includ is billed: 12 delivered with 10 included bills 2, and
        // 10 or fewer bills nothing. When the contract has no such product, or its quantity is
        // null or 0, the whole delivery is billed.
        if (included && !included->is_null() && !included->decimal(4).is_zero()) {
            const rt::Decimal in = included->decimal(4);
            if (quantity <= in) continue;
            quantity = quantity - in;
            run.item.OBSERVACION = "Adicionales a lo Contratado.";
        }
        run.item.CANTIDAD = quantity;
        run.item.CANTIDAD_SALDO = quantity;
        detail::common_item_fields(run);
        run.item.ID_PRODUCTO = d.product;
        run.item.BONIF = run.contract.PORC_BONIF.value();
        // The price on the note wins, taxed before exempt. The list is asked only when both are 0,
        // and the discount below then uses whatever percentage list_price left in the contract.
        rt::Decimal price = !d.taxed.is_zero() ? d.taxed : d.exempt;
        if (price.is_zero()) price = list_price(run, d.product);
        // The item keeps its VAT: its net amount is the price times the quantity, as for any line.
        line_amounts(run, discounted(price, run.contract.PORC_BONIF), quantity, run.rate.PORC1);
        run.item.PRECIO = run.item.PRECIO_GRAV.value();
        run.item.ID_COND_PAGO = static_cast<std::int16_t>(run.product.ID_COND_PAGO);
        if (const std::uint8_t stop = add_ordinary_item(run, "E")) return stop;
    }
    return 0;
}

}  // namespace

// Evaluates a price formula against the run's contract, client and product. The global buffers
// CONT, CLI and PRO are overwritten and not put back, so a caller must not rely on their earlier
// contents. An empty result means the run has failed with the evaluator's message.
std::optional<rt::Decimal> formula_price(Run& run, std::string_view formula, const std::string& whose) {
    // The formula reads the buffers of the tables it names: the run's records are put there.
    CONT.copy_from(run.contract);
    CLI.copy_from(run.client);
    PRO.copy_from(run.product);
    std::string error;
    const auto value = rt::evaluate(formula, rt::thread_bindings(), &error);
    if (!value) {
        run.fail("Error en la fórmula de precio " + whose + " del contrato " + num(run.contract.ID_CONTRATO) + ": " +
                 error);
        return std::nullopt;
    }
    return value->decimal();
}

// The price is looked up with the client, list and currency of the voucher, not of the contract,
// so an included contract is priced as the voucher's client. The answer code is only traced and
// does not fail the run.
rt::Decimal list_price(Run& run, std::string_view product) {
    rt::Decimal price;
    rt::Decimal bonification = run.contract.PORC_BONIF;
    const std::uint8_t answer =
        PRODUC_PRECIO(product, run.voucher.ID_CLIENTE, run.voucher.ID_LISTA, 0, run.LOC.FechaCbte,
                      rt::clip(std::string_view(run.voucher.ID_MONEDA)), bonification, price, 1);
    trace("Cbtes_Items_Agregar", "PRODUC:PRECIO " + std::string(product) + ": " + num(answer));
    // The percentage goes in as the contract's and may come back changed. It is written to the
    // run's record, so it also holds for later items until the contract is read again.
    run.contract.PORC_BONIF = bonification;
    return price;
}

// The common end of an ordinary item: append the row, count it, add it to the totals and to the
// discount base, and in per-item mode close its voucher. The count matters later, since
// capped_amount_discount grants nothing while contract_items is 0. Items with `discountable` false
// stay out of the base of the percentage discount.
std::uint8_t add_ordinary_item(Run& run, const char* source, bool discountable) {
    detail::append_item(run);
    ++run.contract_items;
    trace("Cbtes_Items_Agregar", std::string("Agregue Cbtes_Items (") + source + "), Cliente: " +
                                     num(run.contract.ID_CLIENTE));
    // Calc_Importe answers 0 even when it refuses the item's VAT rate, so the refusal shows only
    // in run.failed(). Leaving there keeps the item out of the discount base and its voucher from
    // being closed.
    Calc_Importe(run);
    if (run.failed()) return 0;
    if (discountable) Calc_Importe_A_Bonif(run);
    if (detail::per_item(run)) return detail::close_per_item(run);
    return 0;
}

std::uint8_t Cbtes_Items_Agregar(Run& run) {
    if (run.failed()) {
        trace("Cbtes_Items_Agregar", "Salio a Cbtes_Items_Agregar del contrato: " + num(run.contract.ID_CONTRATO) +
                                         " por loc error: " + num(run.Error));
        return 0;
    }
    // Base and count belong to one contract. Cbtes_Items_Agregar_Cli_Ref calls this routine once
    // per included contract, and without the reset each would take its percentage on the earlier
    // contracts' items too.
    run.Importe_A_Bonif = rt::Decimal();
    run.contract_items = 0;
    detail::read_products_ahead(run);
    detail::status(run, "Agregando Items de Facturas a Refact. ...");
    if (const std::uint8_t stop = rebilled_items(run)) return stop;
    detail::status(run, "Agregando Items de Recargo ...");
    if (const std::uint8_t stop = surcharge_item(run)) return stop;
    detail::status(run, "Agregando Items de Contratos_Tipos ...");
    bool stop_contract = false;
    if (const std::uint8_t stop = type_products(run, stop_contract)) return stop;
    if (stop_contract || run.failed()) return 0;
    detail::status(run, "Agregando Items del Contrato ...");
    if (const std::uint8_t stop = contract_line_items(run)) return stop;
    if (run.failed()) return 0;
    if (run.type.FLAG_REMITOS != 0) {
        detail::status(run, "Agregando Items de los Remitos ...");
        if (const std::uint8_t stop = delivery_note_items(run)) return stop;
        if (run.failed()) return 0;
    }
    detail::status(run, "Agregando Items de Bonificación ...");
    // The discount needs the complete base, so it follows every source: a base of 1000 at 10
    // percent gives an item of -100 before any step rounding. In per-item mode it is left out, as
    // each item's voucher is closed as soon as the item is added.
    if (!detail::per_item(run)) {
        if (const std::uint8_t stop = Item_Desc_Porc(run)) return stop;
    }
    // This comes after the percentage discount, so the cap works on the reduced total: an amount
    // of 600 against 500 left discounts 500. Item_Desc_Porc handles the contract's own amount only
    // when Lote_Bonif_Prod is empty, so the two paths exclude each other.
    if (!run.Imp_Bonif.is_zero() && !detail::text_parameter("Lote_Bonif_Prod").empty()) {
        if (detail::per_item(run)) {
            run.fail("Error: No se pueden realizar descuentos por importes en contratos cuando esta configurado un cbte. "
                     "por item. Contrato: " + num(run.contract.ID_CONTRATO));
            return 0;
        }
        return add_amount_discount(run);
    }
    return 0;
}

std::uint8_t Revisar_Item_Fac(Run& run) {
    detail::status(run, "Revisando Items Facturados ...");
    run.billed_already = 0;
    // The check is skipped when the contract is deliberately billed again, or when the product has
    // neither the month nor the period flag. billed_already is already 0 by then, so an earlier
    // product's answer cannot linger.
    if (run.LOC.RefacturarContrato || (run.product.FLAG_MES == 0 && run.product.FLAG_PERIODO == 0)) return 0;
    const std::string code(rt::clip(std::string_view(run.product.ID_PRODUCTO)));
    const db::DateParam period{run.LOC.FechaItems};
    const auto billed = detail::value_of("SELECT dbo.CF_Producto_Facturado(?, ?, ?, ?, ?)",
                                         {std::int64_t{run.contract.ID_CLIENTE}, code, period, period, period});
    // No answer, null and 0 all count as not billed. Any other value is kept as the number of the
    // transaction that billed the product and shown to the user, and the caller decides what to
    // stop.
    if (!billed || billed->is_null() || billed->integer() == 0) return 0;
    run.billed_already = static_cast<std::int32_t>(billed->integer());
    run.tell("Producto ya facturado: " + code + "  Transacción:" + num(run.billed_already), "Error", rt::Icon::Stop);
    return 0;
}

// The item count restarts with each voucher opened. A 0 answer does not prove success, because
// both steps may only record their failure, so callers test run.failed() next.
std::uint8_t Item_Cab(Run& run) {
    if (const std::uint8_t stop = Trans_Agregar(run)) return stop;
    if (const std::uint8_t stop = Cbtes_Agregar(run)) return stop;
    run.contract_items = 0;
    return 0;
}

std::uint8_t Cbtes_Incluidos_Agregar(Run& run) {
    trace("Cbtes_Incluidos_Agregar", "Entro Cbtes_Incluidos_Agregar contrato: " + num(run.contract.ID_CONTRATO) +
                                         " Cliente: " + num(run.contract.ID_CLIENTE));
    return 0;
}

std::uint8_t Cbtes_Items_Agregar_Cli_Ref(Run& run) {
    if (run.failed() || run.type.FLAG_CLI_REF == 0) return 0;
    const rt::Date day = run.LOC.FechaCbte;
    std::vector<std::int32_t> included;
    try {
        // A contract that starts or ends on the voucher's day still counts, while one collected up
        // to that day or later is left out. The ids are gathered before the loop, which replaces
        // run.contract, the source of the type and client used here.
        auto cur = db::thread_connection().query(
            "SELECT O.Id_Contrato FROM Contratos O, Clientes C WHERE O.Id_Tipo_Con = ? AND O.Id_Cliente = C.Id_Cliente "
            "AND C.Id_Cliente_Ref = ? AND C.Activo = 1 AND O.Activo = 1 AND (O.Fecha_Hasta >= ? OR O.Fecha_Hasta IS NULL) "
            "AND O.Fecha_Desde < ? AND (O.Fecha_Cob_Hasta < ? OR O.Fecha_Cob_Hasta IS NULL) ORDER BY O.Id_Contrato",
            {std::int64_t{run.contract.ID_TIPO_CON}, std::int64_t{run.contract.ID_CLIENTE}, db::DateParam{day},
             db::DateParam{day + 1}, db::DateParam{day}});
        while (cur->next()) included.push_back(static_cast<std::int32_t>(cur->column(0).integer()));
    } catch (const std::exception& e) {
        run.fail(std::string("Error al cargar la cola de contratos de cientes ref. ") + e.what());
        return 0;
    }
    // The loop reads each included contract and its client into run.contract and run.client,
    // because the item routines work on those. The holder's records are therefore saved before the
    // first read.
    Contratos_Record holder_contract{"CONT"};
    holder_contract.copy_from(run.contract);
    Clientes_Record holder{"CLI"};
    holder.copy_from(run.client);
    std::uint8_t stop = 0;
    for (std::int32_t id : included) {
        if (!detail::select_one(Contratos, run.contract, "ID_CONTRATO = ?", {std::int64_t{id}})) {
            run.fail("Error al leer contratos 2, contrato: " + num(id) + table_error());
            break;
        }
        const std::int32_t client = run.contract.ID_CLIENTE;
        if (!detail::select_once(run, Clientes, run.client, "ID_CLIENTE = ?", {std::int64_t{client}}, num(client))) {
            run.fail("Error al leer el cliente del contrato: " + num(id) + table_error());
            break;
        }
        stop = Cbtes_Items_Agregar(run);
        // Leaves the loop instead of returning, like the failed reads above, so that the holder's
        // records are put back on every path and `stop` still reaches the caller.
        if (stop || run.failed()) break;
        // Each included client is noted on the holder's voucher, for example "Incluye Cliente:45",
        // on a new line when there is text already. The result is cut to its first 5000
        // characters, so with many clients the last notes are lost.
        std::string observation(std::string_view(run.voucher.OBSERVACION));
        if (!rt::clip(observation).empty()) observation += "\r\n";
        observation += "Incluye Cliente:" + num(run.client.ID_CLIENTE);
        run.voucher.OBSERVACION = rt::first_chars(observation, 5000);
    }
    // Without this, a later routine that reads run.contract, as Cbtes_Items_Agregar_Red does for
    // PORC_BONIF, would work with the last included contract instead of the holder's.
    run.contract.copy_from(holder_contract);
    run.client.copy_from(holder);
    return stop;
}

}  // namespace contracts::billing
