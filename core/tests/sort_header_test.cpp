/*
 * Checks sorting by clicks on list headers, from the queued click to the header marks, the order
 * text and the resulting rows. A scripted display feeds header presses to the window, a small
 * accept loop hands the resulting events to the sort class, and the class answers through
 * ApplyOrder, which a browse-like subclass uses to reorder a view and read the codes back. The
 * fixture keeps the table's rows, the view, the window and the installed display alive for a test.
 * Tests without a view look at the sorted queue, the order terms or the format text instead.
 */
#include "core/controls/sort_header.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/display.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/window.h"
#include "testing/temp_db.h"

struct SRT_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO{this, "ID_TIPO", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Decimal PRECIO{this, "PRECIO", 10, 2};
};
MOLTRA_DECLARE_TABLE(SRT_TIPOS, SRT, SRT_TIPOS_Record)
MOLTRA_DEFINE_TABLE(SRT_TIPOS, SRT, SRT_TIPOS_Record, "SRT_TIPOS")
MOLTRA_DEFINE_KEY(SRT_PORID, SRT_TIPOS, "SRT:PorId", datos::kPrimary, "ID_TIPO")
// A key of two parts, one descending, for the tail of the order.
MOLTRA_DEFINE_KEY(SRT_PORPRECIO, SRT_TIPOS, "SRT:PorPrecio", datos::kUnique, "-PRECIO", "ID_TIPO")

namespace {

// The loop in click_headers stops at this event, so nothing else in these tests may post the same
// number.
constexpr int kEndOfQueue = rt::event::User + 1;
constexpr int kPlain = rt::MouseLeft, kShift = rt::shift(rt::MouseLeft), kCtrl = rt::ctrl(rt::MouseLeft);
// Two different values, so a check can tell the header highlight from the cell highlight and both
// from the class's defaults.
constexpr long kDescHeader = 0x112233, kDescCells = 0x445566;

// Columns: 1 code, 2 description, 3 price, 4 computed (no field of the view), 5 hidden.
constexpr const char* kFormat =
    "49C(2)|M~Cód.~@s10@80L(2)|M~Descripción~C@s50@40R(2)|M~Precio~@n10.2@30L|M~Calc~@s10@0L|~Oculta~@s5@";

// Position ties a name to a column of kFormat, so both must keep the same order. The hidden fifth
// column repeats the description's field, which the view does read; its refusal therefore cannot
// come from an unknown field.
const std::vector<std::string> kQueueFields = {"SRT:ID_TIPO", "SRT:DESCRIPCION", "SRT:PRECIO", "LOC:CALC", "SRT:DESCRIPCION"};

// Hands the window the clicks queued, then a marker event that ends the test's loop.
class ClickDisplay final : public rt::Display {
public:
    std::deque<rt::Input> inputs;

    void open(rt::Window&) override {}
    void update(rt::Window&) override {}
    void close(rt::Window&) override {}
    // Inputs leave in the order they were queued. Once none is left, the marker is posted and a
    // Wake returned, so that accept gets a turn to deliver it; without the marker the loop in
    // click_headers would have no end of its own.
    rt::Input next_input(rt::Window& w) override {
        rt::Input in;
        if (inputs.empty()) {
            w.post(kEndOfQueue);
            in.kind = rt::Input::Wake;
            return in;
        }
        in = inputs.front();
        inputs.pop_front();
        return in;
    }
    // Answers with the default button at once, so a message box cannot hold up a test.
    int message(const rt::Message& m) override { return m.default_button; }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "clicks"; }
};

// Clicks the list's headers as a display delivers them ({column, keycode}); answers how many
// events the class took.
int click_headers(rt::Window& w, ClickDisplay& display, core::SortHeaderClass& s,
                  std::initializer_list<std::pair<int, int>> clicks) {
    // The column travels in the input's row member, counted from 1; 0 stands for a press outside
    // the columns.
    for (auto [column, keycode] : clicks) {
        rt::Input in;
        in.kind = rt::Input::HeaderPress;
        in.control = w.find("?Lista")->number;
        in.row = column;
        in.keycode = keycode;
        display.inputs.push_back(in);
    }
    // The marker is tested before TakeEvents, so the class is not offered it. An event the class
    // declines adds nothing, which is how a count of 0 shows that it no longer listens.
    int taken = 0;
    while (w.accept() && w.current().event != kEndOfQueue) taken += s.TakeEvents() ? 1 : 0;
    return taken;
}

rt::WindowDecl window_of(const char* format) {
    rt::WindowDecl d;
    d.label = "PRUEBA";
    d.title = "Prueba";
    d.controls = {rt::list("?Lista").with_format(format), rt::button("?Cancelar", "Cancelar")};
    return d;
}

// A browse's ApplyOrder as the using procedures write it: an empty order goes back to the tab's
// key, any other replaces the order; the list then shows the codes in the new order.
class BrowseSort : public core::SortHeaderClass {
public:
    explicit BrowseSort(datos::ViewManager* view) : view_(view) {}

    // The order is recorded first, so a test without a view still sees what the class asked for.
    // With a view, the rows are read from the start until Next fails and their codes joined by
    // blanks. A refused order leaves the function at the assertion, and shown keeps the previous
    // list.
    void ApplyOrder(std::string_view order) override {
        applied.emplace_back(order);
        if (!view_) return;
        const int rc = order.empty() ? view_->SetOrder(SRT_PORID) : view_->SetOrder(order);
        ASSERT_EQ(rc, 0) << order;
        view_->Reset();
        shown.clear();
        while (view_->Next() == 0) shown += (shown.empty() ? "" : " ") + std::string(std::string_view(SRT.ID_TIPO));
    }
    // With refused left empty, each named field is allowed; the comparison is exact, case
    // included.
    bool AllowColumn(std::string_view field) override { return field != refused; }

    // One entry for each ApplyOrder call; an empty entry means the list was sent back to its own
    // order.
    std::vector<std::string> applied;
    std::string shown;
    std::string refused;

private:
    datos::ViewManager* view_;
};

class SortHeaderTest : public ::testing::Test {
protected:
    // The old display is saved before the scripted one takes its place. The rows mix capitals with
    // small letters and hold the price 3 twice, so case handling and the tie-breaking term both
    // show in the results.
    void SetUp() override {
        previous_ = &rt::display();
        rt::install_display(&display_);
        ASSERT_EQ(Access_SRT_TIPOS.Open(), datos::kLevelBenign);
        add("1", "celular", 5);
        add("2", "Fax", 1);
        add("3", "beeper", 3);
        add("4", "Casa", 3);
        for (const datos::Field* f : std::initializer_list<const datos::Field*>{&SRT.ID_TIPO, &SRT.DESCRIPCION, &SRT.PRECIO})
            view.Project(*f);
        view.SetOrder(SRT_PORID);
        ASSERT_EQ(view.Open(), 0);
        w.open();
    }
    // Closing until nothing is open keeps a leftover opening from reaching the next test. The
    // former display goes back while display_ still exists, since the runtime would otherwise be
    // left with a destroyed one.
    void TearDown() override {
        view.Close();
        while (Access_SRT_TIPOS.opened()) Access_SRT_TIPOS.Close();
        rt::install_display(previous_);
    }

    static void add(const char* id, const char* descripcion, int precio) {
        SRT.ID_TIPO = id;
        SRT.DESCRIPCION = descripcion;
        SRT.PRECIO = rt::Decimal(precio);
        ASSERT_EQ(Access_SRT_TIPOS.TryInsert(), 0);
    }

    rt::Control& list() { return *w.find("?Lista"); }
    // Reads the header from the list's current format, marks included, with columns counted from
    // 1. If the format no longer parses, the parser's error text is returned, so the failing
    // comparison shows the cause.
    std::string header(int column) {
        std::string error;
        auto f = rt::parse_list_format(list().format, error);
        return f ? f->columns.at(static_cast<std::size_t>(column - 1)).header : error;
    }
    std::string headers() { return header(1) + " | " + header(2) + " | " + header(3); }

    // Only the descending colours are set. An ascending sort keeps the class's kHeaderBackground,
    // so the colour alone tells the direction.
    void init(BrowseSort& s, datos::ViewManager* v, const datos::Key* pk = &SRT_PORID) {
        s.Init(queue, list().number, pk, v);
        s.HdrSortBackColorDec = kDescHeader;
        s.ColSortBackColorDec = kDescCells;
    }
    int click(core::SortHeaderClass& s, std::initializer_list<std::pair<int, int>> clicks) {
        return click_headers(w, display_, s, clicks);
    }

    // Members are built in this order and destroyed in reverse, so the database must stay ahead of
    // the view that reads from it.
    TempDb db{[](db::Connection& c) { datos::create_schema(c); }};
    ClickDisplay display_;
    rt::Display* previous_ = nullptr;
    datos::ViewManager view{SRT_TIPOS};
    core::ValueQueue queue{kQueueFields};
    rt::Window w{window_of(kFormat), "Prueba"};
};

// The steps build on each other: the second one reverses only because the first left column 2
// sorted ascending. The view ignores case here even without UPPER in the term: beeper, Casa,
// celular, Fax gives 3 4 1 2, while a byte comparison would put Casa and Fax first.
TEST_F(SortHeaderTest, ClickSortsByTheColumnAndASecondClickReverses) {
    BrowseSort s(&view);
    init(s, &view);
    EXPECT_TRUE(list().shows_sort_column);
    const struct {
        int column, keycode;
        const char* headers;
        const char* order;      // as ApplyOrder receives it
        const char* shown;
        int sort_column;
        long header_colour;
    } steps[] = {
        {2, kPlain, "Cód. | Descripción[+] | Precio", "+SRT:DESCRIPCION,+SRT:ID_TIPO", "3 4 1 2", 2,
         core::SortHeaderClass::kHeaderBackground},
        {2, kPlain, "Cód. | Descripción[-] | Precio", "-SRT:DESCRIPCION,+SRT:ID_TIPO", "2 1 4 3", 2, kDescHeader},
        // The key is the sorted column itself: no second term for it.
        {1, kPlain, "Cód.[+] | Descripción | Precio", "+SRT:ID_TIPO", "1 2 3 4", 1, core::SortHeaderClass::kHeaderBackground},
        {3, kPlain, "Cód. | Descripción | Precio[+]", "+SRT:PRECIO,+SRT:ID_TIPO", "2 3 4 1", 3,
         core::SortHeaderClass::kHeaderBackground},
    };
    // In the last step the prices are 1 for code 2, 3 for codes 3 and 4, and 5 for code 1. The key
    // term appended to the order settles the tie, giving 2 3 4 1.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.order);
        // Clearing before the click lets the comparison below prove exactly one ApplyOrder call
        // per click.
        s.applied.clear();
        EXPECT_EQ(click(s, {{step.column, step.keycode}}), 1);
        EXPECT_EQ(headers(), step.headers);
        EXPECT_EQ(s.applied, std::vector<std::string>{step.order});
        EXPECT_EQ(s.shown, step.shown);
        EXPECT_EQ(list().sort_column, step.sort_column);
        EXPECT_EQ(list().sort_header_background, step.header_colour);
    }
}

TEST_F(SortHeaderTest, CtrlClickAddsColumnsAndReversesTheOneAlreadySorted) {
    BrowseSort s(&view);
    init(s, &view);
    // With more than one term each mark carries its rank, [+1] and [+2], where a single term shows
    // plain [+]. The code was chosen as a term itself, so the key is not appended again.
    click(s, {{3, kPlain}, {1, kCtrl}});
    EXPECT_EQ(headers(), "Cód.[+2] | Descripción | Precio[+1]");
    EXPECT_EQ(s.applied.back(), "+SRT:PRECIO,+SRT:ID_TIPO");
    EXPECT_EQ(s.shown, "2 3 4 1");

    // The term is reversed in place and keeps rank 2. Codes 3 and 4 share the price 3, so only
    // that pair changes places: 2 3 4 1 becomes 2 4 3 1.
    click(s, {{1, kCtrl | kShift}});   // Ctrl wins over Shift
    EXPECT_EQ(headers(), "Cód.[-2] | Descripción | Precio[+1]");
    EXPECT_EQ(s.applied.back(), "+SRT:PRECIO,-SRT:ID_TIPO");
    EXPECT_EQ(s.shown, "2 4 3 1");
    // The highlight follows the last sort column, in its direction.
    EXPECT_EQ(list().sort_column, 1);
    EXPECT_EQ(list().sort_cell_background, kDescCells);

    click(s, {{2, kCtrl}});
    EXPECT_EQ(headers(), "Cód.[-2] | Descripción[+3] | Precio[+1]");
    EXPECT_EQ(s.applied.back(), "+SRT:PRECIO,-SRT:ID_TIPO,+SRT:DESCRIPCION");

    // Without multiple columns Ctrl+click is a plain click: on the last clicked column it reverses.
    s.MultipleColumns = false;
    // The other terms are dropped, and the code comes back as the ascending key tail although it
    // was a descending term just before.
    click(s, {{2, kCtrl}});
    EXPECT_EQ(headers(), "Cód. | Descripción[-] | Precio");
    EXPECT_EQ(s.applied.back(), "-SRT:DESCRIPCION,+SRT:ID_TIPO");
}

TEST_F(SortHeaderTest, ShiftClickAnywhereReturnsTheListToItsOwnOrder) {
    for (int column : {1, 2, 0 /* outside the columns */}) {
        SCOPED_TRACE(column);
        BrowseSort s(&view);
        init(s, &view);
        click(s, {{2, kPlain}, {3, kCtrl}});
        s.applied.clear();
        // The class takes the event even for column 0, where there is no header to sort by.
        EXPECT_EQ(click(s, {{column, kShift}}), 1);
        EXPECT_EQ(headers(), "Cód. | Descripción | Precio");
        EXPECT_EQ(s.applied, std::vector<std::string>{""});
        EXPECT_EQ(s.shown, "1 2 3 4");
        EXPECT_EQ(list().sort_column, 0);
        EXPECT_EQ(s.LastKeyCode, core::SortHeaderClass::kPlainClick);
        // A plain click on the column Shift+clicked reverses; on another it sorts ascending.
        click(s, {{2, kPlain}});
        EXPECT_EQ(header(2), column == 2 ? "Descripción[-]" : "Descripción[+]");
        // The window outlives s, so the marks must be off the list before the next round's Init
        // reads the header texts.
        s.Kill();
    }
}

TEST_F(SortHeaderTest, RefusedClicksChangeNothing) {
    const struct {
        const char* what;
        int column;
        bool disable_non_view;
    } cases[] = {
        {"computed column, not read by the view", 4, true},
        {"hidden column", 5, true},
        {"beyond the last column", 9, true},
        {"outside the columns", 0, true},
        {"the sorted column when AllowColumn refuses it", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowseSort s(&view);
        init(s, &view);
        s.refused = "SRT:DESCRIPCION";
        click(s, {{1, kPlain}, {2, kCtrl}});   // the refusal bites only once the column is the last clicked
        const std::string before = list().format;
        s.applied.clear();
        // A refused click still counts as taken, but no order is applied and the format stays as
        // it was.
        EXPECT_EQ(click(s, {{c.column, kPlain}}), 1);
        EXPECT_TRUE(s.applied.empty());
        EXPECT_EQ(list().format, before);
        EXPECT_EQ(s.PrevSortOrder, 2);
        // A later Ctrl+click finds no term the refused click left behind.
        click(s, {{3, kCtrl}});
        EXPECT_EQ(s.applied.back(), "+SRT:ID_TIPO,+SRT:DESCRIPCION,+SRT:PRECIO");
        s.Kill();
    }
    // A field of the view's table that the view does not read is not sortable either.
    datos::ViewManager narrow{SRT_TIPOS};
    narrow.Project(SRT.ID_TIPO);
    narrow.Project(SRT.DESCRIPCION);
    BrowseSort n(nullptr);
    init(n, &narrow);
    EXPECT_TRUE(n.IsSortable("srt:descripcion"));
    EXPECT_FALSE(n.IsSortable("SRT:PRECIO"));
    click(n, {{3, kPlain}});
    EXPECT_TRUE(n.applied.empty());
    n.Kill();

    BrowseSort s(nullptr);
    init(s, &view);
    // With the check off, the computed column gets through. BrowseSort has no view here, so the
    // order is recorded and not run on a view that has no such field.
    s.DisableNonViewColumns = false;
    click(s, {{4, kPlain}});
    EXPECT_EQ(s.applied, std::vector<std::string>{"+LOC:CALC,+SRT:ID_TIPO"});
}

TEST_F(SortHeaderTest, TabChangeAndKillClearTheMarksAndTheHighlight) {
    BrowseSort s(&view);
    init(s, &view);
    click(s, {{2, kPlain}, {2, kPlain}});
    s.applied.clear();
    s.ClearSort();   // the browse's SetSort on a new tab
    EXPECT_EQ(headers(), "Cód. | Descripción | Precio");
    EXPECT_EQ(list().sort_column, 0);
    EXPECT_TRUE(s.QueueListSort.empty());
    EXPECT_TRUE(s.applied.empty());   // the browse sets its tab's order itself
    // Sorting ascending again shows that the direction was forgotten too: the column was
    // descending before ClearSort, and a remembered one would have been reversed.
    click(s, {{2, kPlain}});
    EXPECT_EQ(header(2), "Descripción[+]");

    s.Kill();
    EXPECT_EQ(headers(), "Cód. | Descripción | Precio");
    EXPECT_FALSE(s.Inited);
    EXPECT_EQ(click(s, {{2, kPlain}}), 0);
}

TEST_F(SortHeaderTest, InitRunsOnceAndNoCaseFollowsTheView) {
    BrowseSort with_view(&view);
    init(with_view, &view);
    EXPECT_FALSE(with_view.NoCase);
    // The odd arguments would show in ListControl and View if the second call got through.
    with_view.Init(queue, 99, nullptr, nullptr);   // a second Init changes nothing
    EXPECT_EQ(with_view.ListControl, list().number);
    EXPECT_EQ(with_view.View, &view);
    ASSERT_EQ(with_view.QueueListHeader.size(), 5u);
    EXPECT_EQ(with_view.QueueListHeader[1].ListHeaderText, "Descripción");
    EXPECT_EQ(with_view.QueueListHeader[1].FieldNo, 2);

    BrowseSort without(nullptr);
    // Without a view the class folds case by itself, so NoCase starts out true.
    init(without, nullptr);
    EXPECT_TRUE(without.NoCase);
}

TEST_F(SortHeaderTest, OrderFieldFoldsCaseOfTextColumnsOnly) {
    const struct {
        bool no_case, use_picture;
        const char* picture;
        const char* term;
    } cases[] = {
        {true, false, "@s50", "-UPPER(SRT:X)"},
        {true, false, "", "-UPPER(SRT:X)"},
        {true, false, "@n10.2", "-SRT:X"},
        {true, false, "@D6", "-SRT:X"},
        {true, false, "@t1", "-SRT:X"},
        {true, false, "@e12", "-SRT:X"},
        {false, false, "@s50", "-SRT:X"},
        {false, true, "@s50", "-UPPER(SRT:X)"},
        {false, true, "@S5", "-UPPER(SRT:X)"},
        {false, true, "@p##-##p", "-SRT:X"},   // a pattern picture is no string picture
        {false, true, "@n5", "-SRT:X"},
    };
    // OrderField works from the two flags and its arguments, so no Init is needed. The sign stays
    // outside the function: "-" and SRT:X with @s50 give -UPPER(SRT:X).
    core::SortHeaderClass s;
    for (const auto& c : cases) {
        s.NoCase = c.no_case;
        s.UsePictureForCase = c.use_picture;
        EXPECT_EQ(s.OrderField("-", "SRT:X", c.picture), c.term) << c.picture << " " << c.no_case << c.use_picture;
    }
}

TEST_F(SortHeaderTest, ListOverAQueueIsReSortedAndEndsWithTheKey) {
    BrowseSort s(nullptr);
    init(s, nullptr, &SRT_PORPRECIO);
    // The cells follow kQueueFields. There is no view, so the class has to move these rows itself,
    // and codes() reads the order they ended up in.
    queue.rows = {
        {"1", "celular", rt::Decimal(5), "", ""},
        {"2", "Fax", rt::Decimal(1), "", ""},
        {"3", "beeper", rt::Decimal(3), "", ""},
        {"4", "Casa", rt::Decimal(3), "", ""},
    };
    auto codes = [&] {
        std::string out;
        for (const auto& row : queue.rows) out += (out.empty() ? "" : " ") + row[0].text();
        return out;
    };
    const struct {
        int column;
        const char* order;
        const char* codes;
    } steps[] = {
        {2, "+UPPER(SRT:DESCRIPCION),-SRT:PRECIO,+SRT:ID_TIPO", "3 4 1 2"},
        {2, "-UPPER(SRT:DESCRIPCION),-SRT:PRECIO,+SRT:ID_TIPO", "2 1 4 3"},
        // The key's part is held whatever its direction in the order.
        {3, "+SRT:PRECIO,+SRT:ID_TIPO", "2 3 4 1"},
        {3, "-SRT:PRECIO,+SRT:ID_TIPO", "1 3 4 2"},
        // A folded term holds the key's part too.
        {1, "+UPPER(SRT:ID_TIPO),-SRT:PRECIO", "1 2 3 4"},
    };
    for (const auto& step : steps) {
        click(s, {{step.column, kPlain}});
        EXPECT_EQ(s.applied.back(), step.order);
        EXPECT_EQ(codes(), step.codes) << step.order;
    }
}

TEST(SortHeaderFormat, MarksLeaveTheRestOfTheFormatAsItWas) {
    ClickDisplay display;
    rt::Display* previous = &rt::display();
    rt::install_display(&display);
    // A group with a header of its own, a header with its own alignment, a column without one.
    const char* format = "[30L(2)|M~A~C(1)@s5@30L@s5@](60)|~Grupo~20R#1#~(B)~@n5@";
    rt::Window w(window_of(format), "Prueba");
    w.open();
    rt::Control& list = *w.find("?Lista");
    core::ValueQueue q(std::vector<std::string>{"SRT:ID_TIPO", "SRT:DESCRIPCION"});
    BrowseSort s(nullptr);
    s.Init(q, list.number);
    // A mark goes inside the tildes at the end of the header text, ahead of any alignment such as
    // C(1), and the group's own header is left alone. Column 2 has no header, so it gains one for
    // its mark; clearing leaves it as an empty ~~.
    const struct {
        int column, keycode;
        const char* format;
    } steps[] = {
        {2, kPlain, "[30L(2)|M~A~C(1)@s5@30L~[+]~@s5@](60)|~Grupo~20R#1#~(B)~@n5@"},
        {1, kCtrl, "[30L(2)|M~A[+2]~C(1)@s5@30L~[+1]~@s5@](60)|~Grupo~20R#1#~(B)~@n5@"},
        {3, kCtrl, "[30L(2)|M~A[+2]~C(1)@s5@30L~[+1]~@s5@](60)|~Grupo~20R#1#~(B)[+3]~@n5@"},
        {1, kShift, "[30L(2)|M~A~C(1)@s5@30L~~@s5@](60)|~Grupo~20R#1#~(B)~@n5@"},
    };
    for (const auto& step : steps) {
        click_headers(w, display, s, {{step.column, step.keycode}});
        EXPECT_EQ(list.format, step.format);
    }
    // The local display is about to go out of scope, so the former one must be back in place
    // first.
    rt::install_display(previous);
}

}  // namespace
