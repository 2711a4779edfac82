#pragma once
// The runtime's expression language: names bound by reference, texts compiled once, evaluated
// on demand (filters of lists, price formulas, template markers), and turned into an SQL
// condition where the server can do the same work.
//
// The language:
//   names        PREFIX:FIELD, Loc:X, Tag … (letters, digits, _ : $), compared without case
//   literals     12, 1.21, .5 (exact), 'text' ('' inside for a quote), @d6 (a picture as text)
//   operators    from the loosest: OR XOR · AND · NOT ~ · = <> < > <= >= ~= ~< ~> · & ·
//                + - · * / % · ^ · unary - +        (keywords in any case)
//   functions    CLIP LEN UPPER LOWER SUB INSTRING TODAY CLOCK INT ABS ROUND SQRT CHR VAL NUMERIC
//                INRANGE INLIST CHOOSE DATE DAY MONTH YEAR FORMAT DEFORMAT, and bound functions
//   empty        "", "( )": no condition at all (empty() is true)
//
// Values behave as the runtime's: a text compared with a text ignores trailing blanks and keeps
// case (rt::compare); a number compared with a text compares numerically when the text is a
// number (blank text counts as 0) and as texts otherwise; truth values are 1 and 0; "+" is always
// numeric (non-numeric text counts as 0) and "&" joins texts; division by zero gives 0; dates are
// day numbers. INSTRING(sub, text [, step [, start]]) searches from start every step characters
// (step defaults to the length of sub) and answers the step number of the match counted from
// character 1, which is the character position when step is 1.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "outside/runtime/value.h"

namespace rt {

// How a name enters an SQL condition. The type of a column decides how constants compared with it
// are bound; Any binds them as they are.
enum class SqlType { Any, Text, Number, Date };

struct SqlName {
    enum Kind { Untranslatable, Column, Parameter };
    Kind kind = Untranslatable;
    std::string column;          // Column: its SQL text in the view ("A.DESCRIPCION")
    SqlType type = SqlType::Any; // Column: Date columns hold ISO text, the runtime a day number
    Value value;                 // Parameter: bound as it stands now

    static SqlName column_of(std::string sql, SqlType type = SqlType::Any) {
        SqlName n;
        n.kind = Column;
        n.column = std::move(sql);
        n.type = type;
        return n;
    }
    static SqlName parameter(Value v) {
        SqlName n;
        n.kind = Parameter;
        n.value = std::move(v);
        return n;
    }
};

// Maps a name, as written in the expression, to its SQL form.
using SqlResolver = std::function<SqlName(std::string_view name)>;

// Names known to the evaluator. Binding is by reference: the getter is asked at each evaluation.
// A window owns one set; not shared between threads.
class Bindings {
public:
    using Getter = std::function<Value()>;
    // A bound function: nullopt with the error set when it fails.
    using Function = std::function<std::optional<Value>(std::span<const Value> args, std::string& error)>;

    // Rebinding a name replaces it. A column tells to_sql how the name reads in the database.
    void bind(std::string_view name, Getter getter);
    void bind(std::string_view name, Getter getter, std::string sql_column, SqlType type = SqlType::Any);
    // Binds a variable that outlives the binding: rt::String, rt::CString, std::string, numbers.
    template <typename T>
    void bind_ref(std::string_view name, const T& variable) {
        bind(name, [&variable] { return value_of(variable); });
    }
    void bind_function(std::string_view name, Function fn);
    void unbind(std::string_view name);   // variable or function of that name
    void clear();
    // Names not bound here are looked up there (a window's set over the thread's set).
    void set_fallback(const Bindings* fallback) { fallback_ = fallback; }
    // A name not bound yet is asked of the finder once, before the fallback; what it finds stays
    // bound. A set over many names (a view's fields) then binds only those an expression uses.
    struct Found {
        Getter getter;
        std::string sql_column;
        SqlType type = SqlType::Any;
    };
    using Finder = std::function<std::optional<Found>(std::string_view name)>;
    void set_finder(Finder finder);

    bool has(std::string_view name) const { return getter(name) != nullptr; }
    const Getter* getter(std::string_view name) const;
    const Function* function(std::string_view name) const;

    // A bound column, else the current value as a parameter, else untranslatable.
    SqlName sql_name(std::string_view name) const;
    SqlResolver sql_resolver() const;   // refers to this set

private:
    struct Variable {
        Getter getter;
        std::string sql_column;
        SqlType type = SqlType::Any;
    };

    template <typename T>
    static Value value_of(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) return Value(static_cast<long long>(v));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>) return Value(std::string_view(v));
        else return Value(v);
    }

    const Variable* variable(std::string_view name) const;

    // Keyed by the upper-cased name; the finder's answers join them.
    mutable std::unordered_map<std::string, Variable> variables_;
    std::unordered_map<std::string, Function> functions_;
    const Bindings* fallback_ = nullptr;
    Finder finder_;
    mutable std::unordered_set<std::string> not_found_;   // names the finder did not know
};

// The calling thread's set: the names a library makes known to every evaluation on the thread.
Bindings& thread_bindings();

// An SQL condition in the server's dialect with "?" markers for params, in order. Empty sql for
// an empty expression. Date params are ISO texts ("2024-05-31"); date_params lists their positions
// so a caller can bind them as dates.
struct SqlText {
    std::string sql;
    std::vector<Value> params;
    std::vector<std::size_t> date_params;
};

class Expression {
public:
    // Parses once; nullopt with the reason ("… at position 7") on a syntax error or a built-in
    // function given the wrong number of arguments. Names are resolved at evaluation.
    static std::optional<Expression> compile(std::string_view text, std::string* error);

    const std::string& text() const;
    bool empty() const;   // holds no condition

    // nullopt with the reason on an unknown name or function or a failing bound function.
    std::optional<Value> evaluate(const Bindings& bindings, std::string* error) const;
    // As evaluate, an error giving empty text.
    Value eval(const Bindings& bindings) const;

    // Variable names as first written, each once.
    std::vector<std::string> names() const;

    struct Program;

private:
    explicit Expression(std::shared_ptr<const Program> p) : program_(std::move(p)) {}
    std::shared_ptr<const Program> program_;
    friend std::optional<SqlText> to_sql(const Expression&, const SqlResolver&);
};

// Compiles and evaluates in one step.
std::optional<Value> evaluate(std::string_view text, const Bindings& bindings, std::string* error);

// The expression as a condition the server evaluates as the runtime would, or nullopt when some
// part has no faithful SQL form (the caller then tests rows in C++). Names resolve once, at
// translation. Parts without columns are worked out here and bound as one parameter each (a
// condition among them becomes 1 = 1 or 1 = 0); literal numbers go as numerals, literal texts as
// parameters. CLIP, UPPER, LOWER, ABS, LEN of a CLIP, SUB from a start of 1 on, + - *, the six
// comparisons, AND, OR, NOT, INRANGE and INLIST (as conditions) translate; "/", "%", "^", "&",
// XOR, bound functions and other functions over columns do not. A Text or Number column against
// a constant translates only where the server compares as the runtime does; a Date column
// compares only with another date column or a non-zero day number, bound as its ISO text.
// Differences kept on purpose: the server's comparison of texts folds case where the runtime's
// does not, and NULL columns are taken as never present (the system stores defaults). The result
// is safe to join with AND.
std::optional<SqlText> to_sql(const Expression& expression, const SqlResolver& resolver);

}  // namespace rt
