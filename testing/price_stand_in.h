#pragma once
// What tests and benchmarks price with when the products' own PRODUC:PRECIO export is not
// registered: the product's price on the list, from its price-list item (0 when it has none).
#include <string>
#include <vector>

namespace testing_data {

// Registers the stand-in unless an export of that procedure exists; true when the stand-in is the
// one that prices (tests that count its look-ups ask only then).
bool register_price_stand_in();
// The stand-in's look-ups since the last clear, "product currency" each, in order.
std::vector<std::string>& price_lookups();

}  // namespace testing_data
