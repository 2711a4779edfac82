// The priced lines of the highlighted contract (CargarDatosContrato): its own lines and the
// products its type includes, each billable one priced with its product's VAT, and the totals
// before and after the contract's discount.
#include <algorithm>
#include <string>

#include "contracts/client_contracts_window.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/text.h"

namespace contracts {

namespace {

// Quantities and rates arrive as decimals or as whole numbers; without the second case a quantity
// held as the integer 3 could not be multiplied as a decimal.
rt::Decimal decimal_of(const rt::Value& v) { return v.is_decimal() ? v.decimal() : rt::Decimal(v.integer()); }

}  // namespace

// The product and its VAT rate by the line's code; the description as the server gives it for the
// contract's client (blank when its statement fails).
void ClientContracts::add_line(std::string_view product, const rt::Value& quantity, std::uint8_t billable,
                               const rt::Value& formula, const rt::Value& instalments, const rt::Value& typed) {
    // Both records are cleared before their keys are set, so nothing of the previous line's
    // product or rate is carried into this one. The product comes first because it names the rate.
    PRO.clear();
    PRO.ID_PRODUCTO = std::string(product);
    Access_Productos.Fetch(PRO_PORID);
    PIVA.clear();
    PIVA.ID_IVA = std::string(rt::clip(PRO.ID_IVA.get().text()));
    Access_PRODUCTOS_TASAIVA.Fetch(PIVA_PORID);
    std::string description;
    if (XRESP("SELECT dbo.SF_Produc_Descrip(?, ?)", {std::string(rt::clip(product)), std::int64_t{CONT.ID_CLIENTE}}) == 0)
        description = std::string(rt::first_chars(rt::clip(XR.COL1.get().text()), 150));
    QueueRow r(line::kFields);
    r[line::ID_PRODUCTO] = rt::Value(std::string(rt::clip(product)));
    r[line::DESCRIPCION] = rt::Value(description);
    r[line::FORMULA] = formula;
    r[line::CUOTAS] = instalments;
    r[line::PRECIO_DIGITADO] = typed;
    // Both prices start at zero and load_lines fills them in for billable lines; a line that is
    // not billable keeps the zeros.
    r[line::PRECIO] = rt::Value(rt::Decimal());
    r[line::PRECIO_IVA] = rt::Value(rt::Decimal());
    r[line::PORC_IVA] = rt::Value(PIVA.PORC1.value());
    r[line::CANTIDAD] = quantity;
    r[line::FACTURABLE] = rt::Value(static_cast<long long>(billable));
    lines_.push_back(std::move(r));
}

// Empties the list, gathers the lines through add_line, prices and adds them up, and sorts them
// last. When a contract has just been added it also moves the browse to it.
void ClientContracts::load_lines() {
    lines_.clear();
    set_value("LOC:TOTAL", rt::Value(rt::Decimal()));
    show_list("?Lineas", lines_);
    // Set before the early return, so that it tells what the list stands for even when nothing is
    // loaded: -1 for an empty browse, else the contract's id.
    lines_of_ = Queue.Records() == 0 ? -1 : static_cast<std::int32_t>(CONT.ID_CONTRATO);
    if (Queue.Records() == 0 || CONT.ID_CONTRATO == 0) return;

    rt::Window& w = procedure_window();
    Access_Contratos.Fetch(CONT_PORID);
    const std::string currency(rt::clip(XPARAM.Get("Moneda_Nacional").text()));

    core::ZorvoFile own;
    own.FileMgr = &Access_Contratos_Prod;
    own.Open();
    if (own.Query("Id_Contrato = ?", {std::int64_t{CONT.ID_CONTRATO}}) == 0) {
        while (own.Next() == 0)
            add_line(rt::clip(CONTP.ID_PRODUCTO.get().text()), CONTP.CANTIDAD.get(), CONTP.FLAG_FACTURABLE,
                     rt::Value(std::string(rt::clip(CONTP.PRECIO_FORMULA.get().text()))),
                     rt::Value(static_cast<long long>(CONTP.CANT_CUOTAS)), rt::Value(CONTP.PRECIO.value().rounded(4)));
    }
    own.Close();
    core::ZorvoFile included;
    included.FileMgr = &Access_CONTRATOS_TIPOS_PROD;
    included.Open();
    // Products of the type have no typed price or formula and count as billable, so the loop below
    // prices them from the price list.
    if (included.Query("Id_Tipo_Con = ? AND Id_Producto <> ''", {std::int64_t{CONT.ID_TIPO_CON}}) == 0) {
        while (included.Next() == 0)
            add_line(rt::clip(CONTIPP.ID_PRODUCTO.get().text()), CONTIPP.CANTIDAD.get(), 1, rt::Value(std::string()),
                     rt::Value(0LL), rt::Value(rt::Decimal()));
    }
    included.Close();

    // Each billable line at its typed price, else its price-list price; VAT rounded to cents.
    rt::Decimal total;
    const rt::Decimal hundred(100);
    for (QueueRow& r : lines_) {
        if (r[line::FACTURABLE].integer() == 0) continue;
        rt::Decimal price = decimal_of(r[line::PRECIO_DIGITADO]);
        // A typed price of zero means none was typed.
        if (price.is_zero())
            price = product_price(r[line::ID_PRODUCTO].text(), CONT.ID_CLIENTE, CONT.ID_LISTA_PRECIO, currency);
        // The unit price is rounded before it is multiplied: 10.3333 at 21 % is 12.503293, kept as
        // 12.50, and a quantity of 3 adds 37.50 to the total.
        const rt::Decimal with_vat = (price * (rt::Decimal(1) + decimal_of(r[line::PORC_IVA]) / hundred)).rounded(2);
        r[line::PRECIO] = rt::Value(price.rounded(4));
        r[line::PRECIO_IVA] = rt::Value(with_vat);
        total = (total + with_vat * decimal_of(r[line::CANTIDAD])).rounded(2);
    }
    const rt::Decimal net = discounted_total(total, CONT.PORC_BONIF.value(), CONT.IMP_BONIF.value());
    set_value("LOC:TOTAL", rt::Value(total));
    set_value("LOC:TOTALCDESC", rt::Value(net));
    // A stable sort, so lines with the same description keep the order they were loaded in: the
    // contract's own before those of its type.
    std::stable_sort(lines_.begin(), lines_.end(), [](const QueueRow& a, const QueueRow& b) {
        return rt::compare_nocase(a[line::DESCRIPCION].text(), b[line::DESCRIPCION].text()) < 0;
    });
    show_list("?Lineas", lines_);

    // after_commit leaves the id of a contract just added here; 0 means there is none to look for.
    // An empty browse returns earlier and leaves the id for a later load.
    const std::int32_t added = GLO.ID_CONTRATO;
    Dbg_Traza("Glo:Id_Contrato = " + std::to_string(added) + "    Cont:Id_Contrato = " +
              std::to_string(static_cast<std::int32_t>(CONT.ID_CONTRATO)) +
              "    RECORDS(Queue:Browse:1) = " + std::to_string(Queue.Records()));
    if (added != 0 && Queue.Records() > 0) {
        Dbg_Traza("buscando en la cola");
        int found = 0;
        // The queue counts from 1, which lets 0 in found mean that the contract is not listed.
        for (int i = 1; i <= Queue.Records() && !found; ++i)
            if (Queue.Get(i).get(row::ID_CONTRATO).integer() == added) found = i;
        if (found) Dbg_Traza("Buscando posisicón: " + std::to_string(found));
        else Dbg_Traza("No encotro el contrato para pararse.");
        // Cleared before the browse moves, so that the next load does not look for the same
        // contract again.
        GLO.ID_CONTRATO = 0;
        if (found) {
            // The key is set and the record read first, because ResetFromFile places the browse by
            // the record in the buffer.
            CONT.ID_CONTRATO = added;
            Access_Contratos.Fetch(CONT_PORID);
            BrowseList.ResetFromFile();
        } else {
            BrowseList.ResetQueue(classlib::kResetDone);
        }
        w.post(rt::event::NewSelection, list_control());
    }
    w.display();
    w.refresh();
}

}  // namespace contracts
