#pragma once
// Finding a product by a code read from a label or a reader: its own code or its external code
// (a GTIN kept there).
#include <cstdint>
#include <string>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

namespace products {

// GCOL:QGP:PRODUCTOS: the product the last look-up of the calling thread found.
struct FoundProduct {
    std::string id;         // the product's own code, up to 14 characters
    std::string batch;
    std::string serial;
    rt::Date expiry = 0;
    std::string further;    // a further text of the reading
};
FoundProduct& found_product();

}  // namespace products

// 0 when an active product has `code` as its own code or, failing that, as its external code: the
// product is then in products::found_product() and `code` becomes its own code. 1 when none has
// it (found_product() cleared), 2 when the statement failed (the error state says why). Blanks
// around the code do not count. `quantity` and `byte` are the caller's: no product here is sold
// by a weight read from its code.
std::uint8_t PRODUC_BUSCARCOD(std::string& code, rt::Decimal& quantity, std::uint8_t byte = 0);
