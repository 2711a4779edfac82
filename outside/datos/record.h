#pragma once
// Record buffers: each table's fields declared once, as members of its record type.
//
//   struct TAB_TEL_TIPOS_Record : datos::Record {
//       datos::Long   ID_TIPO_TEL{this, "ID_TIPO_TEL"};
//       datos::String DESCRIPCION{this, "DESCRIPCION", 30};
//   };
//
// Each member registers itself with its record in declaration order, so the field list, the
// column list and the schema all come from that one declaration.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/text.h"
#include "outside/runtime/value.h"

namespace datos {

class Record;
class TableDef;

enum class FieldType { Byte, Short, Long, Real, Decimal, String, CString, Date, Time, DateTime, Group, Blob };

// The facts a caller may ask of a declared field.
struct FieldInfo {
    std::string name;          // "DESCRIPCION"
    FieldType type{};
    int size = 0;              // bytes as the runtime lays the record out (STRING(n): n)
    int digits = 0, scale = 0; // DECIMAL(digits, scale)
    int over = -1;             // index of the field this one is declared over, -1 when none
    int group = -1;            // index of the GROUP this field belongs to, -1 when none
    bool stored = true;        // has a column of its own (overlays and groups have none)

    // "STRING", "CSTRING", "LONG", "GROUP", … as the runtime names the type.
    const char* type_name() const;
};

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    virtual ~Field() = default;

    const FieldInfo& info() const { return info_; }
    const std::string& name() const { return info_.name; }
    Record& record() const { return *record_; }
    // "TTEL:DESCRIPCION": the record's prefix, a colon, the field name.
    const std::string& label() const { return label_; }

    virtual rt::Value get() const = 0;
    virtual void set(const rt::Value& v) = 0;
    // Whether get() would answer a value identical to `v` (rt::identical), without making it.
    virtual bool holds(const rt::Value& v) const { return rt::identical(get(), v); }
    virtual void clear() = 0;
    virtual bool is_blank() const = 0;
    // The value as a bound parameter and read back from a column.
    virtual db::Param param() const = 0;
    virtual void load(const db::Cell& cell) = 0;
    // Text as the transcript shows it ("2", "Celular", "2024-05-01").
    virtual std::string text() const { return get().text(); }

protected:
    friend class Record;
    Field(Record* record, std::string_view name, FieldType type, int size);
    // Declared over `base`: no column of its own.
    void lay_over(const Field& base);
    FieldInfo info_;
    Record* record_;
    std::string label_;
};

template <typename T, FieldType Kind, int Size>
class IntegerField final : public Field {
public:
    IntegerField(Record* r, std::string_view name) : Field(r, name, Kind, Size) {}
    operator T() const { return value_; }   // NOLINT
    IntegerField& operator=(T v) { value_ = v; return *this; }
    rt::Value get() const override { return rt::Value(static_cast<long long>(value_)); }
    bool holds(const rt::Value& v) const override {
        const auto* n = std::get_if<std::int64_t>(&v.raw());
        return n && *n == static_cast<std::int64_t>(value_);
    }
    // A number that does not fit is refused: the field keeps what it holds.
    void set(const rt::Value& v) override {
        if (auto n = rt::narrowed<T>(v)) value_ = *n;
    }
    void clear() override { value_ = 0; }
    bool is_blank() const override { return value_ == 0; }
    db::Param param() const override { return static_cast<std::int64_t>(value_); }
    // A stored number beyond the field's range (written by another program) reads as 0, not wrapped.
    void load(const db::Cell& c) override {
        const std::int64_t n = c.integer();
        value_ = std::in_range<T>(n) ? static_cast<T>(n) : T{0};
    }

private:
    T value_ = 0;
};

using Byte = IntegerField<std::uint8_t, FieldType::Byte, 1>;
using Short = IntegerField<std::int16_t, FieldType::Short, 2>;
using Long = IntegerField<std::int32_t, FieldType::Long, 4>;

class Real final : public Field {
public:
    Real(Record* r, std::string_view name) : Field(r, name, FieldType::Real, 8) {}
    operator double() const { return value_; }   // NOLINT
    Real& operator=(double v) { value_ = v; return *this; }
    rt::Value get() const override { return value_; }
    void set(const rt::Value& v) override { value_ = v.real(); }
    void clear() override { value_ = 0; }
    bool is_blank() const override { return value_ == 0; }
    db::Param param() const override { return value_; }
    void load(const db::Cell& c) override { value_ = c.real(); }

private:
    double value_ = 0;
};

// DECIMAL(digits, scale): every write is rounded to the field's scale.
class Decimal final : public Field {
public:
    Decimal(Record* r, std::string_view name, int digits, int scale);
    operator rt::Decimal() const { return value_; }   // NOLINT
    const rt::Decimal& value() const { return value_; }
    Decimal& operator=(const rt::Decimal& v);
    rt::Value get() const override { return value_; }
    void set(const rt::Value& v) override { *this = v.decimal(); }
    void clear() override { value_ = rt::Decimal(0).rounded(info_.scale); }
    bool is_blank() const override { return value_.is_zero(); }
    db::Param param() const override { return value_; }
    void load(const db::Cell& c) override { *this = c.decimal(info_.scale); }

private:
    rt::Decimal value_;
};

// STRING(n): padded to n characters.
class String final : public Field {
public:
    String(Record* r, std::string_view name, int size);
    // A STRING declared over another field (a text view of its bytes); it has no column.
    String(Record* r, std::string_view name, int size, Field& over);
    operator std::string_view() const { return value_.value(); }   // NOLINT
    std::string_view clipped() const { return value_.clipped(); }
    String& operator=(std::string_view v) { value_ = v; return *this; }
    bool operator==(std::string_view v) const { return value_ == v; }
    rt::Value get() const override { return rt::Value(value_.value()); }
    bool holds(const rt::Value& v) const override {
        const auto* t = std::get_if<std::string>(&v.raw());
        return t && *t == value_.value();
    }
    void set(const rt::Value& v) override { value_ = v.text(); }
    void clear() override { value_ = ""; }
    bool is_blank() const override { return value_.clipped().empty(); }
    db::Param param() const override { return std::string(value_.clipped()); }
    void load(const db::Cell& c) override;
    std::string text() const override { return std::string(value_.clipped()); }

private:
    rt::String value_;
};

// CSTRING(n): at most n - 1 characters.
class CString final : public Field {
public:
    CString(Record* r, std::string_view name, int size);
    operator std::string_view() const { return value_.value(); }   // NOLINT
    CString& operator=(std::string_view v) { value_ = v; return *this; }
    bool operator==(std::string_view v) const { return value_ == v; }
    rt::Value get() const override { return rt::Value(value_.value()); }
    void set(const rt::Value& v) override { value_ = v.text(); }
    // Records are cleared whole and often, most of their texts already empty.
    void clear() override {
        if (!value_.value().empty()) value_ = "";
    }
    bool is_blank() const override { return rt::clip(value_.value()).empty(); }
    db::Param param() const override { return value_.value(); }
    void load(const db::Cell& c) override;

private:
    rt::CString value_;
};

class DateTime;

// DATE: a day number; stored as ISO text. Declared over a DateTime it reads and writes its date part.
class Date final : public Field {
public:
    Date(Record* r, std::string_view name);
    Date(Record* r, std::string_view name, DateTime& over);
    operator rt::Date() const;   // NOLINT
    Date& operator=(rt::Date v);
    rt::Value get() const override { return rt::Value(static_cast<long long>(rt::Date(*this))); }
    void set(const rt::Value& v) override { *this = static_cast<rt::Date>(v.integer()); }
    void clear() override { *this = 0; }
    bool is_blank() const override { return rt::Date(*this) == 0; }
    db::Param param() const override;
    void load(const db::Cell& c) override;
    std::string text() const override;

private:
    rt::Date value_ = 0;
    DateTime* over_ = nullptr;
};

// TIME: stored as "HH:MM:SS". Declared over a DateTime it reads and writes its time part.
class Time final : public Field {
public:
    Time(Record* r, std::string_view name);
    Time(Record* r, std::string_view name, DateTime& over);
    operator rt::Time() const;   // NOLINT
    Time& operator=(rt::Time v);
    rt::Value get() const override { return rt::Value(static_cast<long long>(rt::Time(*this))); }
    void set(const rt::Value& v) override { *this = static_cast<rt::Time>(v.integer()); }
    void clear() override { *this = 0; }
    bool is_blank() const override { return rt::Time(*this) == 0; }
    db::Param param() const override;
    void load(const db::Cell& c) override;
    std::string text() const override;

private:
    rt::Time value_ = 0;
    DateTime* over_ = nullptr;
};

// A server DATETIME column: one column, an 8-byte field in the record, usually read through a
// GROUP of a Date and a Time declared over it (FECHA, FECHA_D, FECHA_T).
class DateTime final : public Field {
public:
    DateTime(Record* r, std::string_view name);
    rt::Date date = 0;
    rt::Time time = 0;
    rt::Value get() const override { return rt::Value(text()); }
    // Text in any ISO form date_time.h reads; a number sets the date and clears the time.
    void set(const rt::Value& v) override;
    void clear() override { date = 0; time = 0; }
    bool is_blank() const override { return date == 0 && time == 0; }
    db::Param param() const override;
    void load(const db::Cell& c) override;
    std::string text() const override;
};

// BLOB: bytes of any length (a picture, a document), a column of its own outside the record's
// layout; its text is its size ("1234 bytes"), so that buffers can be shown without their bytes.
class Blob final : public Field {
public:
    Blob(Record* r, std::string_view name);
    const std::string& bytes() const { return bytes_; }
    Blob& operator=(std::string bytes) { bytes_ = std::move(bytes); return *this; }
    std::size_t size() const { return bytes_.size(); }
    rt::Value get() const override { return rt::Value(bytes_); }
    void set(const rt::Value& v) override { bytes_ = v.text(); }
    void clear() override { bytes_.clear(); }
    bool is_blank() const override { return bytes_.empty(); }
    db::Param param() const override { return db::Blob(bytes_.begin(), bytes_.end()); }
    void load(const db::Cell& c) override;
    std::string text() const override { return std::to_string(bytes_.size()) + " bytes"; }

private:
    std::string bytes_;
};

// GROUP: a name for the `members` fields declared right after it; no column of its own.
class Group final : public Field {
public:
    Group(Record* r, std::string_view name, int members);               // a plain group
    Group(Record* r, std::string_view name, Field& over, int members);  // laid over another field
    rt::Value get() const override { return {}; }
    void set(const rt::Value&) override {}
    void clear() override {}
    bool is_blank() const override { return true; }
    db::Param param() const override { return db::Null{}; }
    void load(const db::Cell&) override {}
};

// A date-time column and the date and time parts that forms edit apart, laid over it:
// NAME, NAME_GRP (both parts), NAME_D and NAME_T.
#define MOLTRA_DATE_TIME(NAME)                                  \
    datos::DateTime NAME{this, #NAME};                          \
    datos::Group NAME##_GRP{this, #NAME "_GRP", NAME, 2};       \
    datos::Date NAME##_D{this, #NAME "_D", NAME};               \
    datos::Time NAME##_T{this, #NAME "_T", NAME}

// A record buffer. Not copyable as an object; copy_from() copies the field values.
class Record {
public:
    explicit Record(std::string_view prefix);
    // A table's buffer on the calling thread: listed by TableDef::thread_buffer() while it lives.
    Record(std::string_view prefix, const TableDef& table);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    virtual ~Record();

    const std::string& prefix() const { return prefix_; }
    const TableDef* table() const { return table_; }   // null for records that are no table buffer
    const std::vector<Field*>& fields() const { return fields_; }
    // By name ("DESCRIPCION") or label ("TTEL:DESCRIPCION"), without case.
    Field* find(std::string_view name) const;
    int index_of(const Field& f) const;                // -1 when f is not a field of this record
    Field& field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }

    void clear();
    void copy_from(const Record& other);    // same record type
    bool is_blank() const;                  // every stored field blank

private:
    friend class Field;
    friend class Group;
    void add(Field* f);
    void open_group(int index, int members);
    bool overlaid(int index) const;          // declared over another field, itself or a group holding it

    struct OpenGroup {
        int index;
        int members_left;
    };
    std::string prefix_;
    const TableDef* table_ = nullptr;
    std::vector<Field*> fields_;
    std::vector<OpenGroup> open_groups_;     // groups still taking members, innermost last
};

}  // namespace datos
