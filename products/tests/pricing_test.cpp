/*
 * Prices products for a client, list, day and currency, and checks the answer code together with
 * the amount. The same cases go through three routes that must agree: PRODUC_PRECIO, a PriceBook
 * that reads the products itself, and a PriceBook given products and VAT rates read ahead. A book
 * is built for one set of terms, then read, then asked for prices. Further tests count the
 * statements a book needs and check how the bonification and failed reads are reported.
 */
#include "products/services/pricing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

// The pricing day of every test; the list rows below start or end around it.
const rt::Date kDay = rt::date_of(2026, 6, 15);

db::Param at(int year, int month, int day) { return db::DateTimeParam{rt::date_of(year, month, day), 0}; }

class Pricing : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        scripted::quiet_parameters();
        ASSERT_EQ(core::set_parameter("Moneda_Nacional", "PES"), "");
        auto& c = db.connection();
        // The rates matter for products that have only a final price, from which VAT is taken out.
        c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('5', 'IVA 21', 21, 21)");
        c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES ('4', 'IVA 10,5', 10.5, 10.5)");
        c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
        // A quotation is the worth of one unit in national currency: 2 USD at 1000 make 2000 PES.
        c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('USD', 1000)");
        // A quotation of 0 cannot convert anything, so a price in EUR asked in PES must answer
        // kNoRate instead of an amount.
        c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('EUR', 0)");
        // product, VAT code, taxed, final, exempt, currency of its own price
        for (const auto& p : std::vector<std::vector<std::string>>{
                 {"CUOTA", "5", "50", "60.5", "0", "PES"},
                 {"SINPRECIO", "5", "0", "0", "0", "PES"},
                 {"FINAL21", "5", "0", "121", "0", "PES"},
                 {"FINAL105", "4", "0", "110.5", "0", "PES"},
                 {"EXENTO", "5", "0", "0", "30", "PES"},
                 {"DOLAR", "5", "2", "0", "0", "USD"},
             })
            c.execute("INSERT INTO Productos (ID_PRODUCTO, ID_IVA, PRECIO_GRAVADO, PRECIO_FINAL, PRECIO_EXENTO,"
                      " ID_MONEDA_P, ACTIVO) VALUES (?, ?, ?, ?, ?, ?, 1)",
                      {p[0], p[1], rt::Decimal::parse(p[2]).value(), rt::Decimal::parse(p[3]).value(),
                       rt::Decimal::parse(p[4]).value(), p[5]});
        // list, instalments
        for (const auto& l : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 3}, {4, 1}})
            c.execute("INSERT INTO PROD_LISTAS_PRECIOS (ID_LISTA_PRECIO, DESCRIPCION, ACTIVO, FLAG_PERMITIR_USU,"
                      " CANT_CUOTAS) VALUES (?, 'Lista', 1, 2, ?)",
                      {std::int64_t{l.first}, std::int64_t{l.second}});
        // Adds one row to a list; a Null date leaves that end of the period open.
        auto item = [&](int list, const char* product, const char* currency, const char* price, db::Param from,
                        db::Param to) {
            c.execute("INSERT INTO Prod_Listas_Precios_Items (ID_LISTA_PRECIO, ID_PRODUCTO, ID_MONEDA, PRECIO,"
                      " FECHA_DESDE, FECHA_HASTA) VALUES (?, ?, ?, ?, ?, ?)",
                      {std::int64_t{list}, std::string(product), std::string(currency),
                       rt::Decimal::parse(price).value(), from, to});
        };
        // Costs 80 here against a taxed price of 50 on the product, so the result shows which of
        // the two was used.
        item(1, "CUOTA", "PES", "80", at(2026, 1, 1), db::Null{});
        // List 2 has 0 instalments. They count as 1, so the price stays 90 and nothing is divided
        // by zero.
        item(2, "CUOTA", "PES", "90", db::Null{}, db::Null{});
        // List 3 has three instalments, and the price is that of one of them: 100 / 3 = 33.3333.
        item(3, "CUOTA", "PES", "100", db::Null{}, db::Null{});
        // The end date is the pricing day with time 0 and still counts as in force for that whole
        // day. In pesos the row gives 0.5 x 1000 = 500.
        item(4, "CUOTA", "USD", "0.5", db::Null{}, at(2026, 6, 15));   // in force to the day's end
        // This row and the next miss the day by one on either side, so both fall back to the
        // product's own final price of 121.
        item(1, "FINAL21", "PES", "70", at(2026, 6, 16), db::Null{});  // from tomorrow
        item(2, "FINAL21", "PES", "75", db::Null{}, at(2026, 6, 14));  // ended yesterday
        item(1, "EXENTO", "EUR", "3", db::Null{}, db::Null{});
        // A stored price of 0 is a real price and answers kPriced. The same product on list 2,
        // where it has no row, has only its own zeros and answers kNoPrice.
        item(1, "SINPRECIO", "PES", "0", db::Null{}, db::Null{});      // a free item of the list
        // Client 7 brings list 3 and a bonification of 100; client 8 has neither, which covers the
        // fallback for both values.
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_LISTA_PRECIO, BONIF) VALUES (7, 'Socio', 3, 100)");
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_LISTA_PRECIO, BONIF) VALUES (8, 'Otro', 0, 0)");
    }
};

// One expected result. The price is compared as text, so its scale counts too: four decimals when
// priced, and a plain 0 for any other answer.
struct Case {
    const char* what;
    const char* product;
    std::int32_t client;
    std::int32_t list;
    const char* currency;
    std::uint8_t answer;
    const char* price;
};

TEST_F(Pricing, ThePriceThatAppliesComesFromTheListRowInForceElseTheProductsOwn) {
    // Without a list row in force the product's own prices apply: the taxed price if there is one,
    // else the final price less VAT, as in 121 / 1.21 = 100 and 110.5 / 1.105 = 100, else the
    // exempt price. The currency code is accepted in lower case. A currency without a quotation
    // answers kNoRate even though the list row itself exists.
    const Case cases[] = {
        {"list row in force", "CUOTA", 0, 1, "PES", products::kPriced, "80.0000"},
        {"instalments 0 count as 1", "CUOTA", 0, 2, "PES", products::kPriced, "90.0000"},
        {"three instalments", "CUOTA", 0, 3, "PES", products::kPriced, "33.3333"},
        {"list 0: the client's list", "CUOTA", 7, 0, "PES", products::kPriced, "33.3333"},
        {"client without list: the product's own", "CUOTA", 8, 0, "PES", products::kPriced, "50.0000"},
        {"no row in the list", "CUOTA", 0, 9, "PES", products::kPriced, "50.0000"},
        {"row in force to the day's end, in dollars", "CUOTA", 0, 4, "PES", products::kPriced, "500.0000"},
        {"the same row asked in dollars", "CUOTA", 0, 4, "usd", products::kPriced, "0.5000"},
        {"row from tomorrow: final price less 21 %", "FINAL21", 0, 1, "PES", products::kPriced, "100.0000"},
        {"row ended yesterday", "FINAL21", 0, 2, "PES", products::kPriced, "100.0000"},
        {"final price less 10.5 %", "FINAL105", 0, 0, "PES", products::kPriced, "100.0000"},
        {"exempt price", "EXENTO", 0, 0, "", products::kPriced, "30.0000"},
        {"own price in dollars", "DOLAR", 0, 0, "PES", products::kPriced, "2000.0000"},
        {"a free item of the list", "SINPRECIO", 0, 1, "PES", products::kPriced, "0.0000"},
        {"no price at all", "SINPRECIO", 0, 2, "PES", products::kNoPrice, "0"},
        {"unknown product", "NOEXISTE", 0, 1, "PES", products::kNoProduct, "0"},
        {"currency with a rate of 0", "EXENTO", 0, 1, "PES", products::kNoRate, "0"},
        {"currency without a row", "CUOTA", 0, 1, "YEN", products::kNoRate, "0"},
    };
    // NOEXISTE is requested along with the rest, so the book must remember that it was looked for
    // and not found.
    const std::vector<std::string> all{"CUOTA", "SINPRECIO", "FINAL21", "FINAL105", "EXENTO", "DOLAR", "NOEXISTE"};
    // Filled once and shared by all the cases, since neither products nor VAT rates depend on the
    // client, list or currency. The filter leaves out NOEXISTE, which the book must still answer
    // as unknown.
    datos::ReadAhead products_ahead(Productos), rates_ahead(PRODUCTOS_TASAIVA);
    ASSERT_TRUE(products_ahead.read("ID_PRODUCTO IN ('CUOTA', 'SINPRECIO', 'FINAL21', 'FINAL105', 'EXENTO', 'DOLAR')"));
    ASSERT_TRUE(rates_ahead.read("1 = 1"));
    for (const Case& k : cases) {
        // Starting at 99 shows that a call without a price sets the amount to 0 and does not leave
        // the caller's value standing.
        rt::Decimal bonif, price = rt::Decimal(99);
        EXPECT_EQ(PRODUC_PRECIO(k.product, k.client, k.list, 0, kDay, k.currency, bonif, price), k.answer) << k.what;
        EXPECT_EQ(price.to_string(), k.price) << k.what;
        // Holds for client 7 as well, whose row carries 100, because these calls do not ask for
        // the bonification.
        EXPECT_TRUE(bonif.is_zero()) << k.what;
        // The same price from a book that read every product at once.
        products::PriceBook book(k.client, k.list, kDay, k.currency);
        // Reading comes before pricing: price is meant to answer from what this call collected.
        book.read(all);
        rt::Decimal book_price = rt::Decimal(99);
        EXPECT_EQ(book.price(k.product, bonif, book_price), k.answer) << "book: " << k.what;
        EXPECT_EQ(book_price.to_string(), k.price) << "book: " << k.what;
        // And from a book given the products and their VAT rates read ahead.
        products::PriceBook given(k.client, k.list, kDay, k.currency);
        given.read(products_ahead, rates_ahead);
        rt::Decimal given_price = rt::Decimal(99);
        EXPECT_EQ(given.price(k.product, bonif, given_price), k.answer) << "read ahead: " << k.what;
        EXPECT_EQ(given_price.to_string(), k.price) << "read ahead: " << k.what;
    }
}

TEST_F(Pricing, ABookReadsTheClientTheProductsAndTheirListRowsOnceForAll) {
    // List 0 stands for the client's own list, so the client row must be read before the list rows
    // can be. The last argument asks for the bonification.
    products::PriceBook book(7, 0, kDay, "PES", 1);
    // Statements are counted as a difference, because the log already holds those of SetUp.
    const std::size_t before = db::thread_statement_log().size();
    // The repeated code in lower case must neither add a statement nor disturb the result.
    book.read({"CUOTA", "FINAL21", "cuota"});
    EXPECT_EQ(db::thread_statement_log().size() - before, 3u) << "the client, the products, their rows of the client's list";
    rt::Decimal bonif, price;
    ASSERT_EQ(book.price("CUOTA", bonif, price), products::kPriced);
    EXPECT_EQ(price.to_string(), "33.3333") << "the client's list 3, of three instalments";
    EXPECT_EQ(bonif.to_string(), "100.00");
    // FINAL21 has no row in list 3, so its own final price less VAT applies: 121 / 1.21 = 100.
    ASSERT_EQ(book.price("FINAL21", bonif, price), products::kPriced);
    EXPECT_EQ(price.to_string(), "100.0000");
    EXPECT_EQ(db::thread_statement_log().size() - before, 3u) << "priced from what was read";
    // A book answers only for the client, list and currency it was built with; a caller holding
    // one has to ask before using it for other terms.
    EXPECT_TRUE(book.serves(7, 0, "PES"));
    EXPECT_FALSE(book.serves(8, 0, "PES"));

    // Given the products read ahead, the book reads only the client and the list rows; when the
    // VAT rates could not be read ahead it reads the products itself.
    datos::ReadAhead products_ahead(Productos), rates_ahead(PRODUCTOS_TASAIVA), failed(PRODUCTOS_TASAIVA);
    ASSERT_TRUE(products_ahead.read("ID_PRODUCTO IN ('CUOTA', 'FINAL21')"));
    ASSERT_TRUE(rates_ahead.read("1 = 1"));
    // The failed read is provoked by a column that does not exist, and the object is then passed
    // on in that state.
    EXPECT_FALSE(failed.read("NO_SUCH_COLUMN = 1"));
    for (const datos::ReadAhead* rates : {&rates_ahead, &failed}) {
        products::PriceBook given(7, 0, kDay, "PES", 1);
        const std::size_t start = db::thread_statement_log().size();
        given.read(products_ahead, *rates);
        // Two statements are the client and its list rows. With the failed rates the products are
        // read as well, making three, and the price still comes out the same.
        EXPECT_EQ(db::thread_statement_log().size() - start, rates == &failed ? 3u : 2u);
        ASSERT_EQ(given.price("FINAL21", bonif, price), products::kPriced);
        EXPECT_EQ(price.to_string(), "100.0000") << "its final price less its VAT rate";
    }
}

TEST_F(Pricing, ABookWhoseReadFailedPricesEachProductAsPriceDoesAndTellsTheFailure) {
    // Dropped before the book reads, so its statement for the list rows fails.
    db.connection().execute("DROP TABLE Prod_Listas_Precios_Items");
    products::PriceBook book(0, 1, kDay, "PES");
    book.read({"CUOTA"});
    // False even for the book's own terms: after a failed read it does not offer itself for
    // further use.
    EXPECT_FALSE(book.serves(0, 1, "PES"));
    rt::Decimal bonif, price = rt::Decimal(1);
    // The product exists and has its own price of 50, yet the answer is a failure, because a list
    // price that could not be read is not the same as no list price.
    EXPECT_EQ(book.price("CUOTA", bonif, price), products::kPriceFailed);
    EXPECT_TRUE(price.is_zero());
}

TEST_F(Pricing, TheClientsBonificationIsHandedBackOnlyWhenAskedAndNeverTakenOff) {
    rt::Decimal bonif = rt::Decimal(5), price;
    // The list passed in wins over the client's own: list 1 gives 80, where list 3 would give
    // 33.3333.
    ASSERT_EQ(PRODUC_PRECIO("CUOTA", 7, 1, 0, kDay, "PES", bonif, price), products::kPriced);
    EXPECT_EQ(bonif.to_string(), "5") << "without the byte the caller's value stays";
    ASSERT_EQ(PRODUC_PRECIO("CUOTA", 7, 1, 0, kDay, "PES", bonif, price, 1), products::kPriced);
    // Replaced by the value of the client's row, with two decimals, unlike the caller's plain 5.
    EXPECT_EQ(bonif.to_string(), "100.00");
    EXPECT_EQ(price.to_string(), "80.0000") << "a bonification of 100 is the caller's to apply";
    // Set again because the previous call overwrote it; otherwise the next check would see 100.
    bonif = rt::Decimal(5);
    ASSERT_EQ(PRODUC_PRECIO("CUOTA", 8, 1, 0, kDay, "PES", bonif, price, 1), products::kPriced);
    EXPECT_EQ(bonif.to_string(), "5") << "a client without bonification keeps the caller's";
}

TEST_F(Pricing, AFailingStatementIsToldNotPricedAtZero) {
    db.connection().execute("DROP TABLE Prod_Listas_Precios_Items");
    rt::Decimal bonif, price = rt::Decimal(1);
    // Asking for list 1 makes the call need the dropped table.
    EXPECT_EQ(PRODUC_PRECIO("CUOTA", 0, 1, 0, kDay, "PES", bonif, price), products::kPriceFailed);
    EXPECT_TRUE(price.is_zero());
    // The error state names the procedure that failed, so the message can be traced to its origin.
    EXPECT_NE(rt::error_state().file_text.find("PRODUC:PRECIO"), std::string::npos) << rt::error_state().file_text;
    EXPECT_EQ(products::price_answer_text(products::kPriceFailed), "No se pudo leer el precio del producto.");
}

}  // namespace
