// Locator comparisons and keys, and the steps behind a list's thumb.
#include "outside/classlib/locators.h"

#include <gtest/gtest.h>

#include "outside/classlib/tests/browse_fixture.h"
#include "outside/datos/globals.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"

namespace {

using classlib::text_matches;

TEST(Locators, TextMatchesAsTheServerComparesWithTheLocatorsCase) {
    // The text must stand at the start of the value unless anywhere is set: CELU is found in
    // "Teléfono celular" only with it. An empty text matches, and a text longer than the value,
    // such as "fax x" against "Fax", does not.
    const struct {
        const char* value;
        const char* text;
        bool no_case, anywhere, expected;
    } cases[] = {
        {"Celular", "cel", true, false, true},
        {"Celular", "cel", false, false, false},
        {"Celular", "Cel", false, false, true},
        {"MUÑOZ", "muñoz", true, false, true},         // letters beyond ASCII fold too
        {"MUÑOZ", "munoz", true, false, false},        // accents are kept
        {"Fax   ", "fax  ", true, false, true},        // trailing blanks of both ignored
        {"Fax", "fax x", true, false, false},
        {"Teléfono celular", "CELU", true, true, true},
        {"Teléfono celular", "CELU", true, false, false},
        {"Teléfono celular", "Celu", false, true, false},
        {"anything", "", false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_matches(c.value, c.text, c.no_case, c.anywhere), c.expected)
            << c.value << " / " << c.text << " no_case " << c.no_case << " anywhere " << c.anywhere;
    }
}

TEST(Locators, KeysTypeTheirCharacters) {
    // An empty optional means that the key types nothing, which is different from typing a blank:
    // the space bar gives U' '.
    const struct {
        int key;
        std::optional<char32_t> typed;
    } cases[] = {
        {rt::AKey, U'a'},       {rt::shift(rt::AKey), U'A'}, {rt::Key7, U'7'},         {rt::SpaceKey, U' '},
        {rt::BSKey, std::nullopt}, {rt::ctrl(rt::AKey), std::nullopt}, {rt::DownKey, std::nullopt},
        {rt::shift(rt::Key7), std::nullopt},
        {rt::PeriodKey, U'.'},  {rt::CommaKey, U','}, {rt::MinusKey, U'-'},
        {rt::shift(rt::PeriodKey), std::nullopt},   // what Shift makes of it depends on the board
    };
    for (const auto& c : cases) EXPECT_EQ(classlib::key_char(c.key), c.typed) << rt::key_name(c.key);
}

TEST(Locators, IncrementalTextGrowsWithKeysAndBackspaceTakesAWholeCharacter) {
    classlib::IncrementalLocatorClass l;
    // TakeKey answers whether the key was used, so false here also means that the text stayed as
    // it was.
    EXPECT_FALSE(l.TakeKey(rt::BSKey)) << "nothing to take back";
    EXPECT_TRUE(l.TakeKey(rt::shift(rt::MKey)));
    EXPECT_TRUE(l.TakeKey(rt::AKey));
    EXPECT_FALSE(l.TakeKey(rt::F2Key));
    EXPECT_EQ(l.Shadow, "Ma");
    // In UTF-8 the ñ takes two bytes. Backspace has to remove both, as dropping one would leave
    // half a character in the text.
    l.Shadow = "Mañ";
    EXPECT_TRUE(l.TakeKey(rt::BSKey));
    EXPECT_EQ(l.Shadow, "Ma");
    classlib::StepLocatorClass step;
    step.TakeKey(rt::CKey);
    step.TakeKey(rt::DKey);
    EXPECT_EQ(step.Shadow, "d") << "a step locator keeps the last key only";
}

TEST(Locators, FilterConditionBindsTheTextLiterally) {
    // Each wildcard typed by the user is put in brackets so that LIKE takes it as a plain
    // character: 50%_[a] becomes 50[%][_][[]a], with the closing bracket left alone, and then the
    // locator's own % follows. Trailing blanks are cut first, so "cel  " gives %cel%. The
    // apostrophe needs no doubling because the text travels as a parameter, not inside the SQL.
    const struct {
        const char* text;
        bool contains;
        const char* pattern;
    } cases[] = {
        {"cel", false, "cel%"},
        {"cel  ", true, "%cel%"},
        {"50%_[a]", false, "50[%][_][[]a]%"},
        {"O'Brien", false, "O'Brien%"},
    };
    for (const auto& c : cases) {
        classlib::FilterLocatorClass l;
        l.Shadow = c.text;
        l.Contains = c.contains;
        db::Params params;
        EXPECT_EQ(l.FilterCondition("A.DESCRIPCION", params), "A.DESCRIPCION LIKE ?");
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(std::get<std::string>(params[0]), c.pattern);
    }
    // With no text there is neither a condition nor a parameter. The two must go together, since a
    // parameter without its question mark would shift those that follow.
    classlib::FilterLocatorClass empty;
    db::Params none;
    EXPECT_EQ(empty.FilterCondition("A.DESCRIPCION", none), "");
    EXPECT_TRUE(none.empty());
}

TEST(Steps, TextStepsRiseWithTheAlphabetAndGiveBackTheirPositions) {
    // In alphabetical order with case ignored, including the empty text at the front and "zz"
    // after "Zapata".
    const char* names[] = {"", "Abad", "Barrios", "Gómez", "Martínez", "Muñoz", "Pérez", "Zapata", "zz"};
    for (classlib::ScrollBy mode : {classlib::ScrollBy::Alpha, classlib::ScrollBy::Name}) {
        classlib::StepStringClass step;
        step.Init(mode);
        int last = -1;
        for (const char* n : names) {
            const int p = step.GetPercentile(rt::Value(n));
            // Neighbours may share a position, but the thumb must never move back while the names
            // advance.
            EXPECT_GE(p, last) << n;
            last = p;
        }
        EXPECT_EQ(step.GetPercentile(rt::Value("A")), 0);
        for (int p : {0, 25, 50, 75, 100}) {
            auto v = step.GetValue(p);
            ASSERT_TRUE(v);
            // A position turned into a text and back comes out only roughly the same, so 4 points
            // either way are accepted.
            EXPECT_NEAR(step.GetPercentile(*v), p, 4) << v->text();
        }
    }
    classlib::StepStringClass alpha;
    // Thirteen letters, A to M, come before N, which puts it about half way when all letters get
    // equal room.
    EXPECT_EQ(alpha.GetValue(50)->text().substr(0, 1), "N");
    classlib::StepStringClass name;
    name.Init(classlib::ScrollBy::Name);
    // The stretch of the thumb's travel between two initials, in points of 100. From "M" to "N" it
    // is the room taken by the names that begin with M.
    auto share = [](const classlib::StepStringClass& s, const char* from, const char* to) {
        return s.GetPercentile(rt::Value(to)) - s.GetPercentile(rt::Value(from));
    };
    EXPECT_GT(share(name, "M", "N"), 2 * share(alpha, "M", "N")) << "common initials take more of the thumb";
    EXPECT_LT(share(name, "Q", "R"), share(alpha, "Q", "R"));
}

TEST(Steps, LimitedStepsNeedTheirLimitsFirst) {
    classlib::StepLongClass numbers;
    EXPECT_TRUE(numbers.NeedsLimits());
    // Until the limits are known, -1 stands for no position, and GetValue gives an empty optional.
    EXPECT_EQ(numbers.GetPercentile(rt::Value(5)), -1);
    EXPECT_FALSE(numbers.GetValue(50));
    // With limits of 100 and 300, 150 lies 50 of 200 above the lower one, hence 25. 999 is beyond
    // the upper limit and is held at 100, and position 50 leads back to 200.
    numbers.SetLimit(rt::Value(100), rt::Value(300));
    EXPECT_FALSE(numbers.NeedsLimits());
    EXPECT_EQ(numbers.GetPercentile(rt::Value(150)), 25);
    EXPECT_EQ(numbers.GetPercentile(rt::Value(999)), 100);
    EXPECT_EQ(numbers.GetValue(50)->integer(), 200);

    classlib::StepStringClass runtime;
    runtime.Init(classlib::ScrollBy::Runtime);
    EXPECT_TRUE(runtime.NeedsLimits());
    runtime.SetLimit(rt::Value("Mendoza"), rt::Value("Salta"));
    EXPECT_EQ(runtime.GetPercentile(rt::Value("Mendoza")), 0);
    EXPECT_EQ(runtime.GetPercentile(rt::Value("Salta")), 100);
    const std::string middle = runtime.GetValue(50)->text();
    EXPECT_TRUE(middle > "ME" && middle < "SA") << middle;

    classlib::StepCustomClass custom;
    custom.AddItem(rt::Value("A"), 0);
    custom.AddItem(rt::Value("M"), 50);
    custom.AddItem(rt::Value("T"), 80);
    // The last item not above the value decides: Ñandú falls between M and T and gets M's 50,
    // while Zárate is past T and gets 80. The other way round, position 60 is past 50 but short of
    // 80, so it gives M.
    EXPECT_EQ(custom.GetPercentile(rt::Value("Ñandú")), 50);
    EXPECT_EQ(custom.GetPercentile(rt::Value("Zárate")), 80);
    EXPECT_EQ(custom.GetValue(60)->text(), "M");
}

class Thumb : public BrowseTest {};

// Eleven rows on a page of five, so top, middle and end are different pages.
TEST_F(Thumb, DraggingTheThumbGoesWhereTheStepSays) {
    for (const char* d : {"Abril", "Bosque", "Cielo", "Duna", "Faro", "Lago", "Nube", "Ola", "Roca", "Sol", "Valle"})
        add_tipo(d, d);
    const struct {
        bool with_step;
        int thumb;
        const char* page;
    } cases[] = {
        {true, 50, ">Nube|Ola|Roca|Sol|Valle"},   // "N…" is half way through the alphabet
        {true, 0, ">Abril|Bosque|Cielo|Duna|Faro"},
        {false, 60, "Nube|Ola|Roca|Sol|>Valle"},    // without a step: the nearer end
        {false, 20, ">Abril|Bosque|Cielo|Duna|Faro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thumb);
        GlobalRequest = SelectRecord;
        TestPicker p;
        classlib::StepStringClass step;
        p.configure = [&](TestPicker& t) {
            t.list.AddSortOrder(c.with_step ? &step : nullptr, BTIP_PORDESCRIP);
            t.tipos_fields();
        };
        std::vector<std::string> seen;
        int thumb_after = -1;
        // Each case starts at the end of the list, so one that expects the first page cannot pass
        // by staying where it was.
        display.key(rt::EndKey).at([&](rt::Window& w) {
            // Plays the user's drag: the list's choice holds the thumb's position, and it has to
            // be set before the event that makes the picker read it.
            w.control(picker::List)->choice = c.thumb;
            w.post(rt::event::ScrollDrag, picker::List);
        });
        std::string highlighted;
        // The thumb and the record are read inside the script, after the drag has been handled and
        // before the window closes.
        display.look(seen).at([&](rt::Window& w) {
            thumb_after = w.control(picker::List)->choice;
            highlighted = std::string(BTIP.DESCRIPCION);
        });
        display.press(picker::Cancelar);
        p.Run();
        EXPECT_EQ(seen, std::vector<std::string>{c.page});
        // The thumb follows the highlighted row: through the step, else top, middle or bottom.
        const int expected = c.with_step ? step.GetPercentile(rt::Value(highlighted))
                                         : (c.thumb < 50 ? 0 : 100);
        // The thumb may end somewhere else than it was dropped: at 50 the step leads to Nube, and
        // the thumb then takes Nube's own percentile. Without a step, 60 leads to Valle, the last
        // row, and the thumb goes to 100.
        EXPECT_EQ(thumb_after, expected);
    }
}

}  // namespace
