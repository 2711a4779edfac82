#pragma once
// Display pictures: "@s20", "@n-12.2", "@n_5", "@n12`2B", "@d6", "@d17", "@t1", "P##-########-#P", …
#include <optional>
#include <string>
#include <string_view>

#include "outside/runtime/value.h"

namespace rt {

// FORMAT(value, picture). Numbers for @n/@e, day numbers for @d, TIME values for @t, any text for @s
// and patterns.
std::string format(const Value& value, std::string_view picture);
// DEFORMAT(text, picture): the stored value typed into a control with that picture. Dates give the
// day number, times the TIME value, numbers a Decimal with the picture's places; nullopt when the
// text cannot be read with the picture.
std::optional<Value> deformat(std::string_view text, std::string_view picture);

}  // namespace rt
