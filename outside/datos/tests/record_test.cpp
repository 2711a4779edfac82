/*
 * Checks how a record lays out its fields and how values go in and out of them. Fields register
 * with their record as they are constructed, so the order of declaration decides their positions,
 * their groups and what they overlay. Values come in by assignment, by set() from a runtime value
 * or by load() from a database cell, and go out through text(), get() and param(), each with its
 * own rules for padding, rounding, blanks and numbers that don't fit. Most tests build their own
 * records; the last one uses the global buffer, which is separate for each thread.
 */
#include "outside/datos/record.h"

#include <gtest/gtest.h>

#include <thread>

#include "outside/datos/tests/fixture_tables.h"

namespace {

using datos::FieldType;

// A text of 8 bytes with a date and a time laid over it, as old tables declare a DATETIME.
struct Overlaid : datos::Record {
    using Record::Record;
    datos::Long NUM{this, "NUM"};
    datos::String RAW{this, "RAW", 8};
    // Laid over RAW and takes the next two fields. The date and the time are 4 bytes each, which
    // fills the 8 bytes of RAW exactly.
    datos::Group RAW_GRP{this, "RAW_GRP", RAW, 2};
    datos::Date RAW_D{this, "RAW_D"};
    datos::Time RAW_T{this, "RAW_T"};
    datos::String NOMBRE{this, "NOMBRE", 10};
    // An overlay can name any earlier field, not just the one before it: this text shares the 4
    // bytes of NUM.
    datos::String CODE_TXT{this, "CODE_TXT", 4, NUM};
    // A nested group counts as one member of the group around it. OUTER therefore takes A and
    // INNER, INNER takes B and C, and AFTER belongs to neither. A field inserted among these would
    // shift the membership.
    datos::Group OUTER{this, "OUTER", 2};
    datos::Long A{this, "A"};
    datos::Group INNER{this, "INNER", 2};
    datos::Short B{this, "B"};
    datos::Short C{this, "C"};
    datos::Long AFTER{this, "AFTER"};
};

TEST(RecordFields, RegisterInOrderWithGroupsAndOverlays) {
    const Overlaid r("OVL");
    struct Expected {
        const char* name;
        const char* type;
        int size, over, group;
        bool stored;
    };
    // The over and group columns are positions in this same list, with -1 for none: RAW_GRP lies
    // over 1, which is RAW, and RAW_D belongs to 2, which is RAW_GRP. A group has no column
    // itself, but its members do unless the group is laid over another field. OUTER measures 4 + 2
    // + 2 = 8 bytes.
    const Expected expected[] = {
        {"NUM", "LONG", 4, -1, -1, true},
        {"RAW", "STRING", 8, -1, -1, true},
        {"RAW_GRP", "GROUP", 8, 1, -1, false},     // over RAW: its members have no column
        {"RAW_D", "DATE", 4, -1, 2, false},
        {"RAW_T", "TIME", 4, -1, 2, false},
        {"NOMBRE", "STRING", 10, -1, -1, true},  // the group took exactly two members
        {"CODE_TXT", "STRING", 4, 0, -1, false},
        {"OUTER", "GROUP", 8, -1, -1, false},      // A + INNER(B + C)
        {"A", "LONG", 4, -1, 7, true},
        {"INNER", "GROUP", 4, -1, 7, false},
        {"B", "SHORT", 2, -1, 9, true},
        {"C", "SHORT", 2, -1, 9, true},
        {"AFTER", "LONG", 4, -1, -1, true},
    };
    // Must stop the test on a mismatch, since the loop reads both lists by the same index.
    ASSERT_EQ(r.fields().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const datos::FieldInfo& f = r.fields()[i]->info();
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_STREQ(f.type_name(), expected[i].type);
        EXPECT_EQ(f.size, expected[i].size);
        EXPECT_EQ(f.over, expected[i].over);
        EXPECT_EQ(f.group, expected[i].group);
        EXPECT_EQ(f.stored, expected[i].stored);
    }
}

TEST(RecordFields, FindByNameOrLabelWithoutCase) {
    TST_MOVIMIENTOS_Record r("TMOV");
    EXPECT_EQ(r.FECHA_D.label(), "TMOV:FECHA_D");
    EXPECT_EQ(r.find("FECHA_D"), &r.FECHA_D);
    EXPECT_EQ(r.find("tmov:fecha_d"), &r.FECHA_D);
    EXPECT_EQ(r.find("Nota"), &r.NOTA);
    // The prefix has to match the record's own, even though a field called NOTA exists; likewise
    // the start of a name, as in the next check, finds nothing.
    EXPECT_EQ(r.find("OTRO:NOTA"), nullptr);
    EXPECT_EQ(r.find("FECHA_"), nullptr);
    // ID is at 0 and the date-time macro registers four fields, at 1 to 4, so IMPORTE comes at 5.
    EXPECT_EQ(r.index_of(r.IMPORTE), 5);
}

TEST(RecordFields, TextsArePaddedCutAndBoundClipped) {
    TST_MOVIMIENTOS_Record r("TMOV");
    TST_PAISES_Record p("TPAI");
    p.NOMBRE = "Perú";
    // The length is counted in characters and the padding follows it: "Perú" is 4 characters in 5
    // bytes, and 16 spaces bring it to 20 characters in 21 bytes. The text and the bound parameter
    // come without the padding.
    EXPECT_EQ(std::string_view(p.NOMBRE).size(), 20u + 1u);   // 20 characters, "ú" is two bytes
    EXPECT_EQ(p.NOMBRE.text(), "Perú");
    EXPECT_EQ(std::get<std::string>(p.NOMBRE.param()), "Perú");
    p.NOMBRE = "una descripción demasiado larga";
    // Cut after 20 characters, not 20 bytes, so the accented letter costs no extra place and is
    // never split.
    EXPECT_EQ(p.NOMBRE.text(), "una descripción dema");
    p.NOMBRE = "   ";
    EXPECT_TRUE(p.NOMBRE.is_blank());

    r.NOTA = std::string(30, 'x');   // CSTRING(21) keeps 20
    EXPECT_EQ(std::string_view(r.NOTA).size(), 20u);
}

TEST(RecordFields, DecimalRoundsToItsScaleOnEveryWrite) {
    TST_MOVIMIENTOS_Record r("TMOV");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"1.005", "1.01"}, {"-1.005", "-1.01"}, {"2", "2.00"}, {"0.004", "0.00"}};
    // Halves round away from zero on both sides, and short numbers are filled up to two decimals.
    for (const auto& c : cases) {
        r.IMPORTE = *rt::Decimal::parse(c.in);
        EXPECT_EQ(r.IMPORTE.value().to_string(), c.out) << c.in;
    }
    // Loading a cell and setting a REAL go through the same rounding, so a third decimal can't
    // enter the field by those ways either.
    r.IMPORTE.load(db::Cell(std::string("12.345")));
    EXPECT_EQ(r.IMPORTE.value().to_string(), "12.35");
    r.IMPORTE.set(rt::Value(3.14159));
    EXPECT_EQ(r.IMPORTE.value().to_string(), "3.14");
}

// A number from a REAL, a DECIMAL or a text that does not fit an integer field is refused: the
// field keeps its value, never a wrapped one. A whole number narrows as the runtime narrows a LONG
// into a SHORT (its low bits).
TEST(RecordFields, IntegerFieldsRefuseNumbersThatDoNotFit) {
    Overlaid r("OVL");
    // 27280335143 would wrap to 1510531367 in 32 bits, so a 7 left in place shows the refusal.
    // Fractions are dropped before the range is checked: 2147483647.9 still fits the LONG, and
    // -32768.5 fits both fields as -32768. The whole number 65537 fits the LONG, but the SHORT
    // takes its low 16 bits, which are 1.
    const struct {
        rt::Value in;
        std::int32_t num;   // the LONG after the assignment, from 7
        std::int16_t b;     // the SHORT after the assignment, from 7
    } cases[] = {
        {rt::Value(27280335143.0), 7, 7},
        {rt::Value(*rt::Decimal::parse("27280335143")), 7, 7},
        {rt::Value("27280335143"), 7, 7},
        {rt::Value(-2147483649.0), 7, 7},
        {rt::Value(*rt::Decimal::parse("123456789012345678901234")), 7, 7},
        {rt::Value(2147483647.9), 2147483647, 7},
        {rt::Value(*rt::Decimal::parse("-32768.5")), -32768, -32768},
        {rt::Value(65537LL), 65537, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.text());
        r.NUM = 7;
        r.B = 7;
        r.NUM.set(c.in);
        r.B.set(c.in);
        EXPECT_EQ(std::int32_t{r.NUM}, c.num);
        EXPECT_EQ(std::int16_t{r.B}, c.b);
    }
    // A stored number beyond the field, written by another program, reads as no number.
    r.NUM.load(db::Cell(std::int64_t{27280335143}));
    // Unlike an assignment, a load doesn't keep the old value: the last case left 65537 here.
    // Keeping it would show one row's number as if it belonged to another.
    EXPECT_EQ(std::int32_t{r.NUM}, 0);
    r.NUM.load(db::Cell(27280335143.0));
    EXPECT_EQ(std::int32_t{r.NUM}, 0);
}

// A window asks each control whether its field still holds the value it showed: the answer is
// rt::identical's for every kind of field and value (a number is not its digits' text).
TEST(RecordFields, HoldsAnswersAsComparingTheValue) {
    struct Kinds : datos::Record {
        using Record::Record;
        datos::Long NUM{this, "NUM"};
        datos::Byte FLAG{this, "FLAG"};
        datos::CString NAME{this, "NAME", 10};
        datos::String RAW{this, "RAW", 4};
        datos::Decimal AMOUNT{this, "AMOUNT", 10, 2};
        datos::Date DAY{this, "DAY"};
    } r("KND");
    r.NUM = 12;
    r.FLAG = 1;
    r.NAME = "Ana";
    r.RAW.set(rt::Value("ab"));
    r.AMOUNT.set(rt::Value(*rt::Decimal::parse("12.50")));
    r.DAY = rt::Date(45000);
    // Picked to include near misses: the number 12 as a LONG, a REAL and a text, "Ana" with and
    // without a trailing space, 12.50 and 12.5, and the day number 45000 against a DATE.
    const rt::Value values[] = {rt::Value(12LL), rt::Value(1LL), rt::Value(45000LL), rt::Value("12"), rt::Value("Ana"),
                                rt::Value("Ana "), rt::Value("ab"), rt::Value(""), rt::Value(12.0),
                                rt::Value(*rt::Decimal::parse("12.50")), rt::Value(*rt::Decimal::parse("12.5"))};
    for (const datos::Field* f : r.fields())
        for (const rt::Value& v : values) {
            SCOPED_TRACE(f->name() + " against " + v.text());
            EXPECT_EQ(f->holds(v), rt::identical(f->get(), v));
        }
    // Fixed answers besides the comparison above, which would also pass if holds() and
    // rt::identical were wrong in the same way.
    EXPECT_TRUE(r.NUM.holds(rt::Value(12LL)));
    EXPECT_TRUE(r.NAME.holds(rt::Value("Ana")));
    EXPECT_FALSE(r.NUM.holds(rt::Value("12")));
}

TEST(RecordFields, DateAndTimeOverDateTimeShareItsParts) {
    TST_MOVIMIENTOS_Record r("TMOV");
    r.FECHA_D = rt::date_of(2024, 5, 1);
    r.FECHA_T = rt::time_of(10, 20, 30);
    EXPECT_EQ(r.FECHA.date, rt::date_of(2024, 5, 1));
    EXPECT_EQ(r.FECHA.text(), "2024-05-01 10:20:30");
    // Date and time bind together as one parameter, though they were written through two separate
    // fields.
    EXPECT_TRUE(std::holds_alternative<db::DateTimeParam>(r.FECHA.param()));

    r.FECHA.load(db::Cell(std::string("2023-12-31 23:59:58")));
    EXPECT_EQ(rt::Date(r.FECHA_D), rt::date_of(2023, 12, 31));
    EXPECT_EQ(r.FECHA_T.text(), "23:59:58");

    // A null cell blanks both parts at once, and the blank value binds as NULL again, so a null
    // survives being read and written back.
    r.FECHA.load(db::Cell());
    EXPECT_TRUE(r.FECHA_D.is_blank());
    EXPECT_TRUE(r.FECHA_T.is_blank());
    EXPECT_TRUE(std::holds_alternative<db::Null>(r.FECHA.param()));
    EXPECT_EQ(r.FECHA.text(), "");
}

TEST(RecordFields, BlankDatesBindNullAndLoadFromNullOrText) {
    TST_MOVIMIENTOS_Record r("TMOV");
    // Nothing has been assigned yet: a newly built record already has blank dates and times.
    EXPECT_TRUE(std::holds_alternative<db::Null>(r.VENCE.param()));
    EXPECT_TRUE(std::holds_alternative<db::Null>(r.HORA.param()));
    r.VENCE.load(db::Cell(std::string("2024-02-29")));
    EXPECT_EQ(rt::Date(r.VENCE), rt::date_of(2024, 2, 29));
    r.HORA.load(db::Cell(std::string("07:08:09")));
    EXPECT_EQ(r.HORA.text(), "07:08:09");
    r.VENCE.load(db::Cell());
    // Zero is the blank date, so the earlier 2024-02-29 doesn't stay behind after a null.
    EXPECT_EQ(rt::Date(r.VENCE), 0);
}

TEST(RecordValues, CopyFromCopiesEveryValueAndClearBlanksThem) {
    TST_MOVIMIENTOS_Record a("TMOV"), b("TMOV");
    a.ID = 7;
    a.FECHA.date = rt::date_of(2024, 1, 2);
    a.FECHA.time = rt::time_of(3, 4, 5, 67);   // hundredths survive a copy
    a.IMPORTE = *rt::Decimal::parse("-10.50");
    a.NOTA = "nota";
    a.FLAG = 1;
    a.NIVEL = -3;
    a.TASA = 0.25;
    a.VENCE = rt::date_of(2025, 6, 30);
    a.HORA = rt::time_of(12, 0, 0);
    b.copy_from(a);
    for (std::size_t i = 0; i < a.fields().size(); ++i) {
        EXPECT_EQ(b.fields()[i]->text(), a.fields()[i]->text()) << a.fields()[i]->name();
    }
    // Compared apart from the loop because the text shows whole seconds only, so losing the 67
    // hundredths would go unnoticed there.
    EXPECT_EQ(b.FECHA.time, a.FECHA.time);
    EXPECT_FALSE(b.is_blank());
    b.clear();
    EXPECT_TRUE(b.is_blank());
    // A cleared amount keeps its scale of two decimals.
    EXPECT_EQ(b.IMPORTE.value().to_string(), "0.00");
}

TEST(RecordBuffers, EachThreadHasItsOwnBuffer) {
    TPAI.NOMBRE = "main";
    EXPECT_EQ(TST_PAISES.thread_buffer(), &TPAI);
    const datos::Record* other_before = &TPAI;
    std::string seen;
    bool listed_before_use = true;
    const datos::Record* other = nullptr;
    std::thread t([&] {
        // Has to come before the thread touches TPAI, since the first use creates the thread's
        // buffer and thread_buffer() answers null until then.
        listed_before_use = TST_PAISES.thread_buffer() != nullptr;
        TPAI.NOMBRE = "otro";
        seen = TPAI.NOMBRE.text();
        other = TST_PAISES.thread_buffer();
    });
    t.join();
    EXPECT_FALSE(listed_before_use);
    EXPECT_EQ(seen, "otro");
    // Only the address is compared: the other thread has ended, so its buffer must not be read
    // through this pointer.
    EXPECT_NE(other, other_before);
    EXPECT_EQ(TPAI.NOMBRE.text(), "main");
    EXPECT_EQ(&TST_PAISES.buffer(), &TPAI);
    EXPECT_EQ(TPAI.table(), &TST_PAISES);
}

}  // namespace
