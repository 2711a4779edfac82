/*
 * Splits scanned GS1 texts into product code, expiry, batch and serial, and checks both entry
 * points on the same table of cases. One returns the parts together with a reason for refusal; the
 * other answers 1 or 0 and fills the caller's variables.
 */
#include "products/services/gs1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The group separator ends a field of variable length, such as batch (10) or serial (21). Code
// (01) and expiry (17) have fixed lengths and need none.
const std::string GS = "\x1d";

TEST(Gs1, TheElementStringsOfRealCodesAreSplitAndBadOnesRefusedWithTheirReason) {
    // The first text reads as the prefix ]d2, 01 with 04006381333931, 17 with 261231, 10 with
    // ABC123 up to the separator, and 21 with SER01. An expiry day of 00 means the end of the
    // month, so 250200 gives 28 February 2025, while 250230 is refused.
    const struct {
        std::string text;
        const char* gtin;
        rt::Date expiry;
        const char* batch;
        const char* serial;
        const char* refused;   // the start of the reason; empty when taken
    } cases[] = {
        {"]d20104006381333931172612311" "0ABC123" + GS + "21SER01", "04006381333931", rt::date_of(2026, 12, 31),
         "ABC123", "SER01", ""},
        {GS + "0107791234567898" + "17250200" + "21X", "07791234567898", rt::date_of(2025, 2, 28), "", "X", ""},
        {"10L1" + GS + "0107790580000011", "07790580000011", 0, "L1", "", ""},   // any order
        {"0107791234567898" "11250101", "", 0, "", "", "identificador de aplicación desconocido: 11"},
        {"0107791234567898" "17251301", "", 0, "", "", "fecha de vencimiento (17) inválida: 251301"},
        {"0107791234567898" "17250230", "", 0, "", "", "fecha de vencimiento (17) inválida"},
        {"0107791234567890", "", 0, "", "", "dígito verificador"},
        {"01077912345", "", 0, "", "", "GTIN (01)"},
        {"10" + std::string(21, 'A'), "", 0, "", "", "lote (10)"},
        {"10LOTE", "", 0, "", "", "sin GTIN"},
        {"https://example.com/p?id=1", "", 0, "", "", "identificador de aplicación desconocido: ht"},   // a QR's first field
        {"", "", 0, "", "", "lectura vacía"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from leftover values, so a refused text passes only if all four variables are
        // cleared.
        std::string product = "old", batch = "old", serial = "old";
        rt::Date expiry = 1;
        const std::uint8_t rc = CODDATAMATRIX_GS1_DEFORMAT(c.text, product, expiry, batch, serial);
        const products::Gs1Code split = products::split_gs1(c.text);
        // Looks for the expected reason at the start only, since some reasons go on with the
        // offending value.
        EXPECT_EQ(split.refused.rfind(c.refused, 0), 0u) << split.refused;
        EXPECT_EQ(rc, std::string(c.refused).empty() ? 1 : 0);
        EXPECT_EQ(product, c.gtin);
        EXPECT_EQ(expiry, c.expiry);
        EXPECT_EQ(batch, c.batch) << "a refused text captures nothing";
        EXPECT_EQ(serial, c.serial);
    }
}

}  // namespace
