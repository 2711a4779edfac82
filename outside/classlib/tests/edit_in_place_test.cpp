// Editing a list's rows in place: new rows, changes, the keys that end or carry on an edit,
// and deletes.
#include "outside/classlib/edit_in_place.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/browse_fixture.h"
#include "outside/datos/globals.h"
#include "outside/runtime/keys.h"

namespace {

using Strings = std::vector<std::string>;

// Fixture with six rows on a page that shows five. The numbers given to select() count rows by
// description, not by ID: 2 is Celular (ID 1), 4 is Fax (ID 2) and 5 is Fijo (ID 3).
class EditInPlace : public BrowseTest {
protected:
    void SetUp() override {
        // By description: Beeper, Celular, Comercial, Fax, Fijo, Radio.
        add_tipo("1", "Celular");
        add_tipo("2", "Fax");
        add_tipo("3", "Fijo");
        add_tipo("4", "Comercial");
        add_tipo("5", "Radio");
        add_tipo("7", "Beeper");
        GlobalRequest = 0;
        picker.update_buttons = true;
        // The two actions are read when this function runs, not here, so a test may set
        // arrow_action or delete_action up to the moment it runs a picker. Tests that build a
        // picker of their own copy this function and still read the fixture's members.
        picker.configure = [this](TestPicker& t) {
            t.tipos_orders();
            // Column 1 gets no edit object of its own, while column 2 uses the fixture's.
            t.list.AddEditControl(nullptr, 1);
            t.list.AddEditControl(&description, 2);
            t.list.EditInPlace().ArrowAction = arrow_action;
            t.list.EditInPlace().DeleteAction = delete_action;
        };
    }

    // The label of the control with the focus and the page, while editing.
    BrowseDisplay& watch() {
        // This only queues the look; it happens when the script reaches it during Run. The display
        // is returned so that further keys can be chained after the look.
        return display.at([this](rt::Window& w) {
            const rt::Control* c = w.control(w.focus());
            seen.push_back((c ? c->label : std::string("?")) + " " + page_text(w));
        });
    }

    std::string tipo(const std::string& id) {
        // Asks the table and not the page, so it shows what was really written. A row that does
        // not exist gives an empty string, which the tests use to prove that nothing was inserted.
        return rows("SELECT DESCRIPCION FROM TST_BTIPOS WHERE ID = '" + id + "'");
    }

    TestPicker picker;
    classlib::EditClass description;
    int arrow_action = classlib::eip::Default;
    int delete_action = classlib::eip::Default;
    Strings seen;
};

TEST_F(EditInPlace, NewRowIsTypedOnItsLineAndWrittenOnEnter) {
    // Everything up to Run is only queued, so the whole script has to be in place before the
    // picker starts.
    display.press(picker::Agregar);
    watch().type_focused("8").key_focused(rt::TabKey);
    watch().type_focused("Dúplex").key_focused(rt::EnterKey);
    display.look(seen).press(picker::Cancelar);
    picker.Run();
    // The blank line opens above the first row. Once saved, the page is built around the new row:
    // Dúplex sorts between Comercial and Fax, so Beeper and Celular have left the page and Radio
    // has come into it.
    EXPECT_EQ(seen, (Strings{
                        "?EIP:1 >|Beeper|Celular|Comercial|Fax|Fijo",
                        "?EIP:2 >|Beeper|Celular|Comercial|Fax|Fijo",
                        "Comercial|>Dúplex|Fax|Fijo|Radio",
                    }));
    EXPECT_EQ(tipo("8"), "Dúplex");
    EXPECT_EQ(picker.window.find("?EIP:1"), nullptr) << "the edit controls are gone";
}

TEST_F(EditInPlace, ChangeKeepsTheRowsKeyAndEscapeLeavesEverythingAsItWas) {
    display.select(4).press(picker::Cambiar);
    display.at([this](rt::Window& w) { seen.push_back(w.control(w.focus())->read_only ? "key read-only" : "key editable"); });
    // The 99 is typed into the read-only key and must have no effect: row 2 gets the new
    // description and no row 99 appears.
    display.type_focused("99").key_focused(rt::TabKey).type_focused("Facsímil").key_focused(rt::EnterKey);
    // Row 5 is still Fijo here, because Facsímil sorts into the place Fax had, between Comercial
    // and Fijo.
    display.select(5).press(picker::Cambiar).key_focused(rt::TabKey).type_focused("Fijo 2").key_focused(rt::EscKey);
    // Escape has to restore the record buffer as well as the page, so this must see Fijo and not
    // the typed Fijo 2.
    display.look(seen).at([this](rt::Window&) { seen.push_back(std::string(BTIP.DESCRIPCION)); });
    display.press(picker::Agregar).type_focused("9").key_focused(rt::EscKey).look(seen);
    display.press(picker::Cancelar);
    picker.Run();
    EXPECT_EQ(tipo("2"), "Facsímil");
    EXPECT_EQ(tipo("99"), "");
    EXPECT_EQ(tipo("3"), "Fijo");
    EXPECT_EQ(tipo("9"), "");
    // The two pages are equal because the abandoned new row leaves no line behind and the
    // highlight goes back to Fijo.
    EXPECT_EQ(seen, (Strings{"key read-only", "Beeper|Celular|Comercial|Facsímil|>Fijo", "Fijo",
                             "Beeper|Celular|Comercial|Facsímil|>Fijo"}));
}

TEST_F(EditInPlace, ArrowKeysEndTheRowAsTheArrowActionSays) {
    // The flags combine: Remain carries the edit to the next row, RetainColumn keeps it in the
    // same column, and Never drops what was typed. Each case edits column 2 of row 2 and then
    // presses Down.
    const struct {
        const char* what;
        int action;
        const char* celular;   // what row 2 holds afterwards
        const char* next;      // where the next typing went
    } cases[] = {
        {"save, go on in the same column", classlib::eip::Remain | classlib::eip::RetainColumn, "Celular 2", "?EIP:2"},
        {"save and go on in the first column", classlib::eip::Remain, "Celular 2", "?EIP:1"},
        {"leave the row, go on", classlib::eip::Never | classlib::eip::Remain | classlib::eip::RetainColumn, "Celular",
         "?EIP:2"},
        {"save and stop", classlib::eip::Default, "Celular 2", "?List"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases that save leave "Celular 2" in the table, so the text is put back for the next
        // case to start from the same row.
        db::thread_connection().execute("UPDATE TST_BTIPOS SET DESCRIPCION = 'Celular' WHERE ID = '1'");
        seen.clear();
        arrow_action = c.action;
        TestPicker p;
        p.update_buttons = true;
        p.configure = picker.configure;
        display.select(2).press(picker::Cambiar).key_focused(rt::TabKey).type_focused("Celular 2").key_focused(rt::DownKey);
        watch().press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(tipo("1"), c.celular);
        ASSERT_EQ(seen.size(), 1u);
        // An entry of seen is the focused control's label, a blank and the page. Only the part
        // before the first blank is compared, so "?EIP:2 Beeper|..." counts as "?EIP:2".
        EXPECT_EQ(seen[0].substr(0, seen[0].find(' ')), c.next);
    }
}

TEST_F(EditInPlace, DeleteAsksUnlessToldNotTo) {
    // The Never case has no answer queued, as no question may come up there.
    const struct {
        int action;
        std::deque<int> answers;
        bool asked, deleted;
    } cases[] = {
        {classlib::eip::Always, {rt::kButtonNo}, true, false},
        {classlib::eip::Always, {rt::kButtonYes}, true, true},
        {classlib::eip::Never, {}, false, true},
    };
    for (const auto& c : cases) {
        // Satelital sorts after Radio, the last of the fixture's rows, so the End key below
        // highlights it. The DELETE at the end of the loop clears it when the answer was No, so
        // each round adds it afresh.
        add_tipo("6", "Satelital");
        // Messages pile up over the rounds; without clearing them, a question from an earlier case
        // would count as asked in this one.
        display.script.messages.clear();
        display.answers = c.answers;
        delete_action = c.action;
        TestPicker p;
        p.update_buttons = true;
        p.configure = picker.configure;
        display.key(rt::EndKey).press(picker::Borrar).press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(!display.script.messages.empty(), c.asked);
        EXPECT_EQ(tipo("6"), c.deleted ? "" : "Satelital");
        db::thread_connection().execute("DELETE FROM TST_BTIPOS WHERE ID = '6'");
    }
}

TEST_F(EditInPlace, HiddenUpdateButtonsTakeTheKeysAwayToo) {
    // Replaces the fixture's configure. The buttons are hidden but still exist, so the keys must
    // respect their state and not just their presence.
    picker.configure = [this](TestPicker& t) {
        t.tipos_orders();
        t.list.AddEditControl(nullptr, 1);
        for (int b : {picker::Agregar, picker::Cambiar, picker::Borrar}) t.window.control(b)->hidden = true;
    };
    display.key(rt::InsertKey).key(rt::DeleteKey).key(rt::ctrl(rt::EnterKey));
    watch().press(picker::Cancelar);
    picker.Run();
    // Focus still on the list and an unchanged page show that neither Insert nor Ctrl+Enter opened
    // an edit; the empty message list shows that Delete asked nothing.
    EXPECT_EQ(seen, Strings{"?List >Beeper|Celular|Comercial|Fax|Fijo"});
    EXPECT_TRUE(display.script.messages.empty());
}

TEST(EditClass, KeysOnTheEntryAskTheManagerToAct) {
    using classlib::EditAction;
    // Enter appears twice on purpose: as an alert key it completes the edit, but the same key in
    // an Accepted event asks for nothing. So the event is decisive, not the key alone.
    const struct {
        int event, key;
        EditAction action;
    } cases[] = {
        {rt::event::AlertKey, rt::TabKey, EditAction::Forward},
        {rt::event::AlertKey, rt::ShiftTab, EditAction::Backward},
        {rt::event::AlertKey, rt::EnterKey, EditAction::Complete},
        {rt::event::AlertKey, rt::EscKey, EditAction::Cancel},
        {rt::event::AlertKey, rt::DownKey, EditAction::Next},
        {rt::event::AlertKey, rt::UpKey, EditAction::Previous},
        {rt::event::AlertKey, rt::F2Key, EditAction::None},
        {rt::event::Accepted, rt::EnterKey, EditAction::None},   // typed text: the field holds it already
    };
    classlib::EditClass edit;
    for (const auto& c : cases) EXPECT_EQ(edit.TakeEvent({c.event, 1, c.key, 0}), c.action) << rt::key_name(c.key);
}

}  // namespace
