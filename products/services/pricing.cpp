/*
 * Works out a product's unit price from a price list row or the product's own prices and converts
 * it into the currency asked. PRODUC_PRECIO reads what one product needs; a PriceBook reads the
 * rows of many products beforehand with read(), and its price() then answers from memory. Both end
 * in price_from, so the choice of price, the conversion and the rounding are the same on either
 * path. price() turns to PRODUC_PRECIO for a product the book does not hold, and refusals go
 * through refuse(), which zeroes the price and traces the reason.
 */
#include "products/services/pricing.h"

#include <algorithm>
#include <exception>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/db/connection.h"
#include "outside/runtime/text.h"

namespace products {

std::string price_answer_text(std::uint8_t answer) {
    switch (answer) {
    case kPriced: return {};
    case kNoProduct: return "No existe el producto.";
    case kNoPrice: return "El producto no tiene precio en la lista ni precio propio.";
    case kNoRate: return "La moneda no tiene cotización.";
    default: return "No se pudo leer el precio del producto.";
    }
}

namespace {

// Places of the finished price, and also of the currency and VAT rates as they are read.
constexpr int kPriceScale = 4;
constexpr int kReadScale = 5;   // prices are kept with 5 places

// The price chosen, still in the currency it was kept in.
struct Source {
    rt::Decimal price;
    std::string currency;
};

// Map keys and currency comparisons go through this form, so case and trailing blanks do not make
// two codes differ.
std::string upper_code(std::string_view code) { return rt::upper(std::string(rt::clip(code))); }

// The rate of a currency against the national one; nullopt when it has none.
std::optional<rt::Decimal> rate_of(db::Connection& c, const std::string& currency, std::string& national) {
    // An empty currency means the national one, whose rate is 1 by definition.
    if (currency.empty()) return rt::Decimal(1);
    const db::Row row = c.first_row("SELECT COTIZACION FROM VALORES_MONEDAS WHERE ID_MONEDA = ?", {currency});
    if (!row.empty() && !row[0].is_null()) {
        const rt::Decimal rate = row[0].decimal(kPriceScale);
        // A stored rate of zero or less counts as no rate, which also keeps the later division
        // from dividing by zero. It does not fall through to the national test below; a missing
        // row or a NULL rate does.
        if (!rate.is_zero() && !rate.negative()) return rate;
        return std::nullopt;
    }
    // The caller owns `national`, so one conversion that asks two rates reads the parameter once.
    if (national.empty()) national = upper_code(XPARAM.Get("Moneda_Nacional").text());
    if (currency == national) return rt::Decimal(1);
    return std::nullopt;
}

// Gives the answer back so that a caller can refuse in a single return. The bonification is left
// as it stands.
std::uint8_t refuse(std::uint8_t answer, std::string_view product, std::string_view detail, rt::Decimal& price) {
    price = rt::Decimal();
    Dbg_Traza("PRODUC:PRECIO: " + price_answer_text(answer) + " Producto: " + std::string(product) +
              (detail.empty() ? std::string() : ", " + std::string(detail)));
    return answer;
}

// The price from what was read: the list row when there is one, else the product's own price,
// converted into the currency asked. `rate` answers a currency's rate against the national one.
template <class Rate>
std::uint8_t price_from(const std::string& code, const ProductPriceRow& pro, const std::optional<ListPriceRow>& item,
                        std::int32_t list, std::string_view currency, Rate&& rate, rt::Decimal& price) {
    std::optional<Source> source;
    // A list row wins even when its price is 0; the product's own prices are looked at only when
    // there is no row.
    if (item) {
        rt::Decimal p = item->price;
        // 120 in 3 instalments gives 40. A count of 0 or 1 leaves the price whole.
        if (item->instalments > 1) p = p / rt::Decimal(item->instalments);
        source = Source{p, item->currency};
    } else {
        // The order matters: the first price that is not 0 is taken. A final price of 121 with a
        // VAT rate of 21 becomes 121 / 1.21 = 100.
        if (!pro.taxed.is_zero()) source = Source{pro.taxed, {}};
        else if (!pro.final_price.is_zero()) source = Source{pro.final_price / (rt::Decimal(1) + pro.vat_rate / rt::Decimal(100)), {}};
        else if (!pro.exempt.is_zero()) source = Source{pro.exempt, {}};
        if (!source) return refuse(kNoPrice, code, "Lista: " + std::to_string(list), price);
        // The three own prices share the product's currency, so it is filled in once here.
        source->currency = pro.currency;
    }
    const std::string wanted = upper_code(currency);
    rt::Decimal value = source->price;
    // Equal currencies skip the rates altogether, so a price can be given in a currency that has
    // no rate.
    if (source->currency != wanted) {
        const auto from = rate(source->currency);
        const auto to = rate(wanted);
        if (!from || !to) return refuse(kNoRate, code, "Moneda: " + (!from ? source->currency : wanted), price);
        // Goes through the national currency: 10 at a rate of 1000, asked in a currency at 1250,
        // gives 10 * 1000 / 1250 = 8. Rounding waits until the end so that instalments, VAT and
        // rates do not each add an error.
        value = value * *from / *to;
    }
    price = value.rounded(kPriceScale);
    return kPriced;
}

// product_row reads these columns by position, so both must change together. The LEFT JOIN keeps a
// product that has no VAT row.
constexpr std::string_view kProductColumns =
    "P.PRECIO_GRAVADO, P.PRECIO_FINAL, P.PRECIO_EXENTO, P.ID_MONEDA_P, T.PORC1 FROM Productos P"
    " LEFT JOIN PRODUCTOS_TASAIVA T ON T.ID_IVA = P.ID_IVA";
// list_row reads these by position as well. An item whose list has no header row still comes back,
// thanks to the LEFT JOIN.
constexpr std::string_view kListColumns =
    "I.PRECIO, I.ID_MONEDA, L.CANT_CUOTAS FROM Prod_Listas_Precios_Items I"
    " LEFT JOIN PROD_LISTAS_PRECIOS L ON L.ID_LISTA_PRECIO = I.ID_LISTA_PRECIO";
// Dates as the next midnight: the stored ones carry a time of day.
constexpr std::string_view kListInForce =
    " AND (I.FECHA_DESDE IS NULL OR I.FECHA_DESDE < ?) AND (I.FECHA_HASTA IS NULL OR I.FECHA_HASTA >= ?)";

// The columns from `at` on of a row of kProductColumns / kListColumns.
ProductPriceRow price_row(const db::Cell& taxed, const db::Cell& final_price, const db::Cell& exempt, const db::Cell& currency,
                          const db::Cell& vat_rate) {
    // The order here is that of the fields of ProductPriceRow, not of the parameters: the VAT rate
    // comes before the currency.
    return {taxed.decimal(kReadScale), final_price.decimal(kReadScale), exempt.decimal(kReadScale), vat_rate.decimal(kPriceScale),
            upper_code(currency.text())};
}
// `at` is 0 when the columns stand alone and 1 when the product code comes before them, as in the
// statements of PriceBook.
ProductPriceRow product_row(const db::Row& r, std::size_t at) { return price_row(r[at], r[at + 1], r[at + 2], r[at + 3], r[at + 4]); }
ListPriceRow list_row(const db::Row& r, std::size_t at) {
    return {r[at].decimal(kReadScale), upper_code(r[at + 1].text()), r[at + 2].integer()};
}

// The client's list (when `list` is 0) and bonification (when asked): false when the client
// has no row.
bool read_client(db::Connection& c, std::int32_t client, std::int32_t& list, bool bonified, std::optional<rt::Decimal>& bonification) {
    const db::Row cli = c.first_row("SELECT ID_LISTA_PRECIO, BONIF FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{client}});
    if (cli.empty()) return false;
    // A list given by the caller is kept; the client's own fills in only for 0, and may itself be
    // 0.
    if (list == 0) list = static_cast<std::int32_t>(cli[0].integer());
    // A bonification of 0 counts as none, so the caller's own value is then left in place.
    if (bonified && !cli[1].decimal(2).is_zero()) bonification = cli[1].decimal(2);
    return true;
}

}  // namespace

PriceBook::PriceBook(std::int32_t client, std::int32_t list, rt::Date date, std::string_view currency,
                     std::optional<std::uint8_t> with_bonification)
    : client_(client), list_(list), date_(date), currency_(currency), with_bonification_(with_bonification) {}

bool PriceBook::serves(std::int32_t client, std::int32_t list, std::string_view currency) const {
    // Compares with what the book was built for, not with what was read: a book for list 0 serves
    // requests for list 0, whatever the client's own list is. The currency must match to the
    // letter.
    return read_ && client == client_ && list == list_ && currency == currency_;
}

void PriceBook::read(const std::vector<std::string>& products) { fill(products, nullptr); }

void PriceBook::read(const datos::ReadAhead& products, const datos::ReadAhead& rates) {
    const std::vector<std::string> codes = products.keys();
    const int code = products.position(PRO.ID_PRODUCTO), taxed = products.position(PRO.PRECIO_GRAVADO),
              final_price = products.position(PRO.PRECIO_FINAL), exempt = products.position(PRO.PRECIO_EXENTO),
              currency = products.position(PRO.ID_MONEDA_P), vat = products.position(PRO.ID_IVA),
              rate = rates.position(PIVA.PORC1);
    // A negative position means the column is not among those read ahead. The codes are still
    // good, so the products are read by statement instead.
    if (!products.was_read() || !rates.was_read() || std::min({code, taxed, final_price, exempt, currency, vat, rate}) < 0)
        return fill(codes, nullptr);
    std::map<std::string, ProductPriceRow> known;
    // Stands in for the VAT rate of a product whose VAT code has no row. price_row takes
    // references, so it is declared outside the loop.
    const db::Cell none;
    products.each([&](const std::vector<db::Cell>& p) {
        const std::vector<db::Cell>* r = rates.row(rt::clip(p[static_cast<std::size_t>(vat)].text()));
        const auto at = [&](int i) -> const db::Cell& { return p[static_cast<std::size_t>(i)]; };
        known.emplace(upper_code(at(code).text()),
                      price_row(at(taxed), at(final_price), at(exempt), at(currency), r ? (*r)[static_cast<std::size_t>(rate)] : none));
    });
    fill(codes, &known);
}

// The products' rows from `known` when given (the products are all in it), else read.
void PriceBook::fill(const std::vector<std::string>& products, const std::map<std::string, ProductPriceRow>* known) {
    // Stays false until the end, so that a failure halfway leaves price() asking PRODUC_PRECIO.
    read_ = false;
    products_.clear();
    items_.clear();
    bonification_.reset();
    std::vector<std::string> codes;
    for (const std::string& p : products) codes.push_back(upper_code(p));
    std::sort(codes.begin(), codes.end());
    // unique drops only neighbours, hence the sort. A code given twice, or in two cases, takes one
    // place in the statements.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // A copy, because list_ has to stay as asked: serves() compares it and PRODUC_PRECIO is called
    // with it.
    std::int32_t list = list_;
    try {
        db::Connection& c = db::thread_connection();
        const bool bonified = with_bonification_.value_or(0) == 1 && client_ != 0;
        // With a list given and no bonification wanted, the client's row has nothing to add and is
        // not read.
        if (client_ != 0 && (list == 0 || bonified)) read_client(c, client_, list, bonified, bonification_);
        constexpr std::size_t kChunk = 100;
        // 250 codes make three rounds, of 100, 100 and 50.
        for (std::size_t from = 0; from < codes.size(); from += kChunk) {
            const std::size_t to = std::min(codes.size(), from + kChunk);
            std::string marks;
            db::Params params;
            for (std::size_t i = from; i < to; ++i) {
                marks += i == from ? "?" : ", ?";
                params.emplace_back(codes[i]);
            }
            // A code not found here is simply left out, and price() later asks PRODUC_PRECIO for
            // it.
            if (known) {
                for (std::size_t i = from; i < to; ++i)
                    if (const auto k = known->find(codes[i]); k != known->end()) products_.emplace(k->first, k->second);
            } else {
                auto pro = c.query("SELECT P.ID_PRODUCTO, " + std::string(kProductColumns) + " WHERE P.ID_PRODUCTO IN (" + marks + ")", params);
                while (pro->next()) products_.emplace(upper_code(pro->column(0).text()), product_row(pro->row(), 1));
            }
            // With no list at all the products' own prices are enough.
            if (list == 0) continue;
            // The values follow the question marks of the statement: the list, the codes, then the
            // two dates of kListInForce.
            db::Params item_params{std::int64_t{list}};
            item_params.insert(item_params.end(), params.begin(), params.end());
            item_params.emplace_back(db::DateParam{date_ + 1});
            item_params.emplace_back(db::DateParam{date_});
            auto items = c.query("SELECT I.ID_PRODUCTO, " + std::string(kListColumns) + " WHERE I.ID_LISTA_PRECIO = ? AND I.ID_PRODUCTO IN (" +
                                     marks + ")" + std::string(kListInForce),
                                 item_params);
            // The first row in force of a product, as PRODUC:PRECIO takes it.
            while (items->next()) items_.emplace(upper_code(items->column(0).text()), list_row(items->row(), 1));
        }
    } catch (const std::exception&) {
        // Rows of the rounds that did succeed go too, so no half-read book remains.
        products_.clear();
        items_.clear();
        return;   // each product is asked of PRODUC:PRECIO, which tells the failure
    }
    // The list really used, which price() passes on for the trace of a product without a price.
    effective_list_ = list;
    read_ = true;
}

}  // namespace products

std::uint8_t PRODUC_PRECIO(std::string_view product, std::int32_t client, std::int32_t list, std::int32_t reserved,
                           rt::Date date, std::string_view currency, rt::Decimal& bonification, rt::Decimal& price,
                           std::optional<std::uint8_t> with_bonification) {
    using namespace products;
    (void)reserved;
    const std::string code(rt::clip(product));
    try {
        db::Connection& c = db::thread_connection();
        const db::Row pro = c.first_row("SELECT " + std::string(kProductColumns) + " WHERE P.ID_PRODUCTO = ?", {code});
        // Checked before the client and the list, so an unknown product is answered as such
        // whatever else is missing.
        if (pro.empty()) return refuse(kNoProduct, code, {}, price);

        const bool bonified = with_bonification.value_or(0) == 1 && client != 0;
        std::optional<rt::Decimal> client_bonification;
        if (client != 0 && (list == 0 || bonified)) read_client(c, client, list, bonified, client_bonification);
        // Set before the price is known, so it may be replaced even when the answer turns out not
        // to be kPriced.
        if (client_bonification) bonification = *client_bonification;

        std::optional<ListPriceRow> item;
        // Tested after read_client, which may have put the client's own list in place of 0.
        if (list != 0) {
            const db::Row row = c.first_row("SELECT " + std::string(kListColumns) +
                                                " WHERE I.ID_LISTA_PRECIO = ? AND I.ID_PRODUCTO = ?" + std::string(kListInForce),
                                            {std::int64_t{list}, code, db::DateParam{date + 1}, db::DateParam{date}});
            // With the date D, a row that starts on D at 15:00 is in force, being before D + 1,
            // and so is one that ends on D at midnight.
            if (!row.empty()) item = list_row(row, 0);
        }
        std::string national;
        return price_from(code, product_row(pro, 0), item, list, currency,
                          [&](const std::string& currency) { return rate_of(c, currency, national); }, price);
    } catch (const std::exception& e) {
        // The error state is set for the caller; refuse() then zeroes the price and traces the
        // message.
        datos::set_db_error(e, "PRODUC:PRECIO");
        return refuse(kPriceFailed, code, e.what(), price);
    }
}

namespace products {

std::uint8_t PriceBook::price(std::string_view product, rt::Decimal& bonification, rt::Decimal& price) const {
    const std::string code(rt::clip(product));
    const auto pro = products_.find(upper_code(code));
    // Covers a book not read, a failed read and a product that was not among those read.
    if (!read_ || pro == products_.end())
        return PRODUC_PRECIO(product, client_, list_, 0, date_, currency_, bonification, price, with_bonification_);
    if (bonification_) bonification = *bonification_;
    const auto item = items_.find(pro->first);
    // The rates are still read by statement here, so a failure is possible even with the rows in
    // memory.
    try {
        db::Connection& c = db::thread_connection();
        std::string national;
        return price_from(code, pro->second, item == items_.end() ? std::nullopt : std::optional<ListPriceRow>(item->second),
                          effective_list_, currency_,
                          [&](const std::string& currency) {
                              auto known = rates_.find(currency);
                              // Each currency is asked once in the life of the book. A missing
                              // rate is remembered as well, since the nullopt is stored like a
                              // rate.
                              if (known == rates_.end()) known = rates_.emplace(currency, rate_of(c, currency, national)).first;
                              return known->second;
                          },
                          price);
    } catch (const std::exception& e) {
        datos::set_db_error(e, "PRODUC:PRECIO");
        return refuse(kPriceFailed, code, e.what(), price);
    }
}

}  // namespace products
