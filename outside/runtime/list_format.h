#pragma once
// The format string of a list control: its columns, their headers and pictures, the queue fields
// they show, and the column groups above them.
//
//   "40L(1)|_M~Código~C(0)S(17)@s10@140L(3)|_M~Descripción~C(0)@s100@"
//   "[16L(2)|_M~Nro~@s3@200L(2)|_M~Descripción~C@s50@](149)|_M~Depósito Físico~"
//
// A column is its width (dialog units), its alignment L R C D with an optional (indent), then in
// any order: ~header~ with the header's own alignment after it, @picture@, #field#, and the
// modifiers | (right border), _ (underline), M (resizable), F (fixed), I or J (icon, J transparent),
// * (colour fields), Y (style field), Z(n) (column style), T or T(flags) (tree), S(n) (scroll
// width), P (tip field), Q'text' (tip). A group is [columns] with an optional (width), then |, _,
// M and ~header~ with its alignment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Align : char { Left = 'L', Right = 'R', Center = 'C', Decimal = 'D' };

struct ListColumn {
    int width = 0;
    Align align = Align::Left;
    int indent = 0;
    std::string header;                 // empty: the column has no header text
    Align header_align = Align::Left;   // the data's alignment and indent unless the format sets them
    int header_indent = 0;
    std::string picture;                // "@s50"; empty when the format gives none
    bool right_border = false;
    bool underline = false;
    bool resizable = false;
    bool fixed = false;                 // stays in place when the list scrolls sideways
    enum class Icon { None, Normal, Transparent } icon = Icon::None;
    bool colours = false;               // per-cell colours: foreground, background, selected pair
    bool cell_styles = false;           // per-cell style number
    std::optional<int> style;           // Z(n): one style for the whole column
    bool tree = false;
    std::string tree_flags;             // the text inside T(…)
    bool cell_tips = false;             // per-cell tip text
    std::string tip;                    // Q'…': the column's own tip
    int scroll_width = 0;               // S(n): the cells scroll within n units; 0 none

    // Queue fields, from 1. The column shows `field`; the fields its modifiers need follow it in
    // this order: four colours, icon, tree level, style, tip. 0: the column has no such field.
    int field = 0;
    int colour_field = 0;               // the first of the four
    int icon_field = 0;
    int tree_field = 0;
    int style_field = 0;
    int tip_field = 0;

    int group = 0;                      // from 1; 0 outside any group
};

struct ListGroup {
    int first_column = 0;               // from 1
    int last_column = 0;
    int width = 0;                      // as given, else the sum of its columns' widths
    bool width_given = false;
    std::string header;
    Align header_align = Align::Left;
    int header_indent = 0;
    bool right_border = false;
    bool underline = false;
    bool resizable = false;
};

struct ListFormat {
    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups;
    int field_count = 0;                // the highest queue field any column uses
};

// nullopt with `error` saying what is wrong and where when the text is not a list format. An
// empty text is a list without columns.
std::optional<ListFormat> parse_list_format(std::string_view format, std::string& error);

}  // namespace rt
