/*
 * Opens the slot picker for a product or a family, drives it by script and compares the rows it
 * lists and the marks it leaves in tag set 704. The set outlives the window: tests mark keys
 * before opening and read them back through marks() afterwards, and the fixture resets it around
 * each test. The expected lists hold one text per snapshot, with a bar between rows and ">" at the
 * highlighted one.
 */
#include "contracts/slot_tags.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/tags.h"

namespace {

using scripted::Outcome;

constexpr std::int32_t kSet = 704;

// Family 1 takes slots by product, family 2 shares its slots with every product, family 3 takes
// none. Product NATA may take slots 11, 12 and 14 (14 inactive); SOLO has no slot of its own.
class SlotTags : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        NEWTAG_PTRM(kSet);
        insert("Prod_Familias", {"ID_FAMILIA", "DESCRIPCION", "ACTIVO", "FLAG_HORARIOS", "FLAG_HORARIOS_COMUNES"},
               {{"1", "Natación", "1", "1", "0"}, {"2", "Gimnasio", "1", "1", "1"}, {"3", "Bar", "1", "0", "0"}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ID_FAMILIA", "ACTIVO"},
               {{"NATA", "Natación libre", "1", "1"}, {"SOLO", "Natación sin horario", "1", "1"},
                {"GYM", "Musculación", "2", "1"}, {"CAFE", "Café", "3", "1"}});
        // Slot 12 starts earlier than slot 11, so order by hour cannot pass for order by key. DIA
        // 0 is a Sunday, 1 a Monday and 3 a Wednesday; the 9 of slot 22 is no day of the week.
        insert("Prod_Familias_Horarios", {"ID_PROD_FAMILIA_HORARIO", "ID_FAMILIA", "DESCRIPCION", "ACTIVO", "DIA", "CUPO",
                                          "HORA_DESDE", "HORA_HASTA"},
               {{"11", "1", "Pileta tarde", "1", "3", "20", "1800-12-28 18:00:00", "1800-12-28 19:00:00"},
                {"12", "1", "Pileta mañana", "1", "3", "20", "1800-12-28 08:00:00", "1800-12-28 09:00:00"},
                {"13", "1", "Pileta domingo", "1", "0", "10", "1800-12-28 10:00:00", "1800-12-28 11:00:00"},
                {"14", "1", "Pileta cerrada", "0", "1", "5", "1800-12-28 10:00:00", "1800-12-28 11:00:00"},
                {"21", "2", "Sala lunes", "1", "1", "30", "1800-12-28 07:00:00", "1800-12-28 08:00:00"},
                {"22", "2", "Sala día raro", "1", "9", "30", "1800-12-28 07:00:00", "1800-12-28 08:00:00"}});
        // Slot 13 is active and of NATA's family but has no link here, so NATA's list must leave
        // it out while the list of family 1 shows it.
        insert("Prod_Horarios", {"ID_PRODUCTO", "ID_PROD_FAMILIA_HORARIO"}, {{"NATA", "11"}, {"NATA", "12"}, {"NATA", "14"}});
    }
    void TearDown() override {
        NEWTAG_PTRM(kSet);
        ContractsTest::TearDown();
    }
    static Outcome pick(std::string_view product, const std::string& script, std::optional<std::int32_t> family = {}) {
        // The closure copies the view, not the text behind it, which must therefore live until run
        // returns.
        return run(SelectRecord, script, [=] { Prod_Familias_Horarios_ElegirConTag(product, family); });
    }
    static std::string marks() {
        // The walk ends at 0, so 0 cannot be a key. The std::set sorts the keys whatever order the
        // walk gives, which keeps the expected text stable.
        std::set<std::int32_t> keys;
        for (std::int32_t k = FSTTAG_PTRM(kSet); k != 0; k = NXTTAG_PTRM(kSet)) keys.insert(k);
        std::string out;
        for (std::int32_t k : keys) out += (out.empty() ? "" : " ") + std::to_string(k);
        return out;
    }
};

TEST_F(SlotTags, AProductListsTheActiveSlotsItMayTakeByDayAndHourWithItsMarks) {
    SETTAG_PTRM(kSet, 11);
    SETTAG_PTRM(kSet, 21);   // of another family: never listed, never lost
    // The highlight starts on slot 12, the earlier one. UntagAll takes the mark off 11, TagOne
    // then marks 12, and 21 is not listed and so stays: "12 21".
    Outcome r = pick("NATA", "snapshot\npress ?UntagAll\nsnapshot\npress ?TagOne\nsnapshot\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    // Column 4 is the description, 0 the mark and 3 the day's name. Both slots fall on a
    // Wednesday, so 08:00 comes before 18:00.
    EXPECT_EQ(listed(r, 4), (Shots{">Pileta mañana|Pileta tarde", ">Pileta mañana|Pileta tarde", ">Pileta mañana|Pileta tarde"}));
    EXPECT_EQ(listed(r, 0), (Shots{">|*", ">|", ">*|"})) << "a mark by button keeps the highlight on its row";
    EXPECT_EQ(listed(r, 3).front(), ">Miercoles|Miercoles");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(marks(), "12 21");
    const core::Json shot = scripted::of_kind(r.events, "snapshot").front();
    EXPECT_EQ(scripted::control(shot, "?PRO:DESCRIPCION_DETALLADA")["text"], "Natación libre");
}

TEST_F(SlotTags, ACommonFamilyListsEverySlotAndAnOddDayHasNoName) {
    // GYM has no row in Prod_Horarios; the common flag of family 2 gives it slots 21 and 22. Both
    // start at 07:00, so day 1 goes before day 9.
    Outcome r = pick("GYM", "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 4), Shots{">Sala lunes|Sala día raro"});
    EXPECT_EQ(listed(r, 3), Shots{">Lunes|"});
    EXPECT_EQ(GlobalResponse, RequestCancelled);
}

TEST_F(SlotTags, AProductWithoutSlotsListsNothingAndOffersNoMarking) {
    Outcome r = pick("SOLO", "snapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    // A list without rows gives an empty text, with no ">" in it.
    EXPECT_EQ(listed(r, 4), Shots{""});
    const core::Json shot = scripted::of_kind(r.events, "snapshot").front();
    for (const char* button : {"?TagOne", "?UntagOne", "?FlipOne", "?TagAll", "?UntagAll", "?FlipAll"})
        EXPECT_TRUE(scripted::control(shot, button)["disabled"].get<bool>()) << button;
}

TEST_F(SlotTags, AProductWhoseFamilyTakesNoSlotsIsToldAndAnswersCancelled) {
    SETTAG_PTRM(kSet, 13);
    // CAFE's family has FLAG_HORARIOS 0 and NADA is no product at all, yet both get the same
    // answer. The script is empty, so the picker has to return by itself.
    for (const char* product : {"CAFE", "NADA"}) {
        SCOPED_TRACE(product);
        Outcome r = pick(product, "");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{"El producto seleccionado no requiere de Horarios."});
        EXPECT_TRUE(scripted::of_kind(r.events, "snapshot").empty());
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(marks(), "13");
    }
}

TEST_F(SlotTags, TheFamilyPathAndTheDescriptionFilter) {
    // With an empty product the family argument chooses the slots. The filter matches inside the
    // text, as "mañ" finds "Pileta mañana", and applies when the button is pressed.
    Outcome r = pick("", "type ?LOC:DESCRIPCION \"mañ\"\npress ?BUTTON1\nsnapshot\ntype ?LOC:DESCRIPCION \"\"\npress ?BUTTON1\n"
                         "snapshot\npress ?TagAll\npress ?Continuar",
                     1);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 4), (Shots{">Pileta mañana", ">Pileta domingo|Pileta mañana|Pileta tarde"}));
    // TagAll runs after the filter was emptied, so it marks all three listed slots; the inactive
    // 14 is not among them.
    EXPECT_EQ(marks(), "11 12 13");
    // A family that does not exist lists every active slot.
    NEWTAG_PTRM(kSet);
    Outcome any = pick("", "snapshot\npress ?Cancelar", 99);
    ASSERT_EQ(any.failure, "");
    // Day comes first and hour second: slot 13 on day 0, 21 on day 1, 12 and 11 on day 3, 22 on
    // day 9.
    EXPECT_EQ(listed(any, 4), Shots{">Pileta domingo|Sala lunes|Pileta mañana|Pileta tarde|Sala día raro"});
}

}  // namespace
