#include "products/pickers/families.h"

#include <gtest/gtest.h>

#include "outside/datos/tables/products.h"
#include "products/pickers/presentations.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Families 0 (never offered), 1 Artes (every room for every product), 2 Baile, 3 Canto (inactive).
// Rooms of Baile: 10 paired with P1, 11 paired with P1 but inactive, 12 not paired; room 20 of
// Artes; room 30 of Canto paired with P1.
class Families : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO", "FLAG_TODAS_SALAS"},
               {{"0", "Sin familia", "1", "0"}, {"1", "Artes", "1", "1"}, {"2", "Baile", "1", "0"},
                {"3", "Canto", "0", "0"}});
        insert("PROD_FAMILIAS_SALAS", {"ID_PROD_FAMILIA_SALA", "ACTIVO", "ID_FAMILIA", "DESCRIPCION", "CUPO", "EDAD_MIN"},
               {{"10", "1", "2", "Sala chica", "10", "5"}, {"11", "0", "2", "Sala cerrada", "10", "6"},
                {"12", "1", "2", "Sala grande", "30", "7"}, {"20", "1", "1", "Taller", "8", "3"},
                {"30", "1", "3", "Coro", "20", "9"}});
        insert("Prod_Salas", {"ID_PRODUCTO", "ID_PROD_FAMILIA_SALA"}, {{"P1", "10"}, {"P1", "11"}, {"P1", "30"},
                                                                        {"ABCDEFGHIJKLMN", "12"}});
        insert("PROD_PRESENT", {"ID_PRESENT", "DESCRIPCION"},
               {{"ND", "NO DEFINIDO"}, {"UNI", "Unidad"}, {"X", "NO DEFINIDO AUN"}});
    }
    Shots rooms(std::int32_t family, std::string_view product, std::uint8_t request = SelectRecord) {
        std::string p(product);
        Outcome o = scripted::run(request, "snapshot\npress ?Cancelar",
                                  [family, p] { Prod_Familias_Salas_Elegir(family, p); });
        EXPECT_EQ(o.failure, "");
        EXPECT_EQ(GlobalResponse, RequestCancelled) << "Cancelar answers 2 whatever the request";
        return listed(o, 2);
    }
};

TEST_F(Families, FamilyZeroIsNeverListedAndAnInactiveOneOnlyOnItsOwnTab) {
    Outcome r = run(Prod_Familias_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
                    "press ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">Artes|Baile", ">Artes|Baile", ">Artes|Baile", ">Artes|Baile|Canto"}));
}

TEST_F(Families, TheRoomsAreTheFamilysActiveOnesThatTheProductMayUse) {
    const struct {
        std::int32_t family;
        const char* product;
        const char* rooms;
    } cases[] = {
        {1, "", ">Taller"},                   // every room of the family, the empty product too
        {1, "OTRO", ">Taller"},
        {2, "P1", ">Sala chica"},             // the inactive pair and the room of another family stay out
        {2, "P1   ", ">Sala chica"},          // trailing blanks do not count
        {2, "OTRO", ""},                      // no pairs
        {2, "ABCDEFGHIJKLMNOPQ", ">Sala grande"},   // cut to 14 characters
        {9, "P1", ""},                        // no such family: restricted by product, to no room of family 9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.family) + " " + c.product);
        EXPECT_EQ(rooms(c.family, c.product).at(0), c.rooms);
    }
    EXPECT_EQ(rooms(2, "P1", 0).at(0), ">Sala chica") << "opened with another request";
}

TEST_F(Families, TheNoDefinidoPresentationIsHiddenOnTheFirstTabOnly) {
    Outcome r = run(Prod_Present_Elegir, SelectRecord,
                    "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nselect ?List 1\nsnapshot\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 1), (Shots{">NO DEFINIDO AUN|Unidad", ">NO DEFINIDO|NO DEFINIDO AUN|Unidad",
                                  ">NO DEFINIDO|Unidad|NO DEFINIDO AUN"}));
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(std::string(PPRE.ID_PRESENT.get().text()).substr(0, 2), "ND") << "chosen on the code tab";
}

}  // namespace
