// The lines of a contract: the products it bills, each priced as it is shown (typed price, the
// line's formula, or the product's own price), with VAT and the totals.
#include "contracts/contract_form/lines.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/line_formula.h"
#include "contracts/pricing.h"
#include "core/services/trace.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "products/services/pricing.h"

namespace contracts::form {

namespace {

using reference::ChildColumnDesc;
using reference::column;
using Editor = ChildColumnDesc::Editor;

// The row fields of a line that are in no table.
struct LineLocals : datos::Record {
    // The record name and a field's name together give the names lines_desc() uses, such as
    // LOC:PRECIO. SetQueueRecord fills the fields for one line at a time, so they speak for the
    // last line priced and not for the list.
    LineLocals() : Record("LOC") {}
    datos::Decimal PRECIOPRO{this, "PRECIOPRO", 13, 4};
    datos::Decimal PRECIO{this, "PRECIO", 13, 4};
    datos::Decimal PRECIOCONIVA{this, "PRECIOCONIVA", 13, 4};
    datos::CString NO_BONIF_ICON{this, "NO_BONIF_ICON", 21};
};

// One record per thread, made at its first use there. Lists on the same thread share it, so its
// values must reach a queue row before another line is priced.
LineLocals& line_locals() {
    thread_local LineLocals record;
    return record;
}
datos::Record& line_locals_record() { return line_locals(); }

}  // namespace

// Built at the first call and kept, so callers may hold the reference. The columns stand in the
// order of kLinesFormat in window.cpp and the two must change together. Editor::None marks what is
// looked up, worked out or edited elsewhere. Hidden fields have no column of their own;
// SetQueueRecord reads PRO:FLAG_PRECIO_FOR and PRO:PRECIO_FORMULA among them to price the line.
const reference::ChildListDesc& lines_desc() {
    static const reference::ChildListDesc desc{
        .list = "?CHILDLIST",
        .table = &Contratos_Prod,
        .order = &CONTP_PORID,
        .parent = {{"CONTP:ID_CONTRATO", "CONT:ID_CONTRATO"}},
        .columns = {reference::lookup_column("CONTP:ID_PRODUCTO",
                                             {.key = &PRO_PORID, .key_field = "PRO:ID_PRODUCTO", .picker = kPickLineProduct}),
                    column("CONTP:ITEM"),
                    column("PRO:DESCRIPCION_DETALLADA", Editor::None),
                    column("CONTP:FLAG_FACTURABLE", Editor::Check),
                    reference::icon_column("CONTP:FLAG_NO_BONIFICABLE", "LOC:NO_BONIF_ICON", Editor::Check),
                    column("CONTP:CANT_CUOTAS"),
                    column("CONTP:CANTIDAD"),
                    column("CONTP:CANT_INCLUD"),
                    column("LOC:PRECIOPRO", Editor::None),
                    column("CONTP:PRECIO"),
                    column("LOC:PRECIO", Editor::None),
                    column("LOC:PRECIOCONIVA", Editor::None),
                    column("CONTP:PRECIO_FORMULA", Editor::None),
                    column("PIVA:PORC1", Editor::None),
                    column("CONTP:OBSERVA_FACT", Editor::None)},
        .hidden = {"PRO:ID_IVA", "CONTP:ID_CONTRATO", "PRO:FLAG_PRECIO_FOR", "PRO:PRECIO_FORMULA", "PRO:PRECIO_GRAVADO",
                   "CONTP:ID_PROD_FAMILIA_SALA", "PRO:ID_PRODUCTO", "PIVA:ID_IVA", "PFSAL:ID_PROD_FAMILIA_SALA"},
        .locals = line_locals_record,
        .make = [](reference::MasterDetailForm& f, const reference::ChildListDesc& d) {
            return std::unique_ptr<reference::ChildList>(std::make_unique<LinesList>(f, d));
        },
    };
    return desc;
}

// The order of reading matters: products first, then the rates by the products' VAT codes, then
// the prices from both.
struct LinesList::Ahead {
    datos::ReadAhead products{Productos}, rates{PRODUCTOS_TASAIVA};
    products::PriceBook prices;
};

LinesList::LinesList(reference::MasterDetailForm& form, const reference::ChildListDesc& desc) : ChildList(form, desc) {}

// Stays in this file because destroying ahead_ needs the full Ahead, which the header only
// declares.
LinesList::~LinesList() = default;

// A read that fails leaves the fetches and prices to their own statements, which tell it.
void LinesList::read_ahead() {
    const db::Params contract{std::int64_t{static_cast<std::int32_t>(CONT.ID_CONTRATO)}};
    // Replaces what an earlier call left. The book is made for the client, price list, day and
    // currency of this moment, so currency has to be set before the call.
    ahead_ = std::make_unique<Ahead>(Ahead{.prices = products::PriceBook(static_cast<std::int32_t>(CONT.ID_CLIENTE),
                                                                        static_cast<std::int32_t>(CONT.ID_LISTA_PRECIO),
                                                                        rt::today(), currency, 1)});
    ahead_->products.read_keys("SELECT ID_PRODUCTO FROM Contratos_Prod WHERE ID_CONTRATO = ?", contract);
    // The rates of the products read, by their own codes: a few, where the lines are many.
    const int vat = ahead_->products.position(PRO.ID_IVA);
    if (ahead_->products.was_read() && vat >= 0) {
        // seen compares in upper case while codes keeps the first spelling met: "a1", "A1" and a
        // blank give the single code "a1".
        std::set<std::string> seen;
        std::vector<std::string> codes;
        ahead_->products.each([&](const std::vector<db::Cell>& row) {
            std::string code(rt::clip(row[static_cast<std::size_t>(vat)].text()));
            if (!code.empty() && seen.insert(rt::upper(code)).second) codes.push_back(std::move(code));
        });
        ahead_->rates.read_codes(codes);
    }
    ahead_->prices.read(ahead_->products, ahead_->rates);
}

// A book kept longer would still belong to the client and list that were current when it was read,
// while reprice() runs after such a change.
void LinesList::forget_read_ahead() { ahead_.reset(); }

// A new line bills one unit and numbers after the lines listed.
void LinesList::PrimeFields() {
    ChildList::PrimeFields();
    CONTP.ID_CONTRATO = static_cast<std::int32_t>(CONT.ID_CONTRATO);
    CONTP.FLAG_FACTURABLE = 1;
    // With three lines listed the new one gets 4. The number is provisional: prepare_save numbers
    // the rows again from 1 in queue order.
    CONTP.ITEM = static_cast<std::int16_t>(Q.size() + 1);
    CONTP.CANTIDAD = rt::Decimal(1);
}

// The product, its VAT rate and the room of the line; a record not found is cleared.
void LinesList::FetchSecondary() {
    CONTP.ID_PRODUCTO = rt::upper(rt::clip(CONTP.ID_PRODUCTO.get().text()));
    PRO.ID_PRODUCTO = CONTP.ID_PRODUCTO.get().text();
    // The products read ahead are tried first; when there are none, or this one is not among them,
    // the base class does the look-up.
    if (!ahead_ || !ahead_->products.fetch()) ChildList::FetchSecondary();
    PIVA.clear();
    PIVA.ID_IVA = std::string(rt::clip(PRO.ID_IVA.get().text()));
    // The same two tries for the rate. When both fail the clear also blanks PIVA.ID_IVA, so
    // SetQueueRecord sees that it differs from the rate the product names and fetches again.
    if ((!ahead_ || !ahead_->rates.fetch()) && PRODUCTOS_TASAIVA.access().TryFetch(PIVA_PORID) != rt::kNoError) PIVA.clear();
    PFSAL.clear();
    PFSAL.ID_PROD_FAMILIA_SALA = static_cast<std::int32_t>(CONTP.ID_PROD_FAMILIA_SALA);
    // Room 0 means the line has none, and no statement is spent on it.
    if (PFSAL.ID_PROD_FAMILIA_SALA == 0 || PROD_FAMILIAS_SALAS.access().TryFetch(PFSAL_PORID) != rt::kNoError) PFSAL.clear();
}

// Turns the buffers into a priced row: it makes sure PRO and PIVA belong to the line in CONTP,
// prices it with the client and list in CONT, and sets the LOC fields before the base class fills
// the row.
void LinesList::SetQueueRecord(SINV::Row& row) {
    CONTP.ID_PRODUCTO = rt::upper(rt::clip(CONTP.ID_PRODUCTO.get().text()));
    // A product its look-up cell just fetched comes without its VAT rate: the line would be
    // priced without VAT.
    if (rt::compare_nocase(rt::clip(PRO.ID_PRODUCTO.get().text()), rt::clip(CONTP.ID_PRODUCTO.get().text())) != 0 ||
        rt::compare_nocase(rt::clip(PIVA.ID_IVA.get().text()), rt::clip(PRO.ID_IVA.get().text())) != 0)
        FetchSecondary();
    const std::string product = CONTP.ID_PRODUCTO.get().text();
    const std::string formula = PRO.PRECIO_FORMULA.get().text();
    const std::string line_formula = CONTP.PRECIO_FORMULA.get().text();
    const LinePrice price = price_line({.product = product,
                                        .product_formula = PRO.FLAG_PRECIO_FOR != 0,
                                        .formula = formula,
                                        .typed = CONTP.PRECIO.value(),
                                        .line_formula = line_formula,
                                        .vat_rate = PIVA.PORC1.value(),
                                        .client = static_cast<std::int32_t>(CONT.ID_CLIENTE),
                                        .list = static_cast<std::int32_t>(CONT.ID_LISTA_PRECIO),
                                        .currency = currency,
                                        .book = ahead_ ? &ahead_->prices : nullptr});
    tell_price_error(price);
    LineLocals& loc = line_locals();
    loc.PRECIOPRO = price.product;
    // A product priced by formula keeps its stored PRECIO_GRAVADO; for the others the buffer takes
    // the price just found.
    if (PRO.FLAG_PRECIO_FOR == 0) PRO.PRECIO_GRAVADO = price.product;
    loc.PRECIO = price.assigned;
    loc.PRECIOCONIVA = price.with_vat;
    loc.NO_BONIF_ICON = std::string(CONTP.FLAG_NO_BONIFICABLE != 0 ? "~ST_CHKON.ICO" : "~ST_CHKOF.ICO");
    // Last, because a buffer field set after this call would miss the row.
    ChildList::SetQueueRecord(row);
}

// Handles the enabled formula button alone; other events, and a press while it is disabled, go to
// the base class. The form is updated before the edit opens.
int LinesList::TakeEvent(const rt::Event& e) {
    if (e.event == rt::event::Accepted && Window()) {
        const rt::Control* c = Window()->control(e.control);
        if (c && c->label == "?Formula" && !c->disabled) {
            form().Update();
            edit_formula(ReadOnly);
            return classlib::kLevelNotify;
        }
    }
    return ChildList::TakeEvent(e);
}

// The row again from the buffers, as the same stored line.
void LinesList::retake(SINV::Row& row) {
    // SetQueueRecord may replace both, and they tie the row to its stored record and its pending
    // change, so they are put back afterwards.
    const std::string position = row.VIEWPOSITION;
    const std::uint8_t mark = row.MARK;
    SetQueueRecord(row);
    row.VIEWPOSITION = position;
    row.MARK = mark;
}

// FetchSecondary is called outright for each row, since SetQueueRecord skips it when the codes
// already agree. The buffers are left holding the last row.
void LinesList::reprice() {
    for (SINV::Row& row : Q) {
        row_to_buffer(row);
        FetchSecondary();
        retake(row);
    }
    Display();
}

void LinesList::add_line_of(std::string_view product) {
    // Emptied first so that no note, formula or typed price of another line comes along.
    Contratos_Prod.buffer().clear();
    CONTP.ID_PRODUCTO = std::string(product);
    CONTP.ID_CONTRATO = static_cast<std::int32_t>(CONT.ID_CONTRATO);
    CONTP.ITEM = 1;
    CONTP.CANTIDAD = rt::Decimal(1);
    CONTP.FLAG_FACTURABLE = 1;
    FetchSecondary();
    SINV::Row row;
    SetQueueRecord(row);
    Q.push_back(std::move(row));
    Display();
}

// Nothing is written: a completed form leaves the line's note, formula and typed price in the
// buffer, which the line takes back.
void LinesList::edit_formula(bool view_only) {
    const int at = Current();
    if (at == 0) return;
    SINV::Row& row = Q[static_cast<std::size_t>(at - 1)];
    row_to_buffer(row);
    FetchSecondary();
    GlobalRequest = static_cast<std::uint8_t>(view_only ? ViewRecord : ChangeRecord);
    Contratos_Prod_Formula();
    if (GlobalResponse != RequestCompleted || view_only) return;
    retake(row);
    Display();
}

rt::Decimal LinesList::total_with_vat() const {
    const LineLocals& loc = line_locals();
    // Every event works the totals out again: the fields' places are looked up once, and lines
    // whose billable flag, price and quantity are those of the last time give its total.
    const int billable = FieldIndex(CONTP.FLAG_FACTURABLE), with_vat = FieldIndex(loc.PRECIOCONIVA),
              how_many = FieldIndex(CONTP.CANTIDAD);
    // Stands in for a field without a place in the row. It is static because at() returns a
    // reference to it.
    static const rt::Value none;
    const auto at = [](const SINV::Row& row, int i) -> const rt::Value& {
        return i >= 0 && i < static_cast<int>(row.fields.size()) ? row.fields[static_cast<std::size_t>(i)] : none;
    };
    // Three values are kept for each line, so four lines make 12; a fifth asks for 15 and the
    // total is worked out anew.
    bool same = totalled_.size() == 3 * Q.size();
    for (std::size_t k = 0; same && k < Q.size(); ++k)
        same = rt::identical(totalled_[3 * k], at(Q[k], billable)) && rt::identical(totalled_[3 * k + 1], at(Q[k], with_vat)) &&
               rt::identical(totalled_[3 * k + 2], at(Q[k], how_many));
    if (same) return total_;
    totalled_.clear();
    rt::Decimal total;
    for (const SINV::Row& row : Q) {
        // Stored before the billable test, so a line left out of the sum still has its three
        // places and the comparison stays aligned.
        for (int i : {billable, with_vat, how_many}) totalled_.push_back(at(row, i));
        if (at(row, billable).integer() == 0) continue;
        const rt::Value& price = at(row, with_vat);
        const rt::Value& quantity = at(row, how_many);
        total = total + (price.is_decimal() ? price.decimal() : rt::Decimal()) *
                            (quantity.is_decimal() ? quantity.decimal() : rt::Decimal(quantity.integer()));
    }
    // Rounded once, over the whole sum: 2 at 121.0000 and 3 at 10.3333 make 272.9999, which gives
    // 273.00.
    total_ = total.rounded(2);
    return total_;
}

void LinesList::lock() {
    // Set before the window is looked for, so the list becomes read-only even when there is no
    // window.
    ReadOnly = true;
    rt::Window* w = Window();
    if (!w) return;
    for (int b : {InsertControl, ChangeControl, DeleteControl})
        if (rt::Control* c = w->control(b)) c->disabled = true;
    if (rt::Control* c = w->find("?Formula")) c->disabled = true;
}

}  // namespace contracts::form
