/*
 * Looks up a product by a typed or scanned code and checks the three possible answers: 0 found, 1
 * not found, 2 the statement failed. The lookup also rewrites the caller's code and leaves the
 * product in found_product, so each case checks all of them.
 */
#include "products/services/product_code.h"

#include <gtest/gtest.h>

#include "outside/datos/table.h"
#include "outside/runtime/errors.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

class ProductCode : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        scripted::quiet_parameters();
        // AGUA is both a product's own code and the external code of P1, which makes the order of
        // the two searches visible. VIEJO is inactive and must not be found by either code.
        for (const char* row : {"('AGUA', '07791234567890', 1)", "('P1', 'AGUA', 1)", "('VIEJO', '07790000000001', 0)",
                                "('LARGO_DE_DIECISEIS', '', 1)"})
            db.connection().execute(std::string("INSERT INTO Productos (ID_PRODUCTO, ID_PRODUCTO_EXTERNO, ACTIVO) VALUES ") + row);
    }
};

TEST_F(ProductCode, AnActiveProductIsFoundByItsOwnCodeElseItsExternalCode) {
    // A hit by external code rewrites the code to the product's own, and surrounding blanks are
    // trimmed. The long code has 18 characters: the caller's text keeps them all, while the found
    // id holds the first 14.
    const struct {
        const char* code;
        std::uint8_t answer;
        const char* code_after;
        const char* found;
    } cases[] = {
        {"AGUA", 0, "AGUA", "AGUA"},   // its own code wins over P1's external code
        {" P1 ", 0, "P1", "P1"},
        {"07791234567890", 0, "AGUA", "AGUA"},
        {"LARGO_DE_DIECISEIS", 0, "LARGO_DE_DIECISEIS", "LARGO_DE_DIECI"},
        {"VIEJO", 1, "VIEJO", ""},
        {"07790000000001", 1, "07790000000001", ""},
        {"NADA", 1, "NADA", ""},
        {"", 1, "", ""},
    };
    for (const auto& k : cases) {
        // A leftover id from an earlier search; a miss has to clear it.
        products::found_product().id = "antes";
        std::string code = k.code;
        rt::Decimal quantity;
        EXPECT_EQ(PRODUC_BUSCARCOD(code, quantity), k.answer) << k.code;
        EXPECT_EQ(code, k.code_after) << k.code;
        EXPECT_EQ(products::found_product().id, k.found) << k.code;
        EXPECT_TRUE(quantity.is_zero());
    }
}

TEST_F(ProductCode, AFailingStatementIsToldNotTakenForAMissingProduct) {
    db.connection().execute("DROP TABLE Productos");
    std::string code = "AGUA";
    rt::Decimal quantity;
    // The answer must be 2 and not 1: a caller told 1 would take an existing product for an
    // unknown one.
    EXPECT_EQ(PRODUC_BUSCARCOD(code, quantity), 2);
    EXPECT_NE(rt::error_state().file_text.find("PRODUC:BUSCARCOD"), std::string::npos) << rt::error_state().file_text;
}

}  // namespace
