#pragma once
// The GS1 element strings of a product's traceability code (a DataMatrix's text): the GTIN (01),
// the expiry date (17), the batch (10) and the serial number (21), by the public GS1 rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/runtime/date_time.h"

namespace products {

struct Gs1Code {
    std::string gtin;       // 14 digits, check digit verified
    rt::Date expiry = 0;    // day 00 is the month's last day
    std::string batch;      // up to 20 characters
    std::string serial;     // up to 20 characters
    std::string refused;    // why the text is not taken; empty when it is
};

// Splits the text: an optional symbology identifier ("]d2", "]C1", "]Q3") or leading group
// separator, then element strings; a variable one ends at the group separator (29) or the end. A
// text that does not start with a known identifier, an identifier this reader does not know, a
// bad date or check digit, or a field too long is refused with its reason and yields nothing.
Gs1Code split_gs1(std::string_view text);

}  // namespace products

// The data library's form: 0 when the reading is not a GS1 code (the outputs are then cleared);
// 1 with the product code (the GTIN), the expiry, the batch and the serial number.
std::uint8_t CODDATAMATRIX_GS1_DEFORMAT(std::string_view reading, std::string& product, rt::Date& expiry,
                                        std::string& batch, std::string& serial);
