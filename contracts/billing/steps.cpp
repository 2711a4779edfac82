/*
 * Supplies the billing routines with database reads, per-run caching, parameters and item
 * assembly. Reads go through db::thread_connection(), catch exceptions and leave the reason in the
 * shared rt error state, from which table_error() builds the end of a message; it must therefore
 * be called before another read replaces that state. Products, VAT rates, type products and
 * contract lines are kept in run.reads, so later reads in the run see the first answer. An item is
 * built in run.item: common_item_fields() ties it to the transaction, then append_item() numbers
 * and queues it.
 */
#include "contracts/billing/steps.h"

#include <algorithm>
#include <exception>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace contracts::billing::detail {

void trace(std::string_view routine, std::string_view text) {
    Dbg_Traza("APP: MOLTRA.APP. Proc: Contrato:Facturar. Embed: " + std::string(routine) + ". " + std::string(text));
}

void status(Run& run, std::string_view text) {
    if (run.progress) run.progress(text);
}

std::string table_error() {
    const rt::ErrorState& e = rt::error_state();
    return " - " + std::string(rt::clip(e.file_text)) + " - " + std::string(rt::clip(e.text));
}

std::string num(long long value) { return std::to_string(value); }

std::string num(const rt::Decimal& value) { return value.to_string(); }

namespace {

// The native code is there only for a db::Error; another exception leaves it blank. The text is
// then set to the runtime's wording for a file system error, which table_error() puts last.
void set_failure(const std::exception& e, const datos::TableDef* table) {
    const auto* dbe = dynamic_cast<const db::Error*>(&e);
    rt::set_error(rt::kFileSystemError, dbe ? dbe->native_code() : std::string(), e.what(),
                  table ? table->name() : std::string());
    rt::error_state().text = rt::error_text_of(rt::kFileSystemError);
}

// Pairs columns with stored fields by position, so select_list() must name them in the order of
// stored_fields(). With fewer columns than fields, the fields left over keep what they held.
void load(const datos::TableDef& table, datos::Record& into, db::Cursor& cur) {
    const auto& stored = table.stored_fields();
    const std::size_t n = std::min(stored.size(), static_cast<std::size_t>(cur.column_count()));
    for (std::size_t i = 0; i < n; ++i) into.field(stored[i]).load(cur.column(static_cast<int>(i)));
}

// where and order go into the text as they are, so they should hold only SQL written in code;
// values travel as ? parameters.
std::string statement(const datos::TableDef& table, std::string_view where, std::string_view order) {
    std::string sql = "SELECT " + datos::select_list(table) + " FROM " + table.sql_name() +
                      " WHERE " + std::string(where);
    if (!order.empty()) sql += " ORDER BY " + std::string(order);
    return sql;
}

}  // namespace

bool select_each(const datos::TableDef& table, std::string_view where, const db::Params& params, std::string_view order,
                 const std::function<datos::Record&()>& row) {
    try {
        // row() is called once for each row fetched. When a later fetch fails, records already
        // handed out stay filled, so a caller must drop them on false, as select() does.
        auto cur = db::thread_connection().query(statement(table, where, order), params);
        while (cur->next()) load(table, row(), *cur);
    } catch (const std::exception& e) {
        set_failure(e, &table);
        return false;
    }
    return true;
}

bool select_one(const datos::TableDef& table, datos::Record& into, std::string_view where, const db::Params& params) {
    try {
        auto cur = db::thread_connection().query(statement(table, where, {}), params);
        // Without an ORDER BY the first row is arbitrary, so the condition should pick out one
        // row. into is cleared only once a row is there: not found leaves it as it was.
        if (!cur->next()) {
            rt::set_error(rt::kRecordNotFound, {}, {}, table.name());
            return false;
        }
        into.clear();
        load(table, into, *cur);
    } catch (const std::exception& e) {
        set_failure(e, &table);
        return false;
    }
    return true;
}

bool read_value(std::optional<db::Cell>& value, std::string_view sql, const db::Params& params) {
    // Cleared first, so that a failure or an empty answer does not leave the caller's earlier
    // value standing.
    value.reset();
    try {
        auto cur = db::thread_connection().query(sql, params);
        if (cur->next()) value = cur->column(0);
        return true;
    } catch (const std::exception& e) {
        set_failure(e, nullptr);
        return false;
    }
}

std::optional<db::Cell> value_of(std::string_view sql, const db::Params& params) {
    std::optional<db::Cell> value;
    read_value(value, sql, params);
    return value;
}

std::string text_parameter(std::string_view name) { return std::string(rt::clip(XPARAM.Get(name).text())); }

rt::Decimal number_parameter(std::string_view name) {
    const rt::Value v = XPARAM.Get(name);
    return rt::Decimal::parse(rt::clip(v.text())).value_or(rt::Decimal());
}

long long whole_parameter(std::string_view name) { return number_parameter(name).to_integer(); }

rt::Date first_of_month(rt::Date day) {
    const rt::Ymd d = rt::ymd_of(day);
    return rt::date_of(d.year, d.month, 1);
}

rt::Date last_of_month(rt::Date day) {
    const rt::Ymd d = rt::ymd_of(day);
    return rt::date_of(d.year, d.month, rt::days_in_month(d.year, d.month));
}

// The trimmed code is both the bound value and the cache key. product_key() trims alike, which is
// how a row read ahead is found here without a statement.
bool read_product(Run& run, std::string_view code, std::string_view failure) {
    const std::string key(rt::clip(code));
    if (select_once(run, Productos, run.product, "ID_PRODUCTO = ?", {key}, key)) return true;
    run.fail(std::string(failure) + std::string(rt::clip(code)) + table_error());
    return false;
}

// Takes the rate id from run.product, so read_product() must have succeeded first.
bool read_rate(Run& run, std::string_view failure) {
    const std::string key(rt::clip(std::string_view(run.product.ID_IVA)));
    if (select_once(run, PRODUCTOS_TASAIVA, run.rate, "ID_IVA = ?", {key}, key)) return true;
    // substr(3) drops the leading " - ": " - A - B" joins the message as "A - B".
    run.fail(std::string(failure) + table_error().substr(3));
    return false;
}

// An empty result is kept too and comes back as an empty vector, while a failed read is not kept
// and is tried again on the next call. The pointer leads into run.reads and must not outlive the
// run.
const std::vector<std::unique_ptr<CONTRATOS_TIPOS_PROD_Record>>* type_products_of(Run& run, std::int32_t type) {
    auto kept = run.reads.type_products.find(type);
    if (kept == run.reads.type_products.end()) {
        auto rows = select<CONTRATOS_TIPOS_PROD_Record>(CONTRATOS_TIPOS_PROD, "ID_TIPO_CON = ?", {std::int64_t{type}},
                                                        "ID_PRODUCTO");
        if (!rows) return nullptr;
        kept = run.reads.type_products.emplace(type, std::move(*rows)).first;
    }
    return &kept->second;
}

const std::vector<std::unique_ptr<Contratos_Prod_Record>>* lines_of(Run& run, std::int32_t contract) {
    auto kept = run.reads.lines.find(contract);
    if (kept == run.reads.lines.end()) {
        auto rows = select<Contratos_Prod_Record>(Contratos_Prod, "ID_CONTRATO = ? AND FLAG_FACTURABLE <> 0",
                                                  {std::int64_t{contract}}, "ITEM");
        if (!rows) return nullptr;
        kept = run.reads.lines.emplace(contract, std::move(*rows)).first;
    }
    return &kept->second;
}

namespace {

constexpr std::size_t kAheadAtOnce = 100;   // keys in one IN list

// The rows of the keys (by `column`) that the run has not read, in statements of kAheadAtOnce;
// each kept under its own key as select_once keeps it. A failed read leaves the error state as
// it was: the row's own read comes later and tells.
template <typename R>
void read_ahead(Run& run, const datos::TableDef& table, std::string_view column, const std::vector<std::string>& keys,
                std::string (*key_of)(const R&)) {
    // Drops empty keys, keys already kept and repeats, so each remaining key is asked for once.
    std::vector<std::string> wanted;
    for (const std::string& k : keys)
        if (!k.empty() && !row_read(run, table, k) && std::find(wanted.begin(), wanted.end(), k) == wanted.end())
            wanted.push_back(k);
    if (wanted.size() < 2) return;   // a single row costs its own read no more
    // 250 keys go out as statements of 100, 100 and 50.
    for (std::size_t from = 0; from < wanted.size(); from += kAheadAtOnce) {
        db::Params params;
        std::string marks;
        for (std::size_t i = from; i < std::min(wanted.size(), from + kAheadAtOnce); ++i) {
            params.emplace_back(wanted[i]);
            marks += marks.empty() ? "?" : ", ?";
        }
        const rt::ErrorState before = rt::error_state();
        const auto rows = select<R>(table, std::string(column) + " IN (" + marks + ")", params);
        if (!rows) {
            rt::error_state() = before;
            return;
        }
        // IN returns rows in any order and none for unknown keys, so the key comes from the row,
        // not from its place in wanted.
        for (const auto& row : *rows) {
            auto kept = std::make_unique<R>(table.prefix());
            kept->copy_from(*row);
            run.reads.rows.emplace(table.name() + "|" + key_of(*row), std::move(kept));
        }
    }
}

std::string product_key(const Productos_Record& r) { return std::string(rt::clip(std::string_view(r.ID_PRODUCTO))); }
std::string rate_key(const PRODUCTOS_TASAIVA_Record& r) { return std::string(rt::clip(std::string_view(r.ID_IVA))); }

}  // namespace

void read_products_ahead(Run& run) {
    std::vector<std::string> codes;
    const rt::ErrorState before = rt::error_state();
    if (const auto* rows = type_products_of(run, run.contract.ID_TIPO_CON))
        for (const auto& r : *rows) codes.push_back(std::string(rt::clip(std::string_view(r->ID_PRODUCTO))));
    if (const auto* rows = lines_of(run, run.contract.ID_CONTRATO))
        for (const auto& r : *rows) codes.push_back(std::string(rt::clip(std::string_view(r->ID_PRODUCTO))));
    rt::error_state() = before;   // each read again where it is needed, and told there
    if (!run.Porc_Bonif.is_zero() || !run.Imp_Bonif.is_zero()) codes.push_back(text_parameter("Lote_Bonif_Prod"));
    read_ahead<Productos_Record>(run, Productos, "ID_PRODUCTO", codes, product_key);
    // Rates come second because their ids stand in the product rows just kept; a code with no row
    // kept adds none.
    std::vector<std::string> rates;
    for (const std::string& code : codes)
        if (const datos::Record* read = row_read(run, Productos, code))
            rates.push_back(std::string(rt::clip(std::string_view(static_cast<const Productos_Record&>(*read).ID_IVA))));
    read_ahead<PRODUCTOS_TASAIVA_Record>(run, PRODUCTOS_TASAIVA, "ID_IVA", rates, rate_key);
}

// Needs run.trans to carry its ID_TRANS already, as append_item() searches the queue by it. A
// FechaItems of 2026-11-20 is stored as 2026-11-01.
void common_item_fields(Run& run) {
    run.item.ID_TRANS = static_cast<std::int32_t>(run.trans.ID_TRANS);
    run.item.LOTE = run.LOC.Lote;
    run.item.FLAG_QA = "A";
    run.item.FECHA_QA_D = first_of_month(run.LOC.FechaItems);
    run.item.FECHA_QA_T = 1;
    run.item.ID_CLIENTE = static_cast<std::int32_t>(run.contract.ID_CLIENTE);
}

void append_item(Run& run) {
    // A number the voucher holds already (a month split, an offset item past a long voucher) takes
    // the next one after the voucher's highest.
    const std::int32_t local = run.item.ID_TRANS;
    std::int16_t highest = 0;
    bool taken = false;
    for (const Cbtes_Items_Record* row : run.Q_Cbtes_Items.of(local)) {
        taken = taken || row->ITEM == run.item.ITEM;
        highest = std::max<std::int16_t>(highest, row->ITEM);
    }
    // With 1, 2 and 5 in the voucher, an incoming 2 becomes 6, while an incoming 4 is free and
    // stays 4. Only items of the same ID_TRANS count.
    if (taken) run.item.ITEM = static_cast<std::int16_t>(highest + 1);
    run.Q_Cbtes_Items.append(run.item);
}

bool per_item(const Run& run) { return run.type.FLAG_CBTE_X_PROD != 0; }

// A user set in the options wins, as in a run started through the server procedure; otherwise
// Security_.CurrentUser(1) is booked.
std::int32_t booked_user(const Run& run) { return run.LOC.Id_Usuario.value_or(Security_.CurrentUser(1)); }
std::int16_t current_user(const Run& run) { return static_cast<std::int16_t>(booked_user(run)); }

}  // namespace contracts::billing::detail
