/*
 * Runs the price list pickers as different users and compares the codes they list. Whether a list
 * is offered depends on its active flag, its rights mode and whether the user has a row for it;
 * the event pickers also filter by kind. SetUp stores one list for each combination of interest,
 * and the codes helper signs a user in, runs a picker and returns what each snapshot listed.
 */
#include "products/pickers/price_lists.h"

#include <gtest/gtest.h>

#include "outside/datos/globals.h"
#include "outside/datos/tables/products.h"
#include "outside/kits/security.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// Lists 1..6: mode 1 with a row for user 7, mode 1 without rows, mode 0 with a row for user 7,
// mode 0 without rows, mode 2 with a row for user 7, and an inactive list; kinds 1, 2, 3 on 3..5.
class PriceLists : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        // FLAG_PERMITIR_USU is the rights mode: 1 admits only users with a row, 0 admits everyone
        // except those with a row, and 2 ignores the rows. FLAG_LOCALIDADES is the kind that the
        // event pickers filter by.
        insert("PROD_LISTAS_PRECIOS", {"ID_LISTA_PRECIO", "DESCRIPCION", "ACTIVO", "FLAG_PERMITIR_USU", "FLAG_LOCALIDADES"},
               {{"1", "A Solo 7", "1", "1", "0"},
                {"2", "B Nadie", "1", "1", "0"},
                {"3", "C Menos 7", "1", "0", "1"},
                {"4", "D Todos", "1", "0", "2"},
                {"5", "E Libre", "1", "2", "3"},
                {"6", "F Inactiva", "0", "2", "2"}});
        insert("PROD_LISTAS_PRECIOS_USUARIOS", {"ID_LISTA_PRECIO", "ID_USUARIO"}, {{"1", "7"}, {"3", "7"}, {"5", "7"}});
    }
    // A snapshot is taken before the given steps run, so index 0 is the opening view and the first
    // snapshot among the steps is at index 1.
    Shots codes(void (*picker)(), std::int32_t user, const std::string& steps = {}) {
        // The user has to be set before the picker opens, because the verdict on each list depends
        // on it.
        SSEC::set_current_user(user);
        Outcome r = run(picker, SelectRecord, "snapshot\n" + steps + "press ?Cancelar");
        EXPECT_EQ(r.failure, "");
        return listed(r, 0);
    }
};

TEST_F(PriceLists, EachUserSeesTheListsItsRightsModeOffersIt) {
    // User 7 has rows for lists 1, 3 and 5. The row admits it to 1 (mode 1), shuts it out of 3
    // (mode 0) and makes no difference to 5 (mode 2); list 4 stays open because it has no row.
    const struct {
        std::int32_t user;
        const char* lists;
    } cases[] = {
        {datos::kUnrestrictedUser, ">00001|00002|00003|00004|00005"},   // every active list, whatever the mode
        {7, ">00001|00004|00005"},                            // its row opens 1, closes 3
        {8, ">00003|00004|00005"},                            // no row: mode 0 and mode 2 only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(codes(Prod_Listas_Precios_Elegir, c.user, "tab ?CurrentTab 3\nsnapshot\n").at(1), c.lists);
        EXPECT_EQ(codes(Prod_Listas_Precios2_Elegir, c.user, "tab ?CurrentTab 2\nsnapshot\n").at(1), c.lists)
            << "the same verdict on the second buffer";
    }
}

TEST_F(PriceLists, TheRightsColumnsShowTheVerdictAndTheUsersRow) {
    SSEC::set_current_user(7);
    Outcome r = run(Prod_Listas_Precios_Elegir, SelectRecord, "tab ?CurrentTab 3\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    auto shot = of_kind(r.events, "snapshot").at(0);
    // The three rows are lists 1, 4 and 5, in that order, whose modes are 1, 0 and 2.
    EXPECT_EQ(column(shot, 3), ">  1|  0|  2") << "the rights mode";
    EXPECT_EQ(column(shot, 4), ">  1|  1|  1") << "every listed row is permitted";
    EXPECT_EQ(column(shot, 2), ">      7|      7|      7") << "the users row the look-up found";
}

TEST_F(PriceLists, EachEventPickerOffersItsKindOnly) {
    // Kinds 1, 2 and 3 belong to lists 3, 4 and 5, so each of these pickers can show at most one
    // list here.
    EXPECT_EQ(codes(Prod_Listas_Precios_Elegir_Evento, datos::kUnrestrictedUser, "tab ?CurrentTab 3\nsnapshot\n").at(1), ">00003");
    EXPECT_EQ(codes(Prod_Listas_Precios_Elegir_Espec, datos::kUnrestrictedUser, "tab ?CurrentTab 3\nsnapshot\n").at(1), ">00004")
        << "the inactive list of kind 2 is never offered";
    EXPECT_EQ(codes(Prod_Listas_Precios_Elegir_Padron, 7, "tab ?CurrentTab 3\nsnapshot\n").at(1), ">00005");
    // The kind filter does not replace the rights: the one list of this kind is closed to user 7,
    // and nothing is left to show.
    EXPECT_EQ(codes(Prod_Listas_Precios_Elegir_Evento, 7, "tab ?CurrentTab 3\nsnapshot\n").at(1), "")
        << "user 7 has a row for list 3, in mode 0";
}

TEST_F(PriceLists, ChoosingLeavesTheListInTheBufferAndLocatingSkipsAHiddenList) {
    SSEC::set_current_user(7);
    // Typing a code moves the highlight, and pressing ?Elegir then takes whichever row is
    // highlighted.
    Outcome r = run(Prod_Listas_Precios_Elegir, SelectRecord,
                    "tab ?CurrentTab 3\ntype ?PROLP:ID_LISTA_PRECIO \"3\"\nsnapshot\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 0).at(0), "00001|>00004|00005") << "list 3 is hidden from user 7: the next listed row";
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // The buffer must hold the row actually highlighted, 4, and not the 3 that was typed.
    EXPECT_EQ(PROLP.ID_LISTA_PRECIO.get().integer(), 4);
    // Compares just the name's seven characters, so any padding behind them does not matter.
    EXPECT_EQ(std::string(PROLP.DESCRIPCION.get().text()).substr(0, 7), "D Todos");
}

}  // namespace
