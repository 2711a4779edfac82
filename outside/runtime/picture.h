#pragma once
// Display pictures: "@s20", "@n-12.2", "@n_5", "@n12`2B", "@d6", "@d17", "@t1", "P##-########-#P", …
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "outside/runtime/value.h"

namespace rt {

// FORMAT(value, picture). Numbers for @n, day numbers for @d, TIME values for @t, any text for @s
// and patterns; the "@" may be left out ("d06", "N-20`4"). Numbers are right-aligned in their
// width, grouped by thousands unless zero-filled, and "#"-filled when too wide; "_" fills with zeros
// as "0" does. Without a leading 0 in its format number a date or time pads its first number with
// a blank (" 5/03/2024"); @d17 and @d18 are the short and long dates of an Argentine desktop. No
// date or time (0) and a zero under "B" format as empty text; @s cuts to its width without padding.
// Other pictures (@e, @k) show the value's text. Patterns: "#" a digit, "<" a digit shown blank
// while only zeros precede it, "x" a character of a text, anything else itself; a pattern with "x"
// holds a text and shows it as it is ("@P+xxxxxxxxxxxxxxxPB" a mobile number).
std::string format(const Value& value, std::string_view picture);
// What an entry with the picture shows: the FORMAT, or the value whole where the picture cannot
// show it (a number too wide, a pattern's text that would read back as another), since an entry's
// text is read back into its variable.
std::string entry_text(const Value& value, std::string_view picture);
// DEFORMAT(text, picture): the stored value typed into a control with that picture. Dates give the
// day number, times the TIME value, numbers a Decimal with the picture's places, a pattern of digits
// its number and a text pattern its text; nullopt when the text cannot be read with the picture
// (a pattern of digits: a character that is neither a digit nor one of the pattern's).
std::optional<Value> deformat(std::string_view text, std::string_view picture);
// The most characters a person types into an entry with the picture: a text picture's width, else
// 0 (no limit), as a value wider than its picture is shown whole.
std::size_t typed_width(std::string_view picture);
// Characters a value shown with the picture takes (0 when it has no fixed width: "@s", "@n").
std::size_t picture_width(std::string_view picture);

}  // namespace rt
