// Additive chains are read as the server reads them: terms (primaries joined by *, / and %) joined
// by + and -, left to right. Each chain is rendered once, its terms recursively, so the pass costs
// the length of the statement.
#include "outside/db/translator_arithmetic.h"

#include <vector>

namespace db::sql {
namespace {

bool is_additive(const Token& tok) { return is_punct(tok, "+") || is_punct(tok, "-"); }
bool is_sign(const Token& tok) { return is_additive(tok) || is_punct(tok, "~"); }
bool is_operator(const Token& tok) {
    return is_sign(tok) || is_punct(tok, "*") || is_punct(tok, "/") || is_punct(tok, "%") || is_punct(tok, ".");
}
// Ends an operand, so a sign after it is a binary operator.
bool ends_operand(const Token& tok) {
    return tok.kind == Tok::Number || tok.kind == Tok::String || tok.kind == Tok::Marker ||
           tok.kind == Tok::Named || tok.kind == Tok::Bracketed || tok.kind == Tok::Quoted ||
           is_punct(tok, ")") || is_word(tok, "END") || (tok.kind == Tok::Word && !is_reserved(tok));
}

enum class Kind { Number, Date, Other };

class Rewriter {
public:
    Rewriter(const Tokens& t, std::string_view sql) : t_(t), p_(partners(t)), sql_(sql) {}

    std::string render(std::size_t b, std::size_t e, bool chain_at_b) {
        std::string out;
        for (std::size_t i = b; i < e;) {
            if ((i != b || chain_at_b) && chain_starts_at(i)) {
                if (std::size_t end = term_end(i); end != npos && end <= e) {
                    i = chain(i, e, out);
                    continue;
                }
            }
            if (is_word(t_[i], "CAST") && cast(i, out)) {
                i = p_[sig_after(t_, i)] + 1;
            } else if (is_punct(t_[i], "(")) {
                out += "(" + render(i + 1, p_[i], true) + ")";
                i = p_[i] + 1;
            } else {
                out += t_[i++].text;
            }
        }
        return out;
    }

private:
    bool chain_starts_at(std::size_t i) const {
        std::size_t before = sig_before(t_, i);
        if (before == npos) return true;
        if (is_operator(t_[before])) return false;
        return !(is_sign(t_[i]) && ends_operand(t_[before]));
    }

    // CASE … END, counting the CASEs inside; npos when it has no END.
    std::size_t case_end(std::size_t b) const {
        int depth = 0;
        for (std::size_t k = b; k < t_.size(); ++k) {
            if (is_punct(t_[k], "(")) k = p_[k];
            else if (is_punct(t_[k], ")")) return npos;
            else if (is_word(t_[k], "CASE")) ++depth;
            else if (is_word(t_[k], "END") && --depth == 0) return k + 1;
        }
        return npos;
    }

    // End of a primary at b (number, text, marker, name, call, group, CASE, signed), npos if none.
    std::size_t primary_end(std::size_t b) const {
        if (b >= t_.size()) return npos;
        const Token& k = t_[b];
        if (is_sign(k)) return primary_end(sig_after(t_, b));
        if (is_punct(k, "(")) return p_[b] + 1;
        if (k.kind == Tok::Number || k.kind == Tok::String || k.kind == Tok::Marker || k.kind == Tok::Named)
            return b + 1;
        if (is_word(k, "CASE")) return case_end(b);
        if (!is_name(k) || is_reserved(k)) return npos;
        QualifiedName q = qualified_name(t_, b);
        std::size_t call = sig_after(t_, q.last);
        return call < t_.size() && is_punct(t_[call], "(") ? p_[call] + 1 : q.end;
    }

    std::size_t term_end(std::size_t b) const {
        std::size_t end = primary_end(b);
        while (end != npos) {
            std::size_t op = sig_after(t_, end - 1);
            if (op >= t_.size() || !(is_punct(t_[op], "*") || is_punct(t_[op], "/") || is_punct(t_[op], "%"))) break;
            end = primary_end(sig_after(t_, op));
        }
        return end;
    }

    // GETDATE() alone; a term that is a number whatever the types (a numeral, a product, a
    // function that counts); or anything else, which may be a text or a date.
    Kind kind_of(Span s) const {
        s = trimmed(t_, s);
        std::size_t open = sig_after(t_, s.begin);
        if (is_word(t_[s.begin], "GETDATE") && open < s.end && is_punct(t_[open], "(") &&
            sig_after(t_, open) == p_[open] && p_[open] + 1 == s.end)
            return Kind::Date;
        std::size_t k = s.begin;
        while (k < s.end && (is_sign(t_[k]) || is_trivia(t_[k]))) ++k;
        if (k + 1 == s.end && t_[k].kind == Tok::Number) return Kind::Number;
        for (std::size_t j = k; j < s.end; ++j) {
            if (is_punct(t_[j], "(")) j = p_[j];
            else if (is_punct(t_[j], "*") || is_punct(t_[j], "/") || is_punct(t_[j], "%")) return Kind::Number;
        }
        static constexpr std::string_view kCounting[] = {"length", "COUNT", "SUM", "AVG", "ABS", "ROUND",
                                                         "DATEDIFF", "DATEPART", "YEAR", "MONTH", "DAY"};
        open = sig_after(t_, k);
        if (k < s.end && t_[k].kind == Tok::Word && open < s.end && is_punct(t_[open], "(") && p_[open] + 1 == s.end)
            for (auto name : kCounting)
                if (is_word(t_[k], name)) return Kind::Number;
        return Kind::Other;
    }

    // The term as a day count: one token or group as it is, anything else in parentheses, so
    // "- -5" never becomes the comment "--5".
    std::string days(Span s, const std::string& text, bool negative) const {
        s = trimmed(t_, s);
        const bool single = (s.end - s.begin == 1 && t_[s.begin].kind != Tok::Punct) ||
                            (is_punct(t_[s.begin], "(") && p_[s.begin] + 1 == s.end);
        std::string out = single ? text : "(" + text + ")";
        return negative ? "-" + out : out;
    }

    // Renders the chain that starts at b into out; answers its end.
    std::size_t chain(std::size_t b, std::size_t limit, std::string& out) {
        std::size_t e = term_end(b);
        Kind acc_kind = kind_of({b, e});
        std::string acc = render(b, e, false);
        for (;;) {
            std::size_t op = sig_after(t_, e - 1);
            if (op >= limit || !is_additive(t_[op])) break;
            std::size_t nb = sig_after(t_, op);
            std::size_t ne = nb < limit ? term_end(nb) : npos;
            if (ne == npos || ne > limit) break;
            const bool minus = is_punct(t_[op], "-");
            Kind k = kind_of({nb, ne});
            std::string term = render(nb, ne, false);
            if (k == Kind::Date && acc_kind == Kind::Date)
                refuse("a sum or difference of two dates is not supported (use DATEDIFF or DATEADD)", sql_);
            if (k == Kind::Date && minus) refuse("a number minus a date is not supported", sql_);
            if (k == Kind::Date) {
                acc = "datetime_add(" + term + ", " + acc + ")";
                acc_kind = Kind::Date;
            } else if (acc_kind == Kind::Date && (!minus || k == Kind::Number)) {
                acc = "datetime_add(" + acc + ", " + days({nb, ne}, term, minus) + ")";
            } else if (acc_kind == Kind::Number && k == Kind::Number) {
                acc += join(t_, e, nb) + term;   // numbers: SQLite means the same
            } else {
                acc = std::string(minus ? "minus(" : "plus(") + acc + ", " + term + ")";
                acc_kind = Kind::Other;
            }
            e = ne;
        }
        out += acc;
        return e;
    }

    // CAST(x AS DATETIME) and its kin into the registered conversions; false for other types.
    bool cast(std::size_t i, std::string& out) {
        std::size_t open = sig_after(t_, i);
        if (open >= t_.size() || !is_punct(t_[open], "(")) return false;
        std::size_t as = npos;
        for (std::size_t k = open + 1; k < p_[open]; ++k) {
            if (is_punct(t_[k], "(")) k = p_[k];
            else if (is_word(t_[k], "AS")) as = k;
        }
        if (as == npos) return false;
        std::size_t type = sig_after(t_, as);
        if (type >= p_[open] || sig_after(t_, type) != p_[open]) return false;
        const char* function = nullptr;
        for (const char* name : {"DATETIME", "SMALLDATETIME", "DATETIME2"})
            if (is_word(t_[type], name)) function = "cast_datetime";
        if (is_word(t_[type], "DATE")) function = "cast_date";
        if (!function) return false;
        Span value = trimmed(t_, {open + 1, as});
        out += std::string(function) + "(" + render(value.begin, value.end, true) + ")";
        return true;
    }

    const Tokens& t_;
    const std::vector<std::size_t> p_;
    std::string_view sql_;
};

}  // namespace

Tokens rewrite_arithmetic(const Tokens& t, std::string_view sql) {
    Rewriter r(t, sql);
    return tokenize(r.render(0, t.size(), true));
}

}  // namespace db::sql
