/*
 * Reads a MERGE from left to right, one clause after another, and writes it again as a single
 * INSERT … SELECT … ON CONFLICT text, which is then tokenized anew. The parser keeps spans into
 * the original list for target, source, update list, insert columns and values, and builds the
 * output once they are all known. Anything outside the accepted shape throws through Merge::fail,
 * so no partly translated statement is returned.
 */
#include "outside/db/translator_merge.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace db::sql {
namespace {

// Bundles what the parsing steps share: the tokens, their parenthesis partners and the statement
// text for errors. It holds t by reference, so the list must outlive it.
struct Merge {
    const Tokens& t;
    const std::vector<std::size_t> p;
    std::string_view sql;

    [[noreturn]] void fail(const std::string& why) const { refuse("MERGE: " + why, sql); }

    std::size_t next(std::size_t i) const { return sig_after(t, i); }
    // Tests the bound itself, so it can be asked about a position past the last token.
    bool word_at(std::size_t i, std::string_view w) const { return i < t.size() && is_word(t[i], w); }
    // Returns the significant token after the word, which lets the caller chain expectations.
    std::size_t expect(std::size_t i, std::string_view w) const {
        if (!word_at(i, w)) fail("expected " + std::string(w));
        return next(i);
    }
    // An optional "[AS] alias" at i: the alias's token, or npos; i moves past it.
    std::size_t alias(std::size_t& i) const {
        if (word_at(i, "AS")) i = next(i);
        // A reserved word is not taken for an alias, so in USING u ON … the ON gives npos and
        // stays where it is.
        if (i >= t.size() || !is_name(t[i]) || is_reserved(t[i])) return npos;
        const std::size_t a = i;
        i = next(i);
        return a;
    }
};

// "q.col" at s (a span of one qualified name): the column when q names one of `names`.
std::optional<std::string> column_of(const Tokens& t, Span s, std::initializer_list<std::string> names) {
    // Accepts exactly name, dot, name, with blanks or comments allowed between. A longer name such
    // as dbo.t.k, or any expression, gives nothing because the column must be the last token of
    // the span.
    s = trimmed(t, s);
    if (s.empty() || !is_name(t[s.begin])) return std::nullopt;
    const std::size_t dot = sig_after(t, s.begin);
    if (dot >= s.end || !is_punct(t[dot], ".")) return std::nullopt;
    const std::size_t col = sig_after(t, dot);
    if (col + 1 != s.end || !is_name(t[col])) return std::nullopt;
    for (const std::string& n : names)
        if (!n.empty() && iequals(name_of(t[s.begin]), n)) return name_of(t[col]);
    return std::nullopt;
}

}  // namespace

Tokens merge_to_upsert(const Tokens& t, std::size_t keyword, std::string_view sql) {
    const Merge m{t, partners(t), sql};
    const std::size_t end = statement_end(t);
    std::size_t i = m.next(keyword);
    if (m.word_at(i, "INTO")) i = m.next(i);
    if (i >= end || !is_name(t[i])) m.fail("no target table");
    const QualifiedName target = qualified_name(t, i);
    const std::string table = join(t, i, target.end);
    i = m.next(target.last);
    // USING is not in is_reserved, so without this test it would be read as the target's alias.
    const std::size_t target_alias = m.word_at(i, "USING") ? npos : m.alias(i);
    i = m.expect(i, "USING");
    Span source{i, i};
    if (i < end && is_punct(t[i], "(")) {
        source.end = m.p[i] + 1;
        i = m.next(m.p[i]);
    } else if (i < end && is_name(t[i])) {
        source.end = qualified_name(t, i).end;
        i = m.next(qualified_name(t, i).last);
    } else {
        m.fail("USING needs a table or a sub-query");
    }
    const std::size_t source_alias = m.word_at(i, "ON") ? npos : m.alias(i);
    i = m.expect(i, "ON");

    const std::string target_name = name_of(t[target.last]);
    const std::string target_as = target_alias == npos ? std::string() : name_of(t[target_alias]);
    const std::string source_as = source_alias == npos ? std::string() : name_of(t[source_alias]);
    // Source columns are recognised by this alias, in ON as well as in the UPDATE list, and the
    // output names the source with it.
    if (source_as.empty()) m.fail("the source needs an alias");

    // The key: ON a.k = s.x AND …, both sides named.
    const std::size_t first_when = find_top_level(t, m.p, i, end, {"WHEN"});
    std::vector<std::string> keys;
    {
        // Splits ON at its outer ANDs: a.id = s.id AND s.k = a.k gives the keys id and k.
        std::size_t from = i;
        for (;;) {
            const std::size_t and_at = find_top_level(t, m.p, from, first_when, {"AND"});
            const Span term = trimmed(t, {from, and_at});
            std::size_t eq = npos;
            for (std::size_t k = term.begin; k < term.end; ++k)
                if (is_punct(t[k], "=")) eq = k;
            std::optional<std::string> key;
            if (eq != npos) {
                const Span left{term.begin, eq}, right{eq + 1, term.end};
                auto mine = [&](Span s) { return column_of(t, s, {target_name, target_as}); };
                auto theirs = [&](Span s) { return column_of(t, s, {source_as}); };
                // The sides may stand in either order, but one must belong to the target and the
                // other to the source. The target's column is the one kept, as ON CONFLICT names
                // columns of the target.
                if (mine(left) && theirs(right)) key = mine(left);
                else if (theirs(left) && mine(right)) key = mine(right);
            }
            if (!key) m.fail("ON must compare columns of the target's key with the source's (" +
                             std::string(target_as.empty() ? target_name : target_as) + ".col = " + source_as +
                             ".col AND …)");
            keys.push_back(*key);
            // find_top_level returns its limit when there is no further AND, so this was the last
            // term.
            if (and_at == first_when) break;
            from = and_at + 1;
        }
    }

    // The WHEN clauses.
    std::optional<Span> update_list, insert_columns, insert_values;
    for (std::size_t w = first_when; w < end;) {
        // A clause reaches to the next WHEN outside parentheses, so a CASE in parentheses does not
        // split it.
        const std::size_t following = find_top_level(t, m.p, w + 1, end, {"WHEN"});
        std::size_t k = m.next(w);
        // The clauses may come in either order; NOT is what tells them apart.
        const bool matched = !m.word_at(k, "NOT");
        if (!matched) k = m.next(k);
        k = m.expect(k, "MATCHED");
        if (m.word_at(k, "BY")) {
            k = m.next(k);
            if (matched || !m.word_at(k, "TARGET")) m.fail("only WHEN NOT MATCHED [BY TARGET] is supported");
            k = m.next(k);
        }
        if (m.word_at(k, "AND")) m.fail("WHEN … AND is not supported");
        k = m.expect(k, "THEN");
        if (matched) {
            if (update_list) m.fail("two WHEN MATCHED clauses");
            k = m.expect(k, "UPDATE");
            k = m.expect(k, "SET");
            update_list = trimmed(t, {k, following});
        } else {
            if (insert_columns) m.fail("two WHEN NOT MATCHED clauses");
            k = m.expect(k, "INSERT");
            if (k >= following || !is_punct(t[k], "(")) m.fail("INSERT needs its column list");
            insert_columns = Span{k + 1, m.p[k]};
            k = m.expect(m.next(m.p[k]), "VALUES");
            if (k >= following || !is_punct(t[k], "(")) m.fail("INSERT needs VALUES (…)");
            insert_values = Span{k + 1, m.p[k]};
            // Anything left before the next clause, such as a second row, is refused.
            if (m.next(m.p[k]) < following) m.fail("INSERT takes one row of VALUES");
        }
        w = following;
    }
    // The upsert is built on an INSERT, so a MERGE that only updates has no counterpart here.
    if (!insert_columns) m.fail("a WHEN NOT MATCHED … INSERT clause is needed");

    const auto columns = split_commas(t, m.p, *insert_columns);
    const auto values = split_commas(t, m.p, *insert_values);
    // Columns and values are paired by position further down, so the lists must be equally long.
    if (columns.size() != values.size()) m.fail("INSERT has " + std::to_string(columns.size()) + " columns and " +
                                                std::to_string(values.size()) + " values");

    // For target t AS a, key k and values (s.k, s.v) this gives INSERT INTO t AS a (k, v) SELECT
    // s.k, s.v FROM … AS s WHERE true ON CONFLICT (k). Without WHERE true SQLite could read the ON
    // as a join condition of the source. Text before MERGE is kept in front.
    std::string out = join(t, 0, keyword) + "INSERT INTO " + table +
                      (target_as.empty() ? "" : " AS " + target_as) + " (" +
                      join(t, insert_columns->begin, insert_columns->end) + ") SELECT " +
                      join(t, insert_values->begin, insert_values->end) + " FROM " +
                      join(t, source.begin, source.end) + " AS " + source_as + " WHERE true ON CONFLICT (";
    for (std::size_t k = 0; k < keys.size(); ++k) out += (k ? ", " : "") + keys[k];
    out += ")";
    if (update_list) {
        // The source is not in scope there: a source column is the value inserted from it.
        out += " DO UPDATE SET ";
        // from marks the first token not copied yet; the loop copies up to each source column and
        // writes its replacement.
        std::size_t from = update_list->begin;
        for (std::size_t k = update_list->begin; k < update_list->end; ++k) {
            const std::size_t dot = m.next(k);
            if (!is_name(t[k]) || !iequals(name_of(t[k]), source_as) || dot >= update_list->end ||
                !is_punct(t[dot], "."))
                continue;
            const std::size_t col = m.next(dot);
            if (col >= update_list->end || !is_name(t[col])) continue;
            std::optional<std::string> inserted;
            // Looks for a value that is exactly this source column and takes the insert column at
            // the same position: with INSERT (qty) VALUES (s.n), s.n becomes excluded.qty. A value
            // such as s.n + 1 does not count, since excluded.qty would then hold something else.
            for (std::size_t v = 0; v < values.size() && !inserted; ++v)
                if (auto c = column_of(t, values[v], {source_as}); c && iequals(*c, name_of(t[col])))
                    inserted = name_of(t[trimmed(t, columns[v]).end - 1]);
            if (!inserted)
                m.fail("UPDATE uses " + source_as + "." + name_of(t[col]) + ", which INSERT does not insert");
            out += join(t, from, k) + "excluded." + *inserted;
            // Copying and scanning both resume after the column name, so alias, dot and column are
            // dropped together.
            from = k = col;
            ++from;
        }
        out += join(t, from, update_list->end);
    } else {
        out += " DO NOTHING";
    }
    out += join(t, end, t.size());   // the closing ";" and what follows it
    return tokenize(out);
}

}  // namespace db::sql
