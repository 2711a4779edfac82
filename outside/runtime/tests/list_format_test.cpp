/*
 * Checks the parser that turns a list format text into columns, groups and queue field numbers.
 * Two describe functions flatten a parsed column or group into one line, so an expected result is
 * a readable string and a mismatch shows the whole item. The first test compares those lines and
 * the field count over a table of accepted formats. The second feeds in malformed formats and
 * checks what the error says and which position it names.
 */
#include "outside/runtime/list_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

// The enumerator's value is the alignment letter itself, so a cast is enough to print it. The
// indent always follows, zero and negative ones too: a D alignment with indent -1 gives "D-1".
std::string align_text(Align a, int indent) { return std::string(1, static_cast<char>(a)) + std::to_string(indent); }

// One line per column with every fact the parser sets, so a table row shows the whole column:
// width, alignment, flags, header with its alignment, picture, queue fields, group.
std::string describe(const ListColumn& c) {
    std::string s = std::to_string(c.width) + " " + align_text(c.align, c.indent) + " ";
    // From here the flags come in a fixed order, whatever their order in the format. That is why a
    // format with FJZ(3)Q'...'T(R) is expected as FJT(R)Z(3)Q'...'.
    if (c.right_border) s += "|";
    if (c.underline) s += "_";
    if (c.resizable) s += "M";
    if (c.fixed) s += "F";
    if (c.icon == ListColumn::Icon::Normal) s += "I";
    if (c.icon == ListColumn::Icon::Transparent) s += "J";
    if (c.colours) s += "*";
    if (c.cell_styles) s += "Y";
    // The parentheses are written even without flags, so a plain T appears as "T()" in the
    // expected lines.
    if (c.tree) s += "T(" + c.tree_flags + ")";
    if (c.cell_tips) s += "P";
    // This tests whether a style was given, not its number, so a style of 0 would still be
    // printed. The scroll width below is different: there 0 means none and is left out.
    if (c.style) s += "Z(" + std::to_string(*c.style) + ")";
    if (c.scroll_width) s += "S(" + std::to_string(c.scroll_width) + ")";
    if (!c.tip.empty()) s += "Q'" + c.tip + "'";
    // The header part is written even when the header is empty, which keeps the alignment it took
    // from the data visible: 600L(2)|M@s150@ gives "~~L2".
    s += " ~" + c.header + "~" + align_text(c.header_align, c.header_indent);
    if (!c.picture.empty()) s += " " + c.picture;
    // The data field is always printed, while the extra fields below appear only when they are not
    // 0. Zero can stand for "no such field" because field numbers start at 1.
    s += " #" + std::to_string(c.field);
    // This is the first of the four colour fields. In 10L*ITYP20R the data is field 1 and the
    // colours are 2 to 5, so the icon is 6, the level 7, the style 8, the tip 9, and the next
    // column starts at 10.
    if (c.colour_field) s += " colours#" + std::to_string(c.colour_field);
    if (c.icon_field) s += " icon#" + std::to_string(c.icon_field);
    if (c.tree_field) s += " level#" + std::to_string(c.tree_field);
    if (c.style_field) s += " style#" + std::to_string(c.style_field);
    if (c.tip_field) s += " tip#" + std::to_string(c.tip_field);
    if (c.group) s += " g" + std::to_string(c.group);
    return s;
}

std::string describe(const ListGroup& g) {
    // "(sum)" marks a width that the format did not give and that was added up from the columns,
    // such as 20 + 200 = 220. Without the mark, a given width equal to the sum would look the
    // same.
    std::string s = std::to_string(g.first_column) + "-" + std::to_string(g.last_column) + " w" +
                    std::to_string(g.width) + (g.width_given ? "" : "(sum)") + " ";
    if (g.right_border) s += "|";
    if (g.underline) s += "_";
    if (g.resizable) s += "M";
    // A group's header without an alignment of its own comes out as L0 in the rows below, unlike a
    // column's header, which takes the alignment of its data.
    return s + " ~" + g.header + "~" + align_text(g.header_align, g.header_indent);
}

struct Case {
    const char* format;
    std::vector<std::string> columns;
    // The default lets rows without groups leave this out; a row that needs a field count but has
    // no groups must still write {} to reach the next member.
    std::vector<std::string> groups = {};
    // A row must give the count when a modifier takes extra fields or an explicit number moves the
    // count, because the number of columns no longer matches it.
    int field_count = 0;   // 0: one field per column
};

TEST(ListFormat, ParsesTheSystemsFormats) {
    const Case cases[] = {
        // A header alignment without an indent means indent 0.
        {"100L(1)|_M~Provincia~C(2)@s50@100L(1)|_M~País~C(2)@s50@",
         {"100 L1 |_M ~Provincia~C2 @s50 #1", "100 L1 |_M ~País~C2 @s50 #2"}},
        // Without its own alignment the header takes the data's.
        {"34C(2)|_M~Cód.~@s3@80L(2)|_M~Descripcion~C@s50@",
         {"34 C2 |_M ~Cód.~C2 @s3 #1", "80 L2 |_M ~Descripcion~C0 @s50 #2"}},
        // A modifier may follow the header's alignment.
        {"40L(1)|_M~Código~C(0)S(17)@s10@140L(3)|_M~Descripción~C(0)@s100@",
         {"40 L1 |_MS(17) ~Código~C0 @s10 #1", "140 L3 |_M ~Descripción~C0 @s100 #2"}},
        // The mark icon takes the field after the mark text: the code shows field 3.
        {"13L(1)|_MIS(17)@s10@40L(1)|_M~Código~C(0)S(17)@s10@140L(3)|_M~Descripción~C(0)@s100@",
         {"13 L1 |_MIS(17) ~~L1 @s10 #1 icon#2", "40 L1 |_MS(17) ~Código~C0 @s10 #3",
          "140 L3 |_M ~Descripción~C0 @s100 #4"},
         {}, 4},
        {"11R(3)|_MI@s1@40C(2)|_M~Cód.~C(0)@s10@260L(2)|_M~Descripción~C(0)@s65@",
         {"11 R3 |_MI ~~R3 @s1 #1 icon#2", "40 C2 |_M ~Cód.~C0 @s10 #3", "260 L2 |_M ~Descripción~C0 @s65 #4"},
         {}, 4},
        {"25C(2)|_M~Código~C(0)@s2@#1#200L(2)|_M~Descripción~C(0)@s100@#2#",
         {"25 C2 |_M ~Código~C0 @s2 #1", "200 L2 |_M ~Descripción~C0 @s100 #2"}},
        {"80L(2)|M~Id Reporte~L(2)@s50@36R(2)|M~Orden~C(0)@n-7@",
         {"80 L2 |M ~Id Reporte~L2 @s50 #1", "36 R2 |M ~Orden~C0 @n-7 #2"}},
        {"28R(2)|_M~Activo~C(0)@n3B@", {"28 R2 |_M ~Activo~C0 @n3B #1"}},
        {"600L(2)|M@s150@", {"600 L2 |M ~~L2 @s150 #1"}},
        // The tree: icon then level after the caption, as the tree queue holds them.
        {"40LITS(400)", {"40 L0 IT()S(400) ~~L0 #1 icon#2 level#3"}, {}, 3},
        {"40lits(400)", {"40 L0 IT()S(400) ~~L0 #1 icon#2 level#3"}, {}, 3},
        // Two groups, the first with its width, the second summing its columns (15 + 140).
        {"[16L(2)|_M~Nro~@s3@200L(2)|_M~Descripción~C@s50@](149)|_M~Depósito Físico~"
         "[15L(2)|_M~Nro~@s3@140L(2)|_M~Descripción~C@s35@]|M~Depósito Lógico~",
         {"16 L2 |_M ~Nro~L2 @s3 #1 g1", "200 L2 |_M ~Descripción~C0 @s50 #2 g1", "15 L2 |_M ~Nro~L2 @s3 #3 g2",
          "140 L2 |_M ~Descripción~C0 @s35 #4 g2"},
         {"1-2 w149 |_M ~Depósito Físico~L0", "3-4 w155(sum) |M ~Depósito Lógico~L0"}},
        // Columns before, between and after groups.
        {"37R(2)|_M~Código~C(0)@n-14@128L(2)|_M~Nombre~C(0)@s80@[20R(2)|_M@n_5@80L(2)|M@s80@](106)|_M~Localidad~"
         "[18L(2)|_M@s3@200L(2)|_M~Descripcion~@s50@](138)|M~Provincia~74L(2)|_M~País~C@s50@",
         {"37 R2 |_M ~Código~C0 @n-14 #1", "128 L2 |_M ~Nombre~C0 @s80 #2", "20 R2 |_M ~~R2 @n_5 #3 g1",
          "80 L2 |M ~~L2 @s80 #4 g1", "18 L2 |_M ~~L2 @s3 #5 g2", "200 L2 |_M ~Descripcion~L2 @s50 #6 g2",
          "74 L2 |_M ~País~C0 @s50 #7"},
         {"3-4 w106 |_M ~Localidad~L0", "5-6 w138 |M ~Provincia~L0"}},
        {"[20L(2)|_M@n_5@200L(2)|_M@s50@]|~Sector~[32R(2)|_M@n-7@108L(2)|_M@s50@]|~Sede~",
         {"20 L2 |_M ~~L2 @n_5 #1 g1", "200 L2 |_M ~~L2 @s50 #2 g1", "32 R2 |_M ~~R2 @n-7 #3 g2",
          "108 L2 |_M ~~L2 @s50 #4 g2"},
         {"1-2 w220(sum) | ~Sector~L0", "3-4 w140(sum) | ~Sede~L0"}},
        {"[56R(2)|_M@d6@32R(2)|_M@t4@]|M~Impreso~1020L(2)|_M~Nota~C(0)@s255@",
         {"56 R2 |_M ~~R2 @d6 #1 g1", "32 R2 |_M ~~R2 @t4 #2 g1", "1020 L2 |_M ~Nota~C0 @s255 #3"},
         {"1-2 w88(sum) |M ~Impreso~L0"}},

        // Modifiers that take queue fields: colours (4), icon, level, style, tip, in that order.
        {"10L*ITYP20R", {"10 L0 I*YT()P ~~L0 #1 colours#2 icon#6 level#7 style#8 tip#9", "20 R0  ~~R0 #10"}, {}, 10},
        // Z, Q, F and J take none; T may carry flags.
        {"10D(-1)FJZ(3)Q'Hola, mundo'T(R)~H~R(4)", {"10 D-1 FJT(R)Z(3)Q'Hola, mundo' ~H~R4 #1 icon#2 level#3"}, {}, 3},
        // An explicit field moves the count on from there, backwards too.
        {"10LI#3#20L", {"10 L0 I ~~L0 #3 icon#4", "20 L0  ~~L0 #5"}, {}, 5},
        {"10L#4#20L#2#30L", {"10 L0  ~~L0 #4", "20 L0  ~~L0 #2", "30 L0  ~~L0 #3"}, {}, 4},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each row starts with an empty text and the check below
        // cannot see an earlier row's error.
        std::string error;
        auto parsed = parse_list_format(c.format, error);
        // An assertion that ends the test is needed here, since the result is dereferenced right
        // after.
        ASSERT_TRUE(parsed) << c.format << ": " << error;
        EXPECT_EQ(error, "");
        std::vector<std::string> cols, groups;
        for (const auto& col : parsed->columns) cols.push_back(describe(col));
        for (const auto& g : parsed->groups) groups.push_back(describe(g));
        // Whole lists are compared, so a missing or an extra column fails as well as a wrong one.
        EXPECT_EQ(cols, c.columns) << c.format;
        EXPECT_EQ(groups, c.groups) << c.format;
        // The count is the highest field in use, not the last one: 10L#4#20L#2#30L uses fields 4,
        // 2 and 3 and expects 4. The empty format leaves 0 here and has no columns, so it expects
        // 0 either way.
        int fields = c.field_count ? c.field_count : static_cast<int>(c.columns.size());
        EXPECT_EQ(parsed->field_count, fields) << c.format;
    }
}

TEST(ListFormat, RejectsMalformedTextsSayingWhatAndWhere) {
    struct Bad {
        const char* format;
        // A fragment of the error, not its full text; the exact wording of a whole message is
        // pinned once at the end of the test.
        const char* says;
        // Counted from 1. A text that ends too soon is reported just past its end, so "40" gives
        // 3. In 40L~Código~X the X is character 12, though the accented letter makes it byte 13 in
        // UTF-8.
        int position;
    } cases[] = {
        {"40", "column 1 has no alignment after its width", 3},
        {"40L(2)20", "column 2 has no alignment", 9},
        {"L(2)", "expected a column width", 1},
        {"40L(2~Hdr~", "expected ')'", 6},
        {"40L()", "expected a number", 5},
        {"40L(2)~Hdr", "a header without its closing '~'", 7},
        {"40L(2)@s10", "a picture without its closing '@'", 7},
        {"40L(2)@@", "an empty picture", 9},
        {"40L(2)@s10@@s5@", "a second picture", 12},
        {"40L(2)~A~~B~", "a second header", 10},
        {"40LR", "a second alignment", 4},
        {"40LIJ", "both I and J", 5},
        {"40L(2)S", "S needs a number in parentheses", 8},
        {"40L(2)S(x)", "expected a number", 9},
        {"40L(2)Z", "Z needs a number", 8},
        {"40L(2)#0#", "field numbers start at 1", 8},
        {"40L(2)##", "expected a number", 8},
        {"40L(2)#3", "a field number without its closing '#'", 9},
        {"40L(2)Qtip", "Q needs its tip in quotes", 8},
        {"40L(2)Q'tip", "a tip without its closing", 8},
        {"40LT(R", "a tree's flags without its closing ')'", 5},
        {"40L(2)X", "unknown modifier 'X'", 7},
        {"40L(2) 20L", "unknown modifier ' '", 7},
        {"99999999999L", "a number too large", 1},
        {"40L[20L", "a '[' that is never closed", 4},
        {"40L(2)]", "']' without its '['", 7},
        {"[]", "a group without columns", 2},
        {"[40L[20L]]", "a group inside a group", 5},
        {"[40L](x)", "expected a number", 7},
        {"[40L]X", "unknown group modifier 'X'", 6},
        {"[40L]~Grupo", "a header without its closing '~'", 6},
        {"40L~Código~X", "unknown modifier 'X'", 12},   // counted in characters, not bytes
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_list_format(c.format, error)) << c.format;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.format << ": " << error;
        // The position is looked for separately from the fragment, so a row need not repeat the
        // words that join them.
        EXPECT_NE(error.find("at position " + std::to_string(c.position)), std::string::npos)
            << c.format << ": " << error;
    }

    std::string error;
    // The result is ignored on purpose; the loop has already covered the refusal of this format,
    // and only the full message matters here.
    parse_list_format("40L(2)X", error);
    EXPECT_EQ(error, "list format \"40L(2)X\": unknown modifier 'X' at position 7");
}

}  // namespace
}  // namespace rt
