/*
 * Turns LABEL=VALUE pairs into filled record buffers of the calling thread. The fetch pairs are
 * first gathered into one key plan per table, then each plan writes its key into the buffer and
 * reads the row, and only then are the set pairs written, so they override what the row brought.
 * Every step reports a problem as text, with an empty string meaning success, and the first
 * problem stops the work. Buffers filled before that point are not restored.
 */
#include "core/exports/record_settings.h"

#include <optional>
#include <string_view>

#include "core/exports/call.h"
#include "outside/datos/table.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace core {
namespace {

// Both pointers are borrowed: the table definition and the field inside its buffer are owned
// elsewhere.
struct Target {
    const datos::TableDef* table = nullptr;
    datos::Field* field = nullptr;   // in the calling thread's buffer
};

// "PROV:ID_PROVINCIA": the table or alias by its prefix (or name), the field of its buffer.
std::optional<Target> resolve(const std::string& label, std::string& error) {
    // The first colon splits the label, so "PROV:ID_PROVINCIA" gives "PROV" and "ID_PROVINCIA".
    // ":X" and "PROV:" are refused because one side would be empty.
    const std::size_t colon = label.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == label.size()) {
        error = "\"" + label + "\" is not PREFIX:FIELD";
        return std::nullopt;
    }
    const std::string prefix = label.substr(0, colon);
    const datos::TableDef* table = datos::find_table(prefix);
    if (!table) {
        error = "no table or alias has the prefix " + prefix;
        return std::nullopt;
    }
    datos::Field* field = table->buffer().find(label.substr(colon + 1));
    if (!field) {
        error = table->name() + " has no field " + label.substr(colon + 1);
        return std::nullopt;
    }
    return Target{table, field};
}

// Shares convert_text with the arguments of a call, so a number or date is written the same way in
// both places. The field keeps its old value when the text does not convert.
std::string integer_like(datos::Field& field, ArgType type, const std::string& text) {
    std::string error;
    auto value = convert_text(type, text, error);
    if (!value) return error;
    field.set(*value);
    return {};
}

// One table's primary key as the --fetch options give it, part by part.
struct KeyFetch {
    const datos::TableDef* table;
    const datos::Key* key;
    // An unset part was not given at all, which differs from a part given as empty text.
    std::vector<std::optional<std::string>> values;   // by key part
};

// Why the label cannot be a part of a key to fetch by, or empty; the value goes to its part.
std::string add_fetch(std::vector<KeyFetch>& plans, const std::string& label, const std::string& value) {
    std::string error;
    auto target = resolve(label, error);
    if (!target) return error;
    const datos::Key* key = target->table->primary_key();
    if (!key) return target->table->name() + " has no primary key";
    KeyFetch* plan = nullptr;
    for (KeyFetch& p : plans)
        if (p.table == target->table) plan = &p;
    // The new plan starts with one unset value for each key part. The pointer is used only within
    // this call, as a later emplace_back may move the plans.
    if (!plan) plan = &plans.emplace_back(KeyFetch{target->table, key, std::vector<std::optional<std::string>>(key->parts().size())});
    const int index = target->table->buffer().index_of(*target->field);
    for (std::size_t i = 0; i < key->parts().size(); ++i) {
        // Parts are matched by field index and not by the order of the options. With a key of
        // fields A and B, giving B first fills values[1] and leaves values[0] unset until A comes.
        if (key->parts()[i].index != index) continue;
        if (plan->values[i]) return "the key field " + target->field->label() + " is given twice";
        plan->values[i] = value;
        return {};
    }
    std::string fields;
    for (const datos::KeyPart& p : key->parts()) fields += (fields.empty() ? "" : ", ") + p.field;
    return target->field->label() + " is not a field of the primary key " + key->label() + " (" + fields + ")";
}

// The key into the buffer, then the row.
std::string fetch(const KeyFetch& plan) {
    datos::Record& buffer = plan.table->buffer();
    std::string missing, shown;
    for (std::size_t i = 0; i < plan.values.size(); ++i) {
        datos::Field& f = buffer.field(plan.key->parts()[i].index);
        // The loop goes on after a missing part so that the message can name all of them at once.
        // The parts that were given are already in the buffer by then, but the table has not been
        // opened.
        if (!plan.values[i]) {
            missing += (missing.empty() ? "" : ", ") + f.label();
            continue;
        }
        if (std::string why = set_field_text(f, *plan.values[i]); !why.empty()) return f.label() + ": " + why;
        shown += (shown.empty() ? "" : ", ") + f.label() + " = " + *plan.values[i];
    }
    if (!missing.empty()) return "the key " + plan.key->label() + " also needs " + missing;

    datos::FileManager& file = plan.table->access();
    // Prefers the file's own error text and falls back on the general one when that is empty.
    auto failed = [&](const rt::ErrorState& e) {
        return plan.table->name() + ": " + (e.file_text.empty() ? e.text : e.file_text);
    };
    if (file.TryOpen() != 0) return failed(file.LastError());
    const int rc = file.TryFetch(*plan.key);
    // Copied before Close, so that the message describes the fetch whatever closing does to the
    // manager's last error. Close comes before the result is examined, so every outcome past a
    // successful open passes through it.
    const rt::ErrorState failure = file.LastError();
    file.Close();
    // A missing row is told apart from a failing file, and the message repeats the key values as
    // they were typed.
    if (rc == rt::kRecordNotFound) return "no row of " + plan.table->name() + " with " + shown;
    if (rc != 0) return failed(failure);
    return {};
}

}  // namespace

// Checks the text against the field's declared type and size before storing it, so a refused text
// leaves the field as it was. Text that is too long is refused, not cut.
std::string set_field_text(datos::Field& field, const std::string& text) {
    const datos::FieldInfo& info = field.info();
    auto too_long = [&](int chars) {
        return "\"" + text + "\" is longer than the field's " + std::to_string(chars) + " characters";
    };
    switch (info.type) {
        case datos::FieldType::Byte: return integer_like(field, ArgType::Byte, text);
        case datos::FieldType::Short: return integer_like(field, ArgType::Short, text);
        case datos::FieldType::Long: return integer_like(field, ArgType::Long, text);
        case datos::FieldType::Real: return integer_like(field, ArgType::Real, text);
        case datos::FieldType::Date: return integer_like(field, ArgType::Date, text);
        case datos::FieldType::Decimal: {
            auto d = rt::Decimal::parse(text);
            if (!d) return "\"" + text + "\" is not a number";
            // The number must fit the declared digits and scale, and what is stored is the value
            // that fit returns, not the one parsed.
            auto fitted = d->fit(info.digits, info.scale);
            if (!fitted)
                return text + " does not fit DECIMAL(" + std::to_string(info.digits) + "," + std::to_string(info.scale) + ")";
            field.set(rt::Value(*fitted));
            return {};
        }
        case datos::FieldType::String:
            if (rt::char_count(text) > static_cast<std::size_t>(info.size)) return too_long(info.size);
            field.set(rt::Value(text));
            return {};
        case datos::FieldType::CString:
            // One place of a CSTRING's size goes to the terminating zero: size 21 takes 20
            // characters, where a STRING of size 21 takes 21.
            if (rt::char_count(text) + 1 > static_cast<std::size_t>(info.size)) return too_long(info.size - 1);
            field.set(rt::Value(text));
            return {};
        case datos::FieldType::Time: {
            // Blank text clears the time to 0 instead of being refused as malformed.
            if (rt::clip(text).empty()) {
                field.set(rt::Value(0));
                return {};
            }
            auto t = rt::time_from_iso(text);
            if (!t) return "\"" + text + "\" is not a time (HH:MM or HH:MM:SS)";
            field.set(rt::Value(static_cast<long long>(*t)));
            return {};
        }
        case datos::FieldType::DateTime: {
            rt::Date d = 0;
            rt::Time t = 0;
            // The parsed date and time serve only as a check; the field receives the text itself.
            // Blank text skips the check and is stored as given.
            if (!rt::clip(text).empty() && !rt::datetime_from_iso(text, d, t))
                return "\"" + text + "\" is not a date-time (YYYY-MM-DD HH:MM:SS)";
            field.set(rt::Value(text));
            return {};
        }
        case datos::FieldType::Group: return "a GROUP takes no value of its own";
        case datos::FieldType::Blob: return "a BLOB takes no value as text";
    }
    return "a field of an unknown type";
}

// Returns at the first refusal, with the option and its label or prefix in front of the reason.
// Running it twice with the same pairs repeats the fetches and then the overrides, which is how
// the caller uses it first as a check and later for real.
std::string make_record_settings(const LabelValues& fetches, const LabelValues& sets) {
    std::vector<KeyFetch> plans;
    for (const auto& [label, value] : fetches)
        if (std::string why = add_fetch(plans, label, value); !why.empty()) return "--fetch " + label + ": " + why;
    // Starts only after all pairs are sorted into plans, since the parts of one key may arrive in
    // separate options with other tables between them.
    for (const KeyFetch& plan : plans)
        if (std::string why = fetch(plan); !why.empty()) return "--fetch " + plan.table->prefix() + ": " + why;
    for (const auto& [label, value] : sets) {
        std::string why;
        auto target = resolve(label, why);
        // When the label does not resolve, why already holds the reason, so the test below covers
        // both kinds of failure.
        if (target) why = set_field_text(*target->field, value);
        if (!why.empty()) return "--set " + label + ": " + why;
    }
    return {};
}

}  // namespace core
