/*
 * Makes record fields and a few helper functions available to formulas by name. FORMULAS_BINDEAR
 * puts the names into the current thread's bindings and FORMULAS_DESBINDEAR takes them out, with a
 * per-thread counter so that nested pairs are harmless. Field names read the table buffers at
 * evaluation time, so the caller must have loaded the records a formula uses. The functions that
 * query the database go through first_value, which returns a single value and rolls back.
 */
#include "products/services/formulas.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/core.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/text.h"

namespace products {

std::span<const datos::TableDef* const> formula_tables() {
    static const std::array<const datos::TableDef*, 5> tables{&Cbtes, &Clientes, &Productos, &xParametros, &CBTES_LOTES};
    return tables;
}

namespace {

// Used both for listing the names and for binding them, so the two agree on which fields are left
// out.
bool has_value(const datos::Field& f) {
    return f.info().type != datos::FieldType::Group && f.info().type != datos::FieldType::Blob;
}

}  // namespace

// Gives names in the form a formula uses, such as PRO:ID_PRODUCTO. GLO:Usuario_Actual is bound as
// well but belongs to no table, so it does not appear here.
std::vector<std::string> formula_field_names(const datos::TableDef& table) {
    std::vector<std::string> names;
    for (const datos::Field* f : table.prototype().fields())
        if (has_value(*f)) names.push_back(table.prefix() + ":" + f->name());
    return names;
}

}  // namespace products

namespace {

using Args = std::span<const rt::Value>;

thread_local int depth = 0;
thread_local std::vector<std::string> bound;

// Must match the bind_function calls in FORMULAS_BINDEAR; a function missing here would stay bound
// after the last unbind.
const char* const kFunctions[] = {"Sql", "Cant_Personas", "Cant_PersonasRef", "Cant_Adherentes", "Si", "Edad"};

rt::Value value_of(const db::Cell& cell) {
    // A null becomes an empty string, so a formula never sees a separate null value.
    if (cell.is_null()) return rt::Value(std::string());
    if (std::holds_alternative<std::int64_t>(cell.raw())) return rt::Value(static_cast<long long>(cell.integer()));
    if (std::holds_alternative<double>(cell.raw())) {
        // Goes through the cell's text to get a decimal instead of a binary fraction; text that
        // does not parse is returned as it is.
        if (auto d = rt::Decimal::parse(cell.text())) return rt::Value(*d);
    }
    return rt::Value(cell.text());
}

// The evaluator names the function before the text.
bool arity(Args args, std::size_t least, std::size_t most, std::string& error) {
    if (args.size() >= least && args.size() <= most) return true;
    // Three arguments to Edad give "3 arguments, expects 1 to 2".
    error = std::to_string(args.size()) + " arguments, expects " + std::to_string(least) +
            (most == least ? "" : " to " + std::to_string(most));
    return false;
}

// The statement runs inside a savepoint that is always rolled back: a formula reads, it never
// writes, whether it is being checked or priced.
std::optional<rt::Value> first_value(const std::string& sql, const db::Params& params, std::string& error) {
    db::Connection& c = db::thread_connection();
    try {
        c.begin();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    std::optional<rt::Value> answer;
    try {
        const db::Row row = c.first_row(sql, params);
        // A query without rows answers with an empty string, not an error.
        answer = row.empty() ? rt::Value(std::string()) : value_of(row[0]);
    } catch (const std::exception& e) {
        error = e.what();
    }
    try {
        c.rollback();
    } catch (const std::exception& e) {
        // If the query had already failed, its message is kept; a failed rollback after a good
        // query discards the answer.
        if (answer) error = e.what();
        answer.reset();
    }
    return answer;
}

// Whether a row's dates put it among the living on `day`: added by then and not left by then.
constexpr const char* kLive = "(%A.FECHA_ALTA IS NULL OR %A.FECHA_ALTA < ?) AND (%A.FECHA_BAJA IS NULL OR %A.FECHA_BAJA >= ?)";

std::string live(std::string_view alias) {
    std::string s = kLive;
    // Ends only because the alias does not itself contain "%A".
    for (std::size_t at; (at = s.find("%A")) != std::string::npos;) s.replace(at, 2, alias);
    return s;
}

// Clients whose referent is the client in the buffer (not the client itself).
const std::string kReferenced = "SELECT R.ID_CLIENTE FROM Clientes R WHERE R.ID_CLIENTE_REF = ? AND R.ID_CLIENTE <> ? AND " + live("R");

std::optional<rt::Value> count_referenced(Args args, std::string& error) {
    if (!arity(args, 1, 1, error)) return std::nullopt;
    // The limit is midnight of the following day. For day 80000 it is 80001 at time 0, so a row
    // added at any hour of day 80000 counts, and one that left during that day no longer does.
    const db::Param next{db::DateTimeParam{static_cast<rt::Date>(args[0].integer() + 1), 0}};
    const std::int64_t client = CLI.ID_CLIENTE;
    return first_value("SELECT COUNT(*) FROM (" + kReferenced + ") Q", {client, client, next, next}, error);
}

std::optional<rt::Value> count_adherents(Args args, std::string& error) {
    if (!arity(args, 1, 1, error)) return std::nullopt;
    const db::Param next{db::DateTimeParam{static_cast<rt::Date>(args[0].integer() + 1), 0}};
    const std::int64_t client = CLI.ID_CLIENTE;
    // Counts adherents of the client and of the clients it refers. The seven parameters follow the
    // text: one client for the first test, four values for kReferenced, two dates for the
    // adherents.
    return first_value("SELECT COUNT(*) FROM CLIENTES_ADHERENTES A WHERE (A.ID_CLIENTE = ? OR A.ID_CLIENTE IN (" +
                           kReferenced + ")) AND " + live("A"),
                       {client, client, client, next, next, next, next}, error);
}

std::optional<rt::Value> count_people(Args args, std::string& error) {
    if (!arity(args, 1, 1, error)) return std::nullopt;
    const auto referenced = count_referenced(args, error);
    if (!referenced) return std::nullopt;
    const auto adherents = count_adherents(args, error);
    if (!adherents) return std::nullopt;
    // The client itself is not added: 2 referenced clients and 3 adherents give 5.
    return rt::Value(static_cast<long long>(referenced->integer() + adherents->integer()));
}

std::optional<rt::Value> sql(Args args, std::string& error) {
    if (!arity(args, 1, 1, error)) return std::nullopt;
    return first_value(args[0].text(), {}, error);
}

std::optional<rt::Value> choose(Args args, std::string& error) {
    if (!arity(args, 3, 3, error)) return std::nullopt;
    // Both alternatives arrive already evaluated, so an error in the one not chosen is not
    // avoided.
    return args[0].truth() ? args[1] : args[2];
}

// Whole years from the birth day to the base day (today when not given); 0 without a birth day.
std::optional<rt::Value> age(Args args, std::string& error) {
    if (!arity(args, 1, 2, error)) return std::nullopt;
    const auto birth = static_cast<rt::Date>(args[0].integer());
    const auto base = args.size() > 1 ? static_cast<rt::Date>(args[1].integer()) : rt::today();
    if (birth <= 0 || base < birth) return rt::Value(0);
    const rt::Ymd b = rt::ymd_of(birth), t = rt::ymd_of(base);
    int years = t.year - b.year;
    // Takes a year off before the birthday: born 20 May 2000, on 19 May 2024 the difference of 24
    // becomes 23.
    if (t.month < b.month || (t.month == b.month && t.day < b.day)) --years;
    return rt::Value(years);
}

void bind_name(rt::Bindings& names, std::string name, rt::Bindings::Getter getter) {
    names.bind(name, std::move(getter));
    // Comes after the bind because the move gives up the name.
    bound.push_back(std::move(name));
}

}  // namespace

void FORMULAS_BINDEAR() {
    // Only the outermost call binds; inner ones just raise the counter.
    if (depth++ > 0) return;
    rt::Bindings& names = rt::thread_bindings();
    for (const datos::TableDef* table : products::formula_tables()) {
        const datos::Record& proto = table->prototype();
        for (std::size_t i = 0; i < proto.fields().size(); ++i) {
            const datos::Field& f = *proto.fields()[i];
            if (!products::has_value(f)) continue;
            const int at = static_cast<int>(i);
            // Keeps the table and the field's position, not a value, so each evaluation reads the
            // record then in the buffer. The position counts skipped fields too, as the buffer has
            // them.
            bind_name(names, table->prefix() + ":" + f.name(), [table, at] { return table->buffer().field(at).get(); });
        }
    }
    bind_name(names, "GLO:Usuario_Actual", [] { return rt::Value(GLO.Usuario_Actual.get()); });
    names.bind_function("Sql", sql);
    names.bind_function("Cant_Personas", count_people);
    names.bind_function("Cant_PersonasRef", count_referenced);
    names.bind_function("Cant_Adherentes", count_adherents);
    names.bind_function("Si", choose);
    names.bind_function("Edad", age);
}

void FORMULAS_DESBINDEAR() {
    // With two binds open, the first unbind only lowers the counter to 1 and the second removes
    // the names. A call with nothing bound does nothing.
    if (depth == 0 || --depth > 0) return;
    rt::Bindings& names = rt::thread_bindings();
    for (const std::string& name : bound) names.unbind(name);
    for (const char* name : kFunctions) names.unbind(name);
    bound.clear();
}
