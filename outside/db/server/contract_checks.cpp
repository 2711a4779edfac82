// Stand-ins of the server's checks of a new or changed contract, each given one JSON text
// (Id_Cliente, Id_Producto, Fecha_Desde, Fecha_Hasta as yyyymmdd, Id_Contrato). The workstation
// computes them on either database, from the contract tables of the connection it is given, so
// they see the rows of the save that asks.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/db/server/routines.h"
#include "outside/runtime/date_time.h"

namespace {

using db::Cell;
using db::Row;
using db::server::ProcedureResult;

struct Request {
    std::int64_t client = 0, contract = 0;
    std::string product;
    rt::Date from = 0, to = 0;   // 0: open
};

// The texts of a JSON object's own keys, read without building the document (the stand-ins read
// one for every line of a contract): a key whose value is no text has none; a key written twice
// keeps its last value, as the parsed document would.
class ObjectTexts final : public nlohmann::json_sax<nlohmann::json> {
public:
    // False when the text is no JSON object.
    bool read(const std::string& text) {
        if (read_flat(text)) return true;
        texts_.clear();
        key_.clear();
        depth_ = 0;
        object_ = false;
        return nlohmann::json::sax_parse(text, this) && object_;
    }
    std::string text_of(const char* key) const {
        for (const auto& [k, v] : texts_)
            if (k == key) return v.value_or(std::string());
        return {};
    }

    bool null() override { return other(); }
    bool boolean(bool) override { return other(); }
    bool number_integer(number_integer_t) override { return other(); }
    bool number_unsigned(number_unsigned_t) override { return other(); }
    bool number_float(number_float_t, const string_t&) override { return other(); }
    bool binary(binary_t&) override { return other(); }
    bool string(string_t& value) override {
        if (depth_ == 1) set(value);
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth_ == 0) object_ = true;
        else other();
        ++depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        other();
        ++depth_;
        return true;
    }
    bool end_object() override { return --depth_, true; }
    bool end_array() override { return --depth_, true; }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // The usual argument, an object of plain texts and numbers, read without the parser: false,
    // for the parser to read, at anything else (an escape, a byte beyond ASCII, a nested value, a
    // fault), so that what is read here is what the parser would read.
    bool read_flat(std::string_view t) {
        std::size_t i = 0;
        const auto blanks = [&] {
            while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
        };
        const auto plain_text = [&](std::string& out) {
            if (i >= t.size() || t[i] != '"') return false;
            const std::size_t from = ++i;
            while (i < t.size() && t[i] != '"') {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                if (c < 0x20 || c > 0x7E || c == '\\') return false;
                ++i;
            }
            if (i >= t.size()) return false;
            out.assign(t.substr(from, i - from));
            ++i;
            return true;
        };
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
            return i > from;
        };
        const auto number = [&] {
            if (i < t.size() && t[i] == '-') ++i;
            if (i < t.size() && t[i] == '0') ++i;
            else if (i >= t.size() || t[i] < '1' || t[i] > '9' || !digits()) return false;
            if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
            if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
                ++i;
                if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
                if (!digits()) return false;
            }
            return true;
        };
        const auto word = [&](std::string_view w) {
            if (t.substr(i, w.size()) != w) return false;
            i += w.size();
            return true;
        };
        blanks();
        if (i >= t.size() || t[i++] != '{') return false;
        object_ = true;
        depth_ = 1;
        blanks();
        if (i < t.size() && t[i] == '}') {
            ++i;
        } else {
            for (;;) {
                if (!plain_text(key_)) return false;
                blanks();
                if (i >= t.size() || t[i++] != ':') return false;
                blanks();
                std::string value;
                const char first = i < t.size() ? t[i] : '\0';
                if (first == '"') {
                    if (!plain_text(value)) return false;
                    set(std::move(value));
                } else if (first == '-' || (first >= '0' && first <= '9') ? number()
                                                                          : word("true") || word("false") || word("null")) {
                    set(std::nullopt);
                } else {
                    return false;
                }
                blanks();
                if (i < t.size() && t[i] == ',') {
                    ++i;
                    blanks();
                    continue;
                }
                if (i >= t.size() || t[i++] != '}') return false;
                break;
            }
        }
        depth_ = 0;
        blanks();
        return i == t.size();
    }

    bool other() {
        if (depth_ == 1) set(std::nullopt);
        return true;
    }
    void set(std::optional<std::string> value) {
        for (auto& [k, v] : texts_)
            if (k == key_) return void(v = std::move(value));
        texts_.emplace_back(key_, std::move(value));
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> texts_;
    std::string key_;
    int depth_ = 0;
    bool object_ = false;
};

std::int64_t whole(const ObjectTexts& j, const char* key) {
    const std::string text = j.text_of(key);
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
        throw db::Error(std::string("\"") + key + "\" is not a number");
    return std::stoll(text);
}

rt::Date day(const ObjectTexts& j, const char* key) {
    const std::string text = j.text_of(key);
    if (text.empty() || text == "00000000") return 0;
    const std::optional<rt::Date> d = text.size() == 8 ? rt::date_from_iso(text) : std::nullopt;
    if (!d) throw db::Error(std::string("\"") + key + "\" is not a date yyyymmdd");
    return *d;
}

Request request(const std::vector<Cell>& args, const char* routine) {
    ObjectTexts j;
    if (!j.read(args.empty() ? std::string() : args[0].text()))
        throw db::Error(std::string(routine) + ": the argument is no JSON object");
    try {
        Request r;
        r.client = whole(j, "Id_Cliente");
        r.contract = whole(j, "Id_Contrato");
        r.product = j.text_of("Id_Producto");
        r.from = day(j, "Fecha_Desde");
        r.to = day(j, "Fecha_Hasta");
        return r;
    } catch (const db::Error& e) {
        throw db::Error(std::string(routine) + ": " + e.what());
    }
}

// The contracts a request looks at: the other active contracts of the client whose period meets
// the one asked (an open end meets every later day). A condition on `C` and its parameters.
struct Meeting {
    std::string sql;
    db::Params params;
};

Meeting meeting(const Request& r) {
    Meeting m{"C.Id_Cliente = ? AND C.Id_Contrato <> ? AND C.Activo = 1", {r.client, r.contract}};
    // Whole days: the stored halves carry midnight, the asked end takes its last moment.
    if (r.to != 0) {
        m.sql += " AND (C.Fecha_Desde IS NULL OR C.Fecha_Desde <= ?)";
        m.params.push_back(db::DateTimeParam{r.to, rt::time_of(23, 59, 59)});
    }
    if (r.from != 0) {
        m.sql += " AND (C.Fecha_Hasta IS NULL OR C.Fecha_Hasta >= ?)";
        m.params.push_back(db::DateParam{r.from});
    }
    return m;
}

bool same_meeting(const Request& a, const Request& b) {
    return a.client == b.client && a.contract == b.contract && a.from == b.from && a.to == b.to;
}

// One request alone, as the server's function asks: the lowest of those contracts with a line
// (`L`, its product `P`) that the condition chooses; its one ? is the product asked.
std::int64_t first_meeting(db::Connection& c, const Request& r, const std::string& line_condition) {
    const Meeting m = meeting(r);
    db::Params params{r.product};
    params.insert(params.end(), m.params.begin(), m.params.end());
    const Row row = c.first_row("SELECT MIN(C.Id_Contrato) FROM Contratos C WHERE EXISTS (SELECT 1 FROM Contratos_Prod L, "
                                "Productos P WHERE L.Id_Contrato = C.Id_Contrato AND P.Id_Producto = L.Id_Producto AND " +
                                    line_condition + ") AND " + m.sql,
                                params);
    return row.empty() || row[0].is_null() ? 0 : row[0].integer();
}

// Many requests: those that differ only in their product are answered by one statement over the
// lines of those contracts, a column a request, each the lowest contract among the lines its
// condition chooses, so each sees what it would alone.
constexpr std::size_t kRequestsAStatement = 50;

std::vector<std::int64_t> first_meetings(db::Connection& c, const std::vector<Request>& requests,
                                         const std::string& line_condition) {
    std::vector<std::int64_t> out(requests.size(), 0);
    std::vector<bool> answered(requests.size(), false);
    for (std::size_t first = 0; first < requests.size(); ++first) {
        if (answered[first]) continue;
        std::vector<std::size_t> group;
        for (std::size_t k = first; k < requests.size() && group.size() < kRequestsAStatement; ++k)
            if (!answered[k] && same_meeting(requests[first], requests[k])) group.push_back(k);
        std::string sql = "SELECT ";
        db::Params params;
        for (std::size_t k : group) {
            sql += (params.empty() ? "MIN(CASE WHEN " : ", MIN(CASE WHEN ") + line_condition + " THEN C.Id_Contrato END)";
            params.emplace_back(requests[k].product);
        }
        const Meeting m = meeting(requests[first]);
        params.insert(params.end(), m.params.begin(), m.params.end());
        const Row row = c.first_row(sql + " FROM Contratos C, Contratos_Prod L, Productos P WHERE L.Id_Contrato = "
                                          "C.Id_Contrato AND P.Id_Producto = L.Id_Producto AND " + m.sql,
                                    params);
        for (std::size_t i = 0; i < group.size(); ++i) {
            out[group[i]] = i < row.size() && !row[i].is_null() ? row[i].integer() : 0;
            answered[group[i]] = true;
        }
    }
    return out;
}

std::vector<Request> requests(const std::vector<std::vector<Cell>>& calls, const char* routine) {
    std::vector<Request> out;
    for (const std::vector<Cell>& args : calls) out.push_back(request(args, routine));
    return out;
}

constexpr const char* kSameProduct = "L.Id_Producto = ?";
// Each installation writes its own rule of "a similar contract"; this one finds a contract of
// the client in the period with a product of the same family, answered as text ("0": none).
constexpr const char* kSameFamily =
    "P.Id_Familia <> '' AND P.Id_Familia = (SELECT F.Id_Familia FROM Productos F WHERE F.Id_Producto = ?)";

// The real one answers the contract of the client that already holds the product in the period.
ProcedureResult periodo_validar(db::Connection& c, const std::vector<Cell>& args) {
    const Request r = request(args, "CFJ_Contratos_Periodo_Validar");
    return {Row{Cell(first_meeting(c, r, kSameProduct))}};
}

std::vector<ProcedureResult> periodo_validar_many(db::Connection& c, const std::vector<std::vector<Cell>>& calls) {
    std::vector<ProcedureResult> out;
    for (std::int64_t found : first_meetings(c, requests(calls, "CFJ_Contratos_Periodo_Validar"), kSameProduct))
        out.push_back({Row{Cell(found)}});
    return out;
}

ProcedureResult contratos_validar(db::Connection& c, const std::vector<Cell>& args) {
    const Request r = request(args, "CFJU_Contratos_Validar");
    return {Row{Cell(std::to_string(first_meeting(c, r, kSameFamily)))}};
}

std::vector<ProcedureResult> contratos_validar_many(db::Connection& c, const std::vector<std::vector<Cell>>& calls) {
    std::vector<ProcedureResult> out;
    for (std::int64_t found : first_meetings(c, requests(calls, "CFJU_Contratos_Validar"), kSameFamily))
        out.push_back({Row{Cell(std::to_string(found))}});
    return out;
}

[[maybe_unused]] const bool registered[] = {
    db::server::add_procedure({"CFJ_Contratos_Periodo_Validar", {"ID_CONTRATO"}, periodo_validar, periodo_validar_many}),
    db::server::add_procedure({"CFJU_Contratos_Validar", {"ID_CONTRATO"}, contratos_validar, contratos_validar_many}),
};

}  // namespace
