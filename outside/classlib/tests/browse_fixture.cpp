/*
 * Supports the browse tests with three tables, a scripted display, a picker window and a database
 * fixture. A test inserts rows through BrowseTest, queues steps on BrowseDisplay and runs
 * TestPicker, whose hooks and flags must be set before Init reads them. Each step runs against the
 * window and hands it an input. Results come back as page texts, recorded messages and runs, and
 * the logged SELECTs.
 */
#include "outside/classlib/tests/browse_fixture.h"

#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"

MOLTRA_DEFINE_TABLE(TST_BTIPOS, BTIP, TST_BTIPOS_Record, "TST_BTIPOS")
MOLTRA_DEFINE_KEY(BTIP_PORID, TST_BTIPOS, "BTIP:PorId", datos::kPrimary, "ID")
MOLTRA_DEFINE_KEY(BTIP_PORDESCRIP, TST_BTIPOS, "BTIP:PorDescrip", datos::kNoCase, "DESCRIPCION")

MOLTRA_DEFINE_TABLE(TST_BPAISES, BPAI, TST_BPAISES_Record, "TST_BPAISES")
MOLTRA_DEFINE_KEY(BPAI_PORID, TST_BPAISES, "BPAI:PorId", datos::kPrimary, "ID_PAIS")

MOLTRA_DEFINE_TABLE(TST_BPROVINCIAS, BPRO, TST_BPROVINCIAS_Record, "TST_BPROVINCIAS")
MOLTRA_DEFINE_KEY(BPRO_PORPAIS_ID, TST_BPROVINCIAS, "BPRO:PorPais_Id", datos::kPrimary, "ID_PAIS", "ID_PROVINCIA")
MOLTRA_DEFINE_KEY(BPRO_PORDESCRIP, TST_BPROVINCIAS, "BPRO:PorDescrip", datos::kNoCase, "DESCRIPCION")
MOLTRA_DEFINE_RELATION(TST_BPROVINCIAS, TST_BPAISES, BPAI_PORID, "ID_PAIS")

// ---- Display ----

BrowseDisplay::BrowseDisplay() { rt::install_display(this); }

// Leaves no pointer to this object behind. It does not bring back a display installed earlier, so
// the lifetimes of two must not overlap.
BrowseDisplay::~BrowseDisplay() { rt::install_display(nullptr); }

int BrowseDisplay::message(const rt::Message& m) {
    script.messages.push_back(m);
    // With no answer queued the default button is taken, so a test queues answers only where it
    // wants another; they are used up in order.
    if (answers.empty()) return m.default_button;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

BrowseDisplay& BrowseDisplay::at(std::function<void(rt::Window&)> fn) {
    script.then([fn = std::move(fn)](rt::Window& w) {
        fn(w);
        return ScriptDisplay::input(rt::Input::Wake);
    });
    return *this;
}

BrowseDisplay& BrowseDisplay::look(std::vector<std::string>& seen) {
    // seen is held by reference and filled when the step runs, so it must outlive the script.
    return at([&seen](rt::Window& w) { seen.push_back(page_text(w)); });
}

BrowseDisplay& BrowseDisplay::input(rt::Input::Kind kind, int control, int row) {
    script.then([kind, control, row](rt::Window&) {
        rt::Input in = ScriptDisplay::input(kind, control);
        in.row = row;
        return in;
    });
    return *this;
}

BrowseDisplay& BrowseDisplay::select(int row) { return input(rt::Input::Select, picker::List, row); }

BrowseDisplay& BrowseDisplay::choose(int row) { return input(rt::Input::Choose, picker::List, row); }

BrowseDisplay& BrowseDisplay::tab(int tab) { return input(rt::Input::Tab, picker::Sheet, tab); }

BrowseDisplay& BrowseDisplay::key(int keycode, int control) {
    script.key(keycode, control);
    return *this;
}

BrowseDisplay& BrowseDisplay::type(int control, std::string text) {
    script.type(control, std::move(text));
    return *this;
}

BrowseDisplay& BrowseDisplay::press(int control) {
    script.press(control);
    return *this;
}

BrowseDisplay& BrowseDisplay::type_focused(std::string text) {
    script.then([text](rt::Window& w) {
        // The focus is read when the step runs, not when it is queued, so earlier steps may move
        // it.
        rt::Input in = ScriptDisplay::input(rt::Input::Type, w.focus());
        in.text = text;
        return in;
    });
    return *this;
}

BrowseDisplay& BrowseDisplay::key_focused(int keycode) {
    script.then([keycode](rt::Window& w) {
        rt::Input in = ScriptDisplay::input(rt::Input::Key, w.focus());
        in.keycode = keycode;
        return in;
    });
    return *this;
}

// Each row shows by its last cell, the selected one marked: rows Uno and Dos with the second
// selected give "Uno|>Dos". A missing control gives "?", an empty list an empty string.
std::string page_text(const rt::Window& w, int list) {
    const rt::Control* c = w.control(list);
    if (!c) return "?";
    std::string out;
    for (std::size_t i = 0; i < c->rows.size(); ++i) {
        if (i) out += "|";
        if (static_cast<int>(i) + 1 == c->selected) out += ">";
        out += c->rows[i].empty() ? "" : c->rows[i].back();
    }
    return out;
}

// ---- The picker ----

rt::WindowDecl picker_window(const std::string& format, const std::string& description_use, const std::string& code_use) {
    rt::WindowDecl d;
    d.label = "P00$BROWSE";
    d.title = "Elegir";
    // The entries on the first two tabs share description_use, so LocatorClass::UpdateWindow fills
    // both when that name matches the field's label.
    d.controls = {
        rt::list("?List").with_format(format).at(0, 0, 200, 100),
        rt::button("?Elegir", "&Elegir"),
        rt::sheet("?CurrentTab").with({
            rt::tab("?Tab1", "Por Descripción").with({
                rt::prompt("?Prompt1", "Búsqueda Rápida :"),
                rt::entry("?Descripcion").with_use(description_use).with_picture("@s50"),
            }),
            rt::tab("?Tab2", "(+)").with({
                rt::prompt("?Prompt2", "Búsqueda Rápida :"),
                rt::entry("?Descripcion:2").with_use(description_use).with_picture("@s50"),
            }),
            rt::tab("?Tab3", "Por Código").with({rt::entry("?Codigo").with_use(code_use).with_picture("@s10")}),
        }),
        rt::button("?Cancelar", "Cancelar"),
        rt::button("?Agregar", "&Agregar"),
        rt::button("?Cambiar", "&Cambiar"),
        rt::button("?Borrar", "&Borrar"),
    };
    return d;
}

TestPicker::TestPicker()
    : TestPicker(TST_BTIPOS, Relate_TST_BTIPOS, picker_window("40C(2)|M~Cód.~@s10@80L(2)|M~Descripcion~C@s50@")) {}

TestPicker::TestPicker(const datos::TableDef& table, datos::RelationManager& relate, const rt::WindowDecl& decl)
    : window(decl, "Tst:Elegir"), view(table), relation(relate) {}

bool TestPicker::List::ResetSort(bool force) {
    const rt::Control* sheet = window() ? window()->control(picker::Sheet) : nullptr;
    const int tab = sheet ? std::max(sheet->choice, 1) : 1;
    // Tab 1 takes the last order added and later tabs count from the first: with three orders,
    // tabs 1, 2 and 3 give orders 3, 1 and 2. A window without a sheet counts as tab 1.
    return SetSort(tab >= 2 ? tab - 1 : OrderCount(), force);
}

int TestPicker::List::ValidateRecord() {
    const int verdict = BrowseClass::ValidateRecord();
    // The test's own check sees only records the base class has accepted, so it can reject more
    // but not let one back in.
    if (verdict == datos::kRecordOK && owner_.validate) return owner_.validate();
    return verdict;
}

void TestPicker::List::SetQueueRecord() {
    if (owner_.queue_record) owner_.queue_record();
    BrowseClass::SetQueueRecord();
}

int TestPicker::List::Open() {
    if (owner_.on_open) owner_.on_open(owner_);
    return BrowseClass::Open();
}

int TestPicker::Init() {
    // GlobalRequest carries the caller's request. It is cleared below once the base Init has
    // answered zero, so a window opened later does not inherit it.
    Request = GlobalRequest;
    if (const int rc = WindowManager::Init()) return rc;
    FirstField = picker::List;
    GlobalRequest = 0;
    GlobalResponse = 0;
    AddItem(picker::Cancelar, Request == SelectRecord ? RequestCancelled : RequestCompleted);
    relation.Open();
    FilesOpened = true;
    list.SelectControl = picker::Elegir;
    list.HideSelect = hide_select;
    list.Init(picker::List, view, queue, relation, *this);
    if (update_buttons && Request != ViewRecord) {
        list.InsertControl = picker::Agregar;
        list.ChangeControl = picker::Cambiar;
        list.DeleteControl = picker::Borrar;
    }
    Open(window);
    window.control(picker::List)->row_height = 10;
    list.Lines = lines;
    // configure takes the place of tipos_orders, so it must add the orders and fields itself.
    if (configure) {
        configure(*this);
    } else {
        tipos_orders();
    }
    if (update_buttons && form) list.AskProcedure = 1;
    AddItem(toolbar);
    toolbar.Init();
    list.AddToolbarTarget(toolbar);
    SetAlerts();
    return classlib::kLevelBenign;
}

void TestPicker::tipos_orders() {
    // ResetSort relies on the order of these calls: contains belongs to order 1, by_code to 2 and
    // begins to 3.
    list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
    list.AddLocator(contains);
    contains.Init(picker::DescEntry, BTIP.DESCRIPCION, true, list);
    contains.Contains = true;
    list.AddSortOrder(nullptr, BTIP_PORID);
    list.AddLocator(by_code);
    by_code.Init(picker::CodeEntry, BTIP.ID, false, list);
    list.AddSortOrder(nullptr, BTIP_PORDESCRIP);
    list.AddLocator(begins);
    begins.Init(picker::DescEntry, BTIP.DESCRIPCION, true, list);
    tipos_fields();
}

void TestPicker::tipos_fields() {
    list.AddField(BTIP.ID);
    list.AddField(BTIP.DESCRIPCION);
}

int TestPicker::Kill() {
    const int rc = WindowManager::Kill();
    // The relation is closed only after a benign answer from the base class, and only if Init got
    // as far as opening it.
    if (rc != classlib::kLevelBenign) return rc;
    if (FilesOpened) relation.Close();
    return rc;
}

int TestPicker::Run(int number, int request) {
    // Number 1 with request 3 is recorded as "1 3". This comes before the early return, so view
    // requests are recorded too.
    runs.push_back(std::to_string(number) + " " + std::to_string(request));
    WindowManager::Run(number, request);
    if (Request == ViewRecord) return RequestCancelled;
    GlobalRequest = static_cast<std::uint8_t>(request);
    return form ? form(request) : RequestCancelled;
}

// ---- Fixture ----

BrowseTest::BrowseTest() : db([](db::Connection& c) { datos::create_schema(c); }) {
    rt::clear_error();
    // Statements logged up to here are kept out of selects().
    log_mark_ = db::thread_statement_log().size();
}

BrowseTest::~BrowseTest() {
    // A table may have been opened more than once, so Close repeats until opened() answers zero;
    // clearing the buffers keeps one test's values out of the next.
    for (const datos::TableDef* t : {&TST_BTIPOS, &TST_BPAISES, &TST_BPROVINCIAS}) {
        while (t->access().opened()) t->access().Close();
        t->buffer().clear();
    }
    GlobalRequest = 0;
    GlobalResponse = 0;
}

void BrowseTest::add_tipo(const std::string& id, const std::string& descripcion, int activo) {
    db::thread_connection().execute("INSERT INTO TST_BTIPOS (ID, DESCRIPCION, ACTIVO) VALUES (?, ?, ?)",
                                    {id, descripcion, static_cast<std::int64_t>(activo)});
}

void BrowseTest::add_pais(const std::string& id, const std::string& descripcion) {
    db::thread_connection().execute("INSERT INTO TST_BPAISES (ID_PAIS, DESCRIPCION) VALUES (?, ?)", {id, descripcion});
}

void BrowseTest::add_provincia(const std::string& pais, const std::string& id, const std::string& descripcion) {
    db::thread_connection().execute("INSERT INTO TST_BPROVINCIAS (ID_PAIS, ID_PROVINCIA, DESCRIPCION) VALUES (?, ?, ?)",
                                    {pais, id, descripcion});
}

void BrowseTest::forget_statements() {
    db::thread_statement_log().clear();
    log_mark_ = 0;
}

std::vector<std::string> BrowseTest::selects() {
    std::vector<std::string> out;
    const auto& log = db::thread_statement_log();
    // A log shorter than the mark was emptied since the last call, so reading starts again.
    if (log_mark_ > log.size()) log_mark_ = 0;
    // With the mark at 10 and a size of 14, entries 10 to 13 are read and the next call starts at
    // 14. Only text beginning with capital SELECT counts.
    for (std::size_t i = std::max(log_mark_, log.first()); i < log.size(); ++i)
        if (log[i].sql.rfind("SELECT", 0) == 0) out.push_back(log[i].sql);
    log_mark_ = log.size();
    return out;
}

std::string BrowseTest::rows(const std::string& sql) {
    // Columns are joined by a blank and rows by " | ": two rows of two columns read "A Uno | B
    // Dos".
    std::string out;
    auto cursor = db::thread_connection().query(sql);
    while (cursor->next()) {
        if (!out.empty()) out += " | ";
        for (int i = 0; i < cursor->column_count(); ++i) out += (i ? " " : "") + cursor->column(i).text();
    }
    return out;
}
