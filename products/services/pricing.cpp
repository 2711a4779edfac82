#include "products/services/pricing.h"

#include <exception>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/service_errors.h"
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

constexpr int kPriceScale = 4;
constexpr int kReadScale = 5;   // prices are kept with 5 places

struct Source {
    rt::Decimal price;
    std::string currency;
};

std::string upper_code(std::string_view code) { return rt::upper(std::string(rt::clip(code))); }

// The rate of a currency against the national one; nullopt when it has none.
std::optional<rt::Decimal> rate_of(db::Connection& c, const std::string& currency, std::string& national) {
    if (currency.empty()) return rt::Decimal(1);
    const db::Row row = c.first_row("SELECT COTIZACION FROM VALORES_MONEDAS WHERE ID_MONEDA = ?", {currency});
    if (!row.empty() && !row[0].is_null()) {
        const rt::Decimal rate = row[0].decimal(kPriceScale);
        if (!rate.is_zero() && !rate.negative()) return rate;
        return std::nullopt;
    }
    if (national.empty()) national = upper_code(XPARAM.Get("Moneda_Nacional").text());
    if (currency == national) return rt::Decimal(1);
    return std::nullopt;
}

std::uint8_t refuse(std::uint8_t answer, std::string_view product, std::string_view detail, rt::Decimal& price) {
    price = rt::Decimal();
    Dbg_Traza("PRODUC:PRECIO: " + price_answer_text(answer) + " Producto: " + std::string(product) +
              (detail.empty() ? std::string() : ", " + std::string(detail)));
    return answer;
}

}  // namespace

}  // namespace products

std::uint8_t PRODUC_PRECIO(std::string_view product, std::int32_t client, std::int32_t list, std::int32_t reserved,
                           rt::Date date, std::string_view currency, rt::Decimal& bonification, rt::Decimal& price,
                           std::optional<std::uint8_t> with_bonification) {
    using namespace products;
    (void)reserved;
    const std::string code(rt::clip(product));
    try {
        db::Connection& c = db::thread_connection();
        const db::Row pro = c.first_row(
            "SELECT P.PRECIO_GRAVADO, P.PRECIO_FINAL, P.PRECIO_EXENTO, P.ID_MONEDA_P, T.PORC1 FROM Productos P"
            " LEFT JOIN PRODUCTOS_TASAIVA T ON T.ID_IVA = P.ID_IVA WHERE P.ID_PRODUCTO = ?",
            {code});
        if (pro.empty()) return refuse(kNoProduct, code, {}, price);

        const bool bonified = with_bonification.value_or(0) == 1 && client != 0;
        if (client != 0 && (list == 0 || bonified)) {
            const db::Row cli = c.first_row("SELECT ID_LISTA_PRECIO, BONIF FROM Clientes WHERE ID_CLIENTE = ?",
                                            {std::int64_t{client}});
            if (!cli.empty()) {
                if (list == 0) list = static_cast<std::int32_t>(cli[0].integer());
                if (bonified && !cli[1].decimal(2).is_zero()) bonification = cli[1].decimal(2);
            }
        }

        std::optional<Source> source;
        if (list != 0) {
            // Dates as the next midnight: the stored ones carry a time of day.
            const db::Row item = c.first_row(
                "SELECT I.PRECIO, I.ID_MONEDA, L.CANT_CUOTAS FROM Prod_Listas_Precios_Items I"
                " LEFT JOIN PROD_LISTAS_PRECIOS L ON L.ID_LISTA_PRECIO = I.ID_LISTA_PRECIO"
                " WHERE I.ID_LISTA_PRECIO = ? AND I.ID_PRODUCTO = ?"
                " AND (I.FECHA_DESDE IS NULL OR I.FECHA_DESDE < ?) AND (I.FECHA_HASTA IS NULL OR I.FECHA_HASTA >= ?)",
                {std::int64_t{list}, code, db::DateParam{date + 1}, db::DateParam{date}});
            if (!item.empty()) {
                const std::int64_t instalments = item[2].integer();
                rt::Decimal p = item[0].decimal(kReadScale);
                if (instalments > 1) p = p / rt::Decimal(instalments);
                source = Source{p, upper_code(item[1].text())};
            }
        }
        if (!source) {
            const rt::Decimal taxed = pro[0].decimal(kReadScale), final_price = pro[1].decimal(kReadScale),
                              exempt = pro[2].decimal(kReadScale);
            const rt::Decimal vat = pro[4].decimal(kPriceScale);
            if (!taxed.is_zero()) source = Source{taxed, {}};
            else if (!final_price.is_zero()) source = Source{final_price / (rt::Decimal(1) + vat / rt::Decimal(100)), {}};
            else if (!exempt.is_zero()) source = Source{exempt, {}};
            if (!source) return refuse(kNoPrice, code, "Lista: " + std::to_string(list), price);
            source->currency = upper_code(pro[3].text());
        }

        const std::string wanted = upper_code(currency);
        rt::Decimal value = source->price;
        if (source->currency != wanted) {
            std::string national;
            const auto from = rate_of(c, source->currency, national);
            const auto to = rate_of(c, wanted, national);
            if (!from || !to)
                return refuse(kNoRate, code, "Moneda: " + (!from ? source->currency : wanted), price);
            value = value * *from / *to;
        }
        price = value.rounded(kPriceScale);
        return kPriced;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "PRODUC:PRECIO");
        return refuse(kPriceFailed, code, e.what(), price);
    }
}
