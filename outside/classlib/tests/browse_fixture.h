#pragma once
// Lists over small tables for the browse's tests: the tables, a picker window built like the
// select browses (list, "&Elegir", three tabs with their entries, "Cancelar", update buttons),
// and a display that plays a script and answers message boxes as told.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "outside/classlib/browse.h"
#include "outside/classlib/locators.h"
#include "outside/classlib/tests/script_display.h"
#include "outside/classlib/toolbar.h"
#include "outside/classlib/window_manager.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "testing/temp_db.h"

// Telephone-like types: a code and a description.
struct TST_BTIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID{this, "ID", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(TST_BTIPOS, BTIP, TST_BTIPOS_Record)
extern const datos::Key BTIP_PORID, BTIP_PORDESCRIP;

struct TST_BPAISES_Record : datos::Record {
    using Record::Record;
    datos::String ID_PAIS{this, "ID_PAIS", 3};
    datos::String DESCRIPCION{this, "DESCRIPCION", 50};
};
MOLTRA_DECLARE_TABLE(TST_BPAISES, BPAI, TST_BPAISES_Record)
extern const datos::Key BPAI_PORID;

// Provinces of a country, by country and code.
struct TST_BPROVINCIAS_Record : datos::Record {
    using Record::Record;
    datos::String ID_PAIS{this, "ID_PAIS", 3};
    datos::String ID_PROVINCIA{this, "ID_PROVINCIA", 3};
    datos::String DESCRIPCION{this, "DESCRIPCION", 50};
};
MOLTRA_DECLARE_TABLE(TST_BPROVINCIAS, BPRO, TST_BPROVINCIAS_Record)
extern const datos::Key BPRO_PORPAIS_ID, BPRO_PORDESCRIP;

// Controls of the picker window, by number.
namespace picker {
inline constexpr int List = 1, Elegir = 2, Sheet = 3, DescEntry = 6, PlusEntry = 9, CodeEntry = 11,
                     Cancelar = 12, Agregar = 13, Cambiar = 14, Borrar = 15;
}

// A display that plays a ScriptDisplay's steps and answers message boxes from `answers` (the
// box's default when none is left).
class BrowseDisplay final : public rt::Display {
public:
    BrowseDisplay();
    ~BrowseDisplay() override;

    void open(rt::Window& w) override { script.open(w); }
    void update(rt::Window& w) override { script.update(w); }
    void close(rt::Window& w) override { script.close(w); }
    rt::Input next_input(rt::Window& w) override { return script.next_input(w); }
    int message(const rt::Message& m) override;
    std::optional<std::string> file_dialog(const rt::FileDialog& d) override { return script.file_dialog(d); }
    bool printer_dialog(std::string& p) override { return script.printer_dialog(p); }
    int popup(rt::Window& w, const std::vector<std::string>& items) override { return script.popup(w, items); }
    std::string name() const override { return "browse-test"; }

    // Writes the list as the user sees it (page_text) into `seen`, then goes on with the script.
    BrowseDisplay& look(std::vector<std::string>& seen);
    // Runs `fn` on the window when the script gets there.
    BrowseDisplay& at(std::function<void(rt::Window&)> fn);
    BrowseDisplay& input(rt::Input::Kind kind, int control, int row);
    BrowseDisplay& select(int row);
    BrowseDisplay& choose(int row);   // double-click
    BrowseDisplay& tab(int tab);
    BrowseDisplay& key(int keycode, int control = picker::List);
    BrowseDisplay& type(int control, std::string text);
    BrowseDisplay& press(int control);
    BrowseDisplay& type_focused(std::string text);   // into the control with the focus
    BrowseDisplay& key_focused(int keycode);

    ScriptDisplay script;
    std::deque<int> answers;
};

// The list's rows by their last column, "|"-joined, the highlighted one marked: "Fax|>Fijo|Móvil".
std::string page_text(const rt::Window& w, int list = picker::List);

// The window of the pickers: the list, "&Elegir", the sheet (tabs "Por Descripción", "(+)" and
// "Por Código" with their entries), "Cancelar", "&Agregar", "&Cambiar", "&Borrar".
rt::WindowDecl picker_window(const std::string& format, const std::string& description_use = "BTIP:DESCRIPCION",
                             const std::string& code_use = "BTIP:ID");

// A picker shaped as the family builds one. Without `configure` it lists TST_BTIPOS with order 1
// "(+)" (contains), order 2 "Por Código" (entry locator on the code, case kept) and order 3
// "Por Descripción" (begins with); the description locators ignore case. Tab n >= 2 shows order
// n - 1 and tab 1 the last order.
class TestPicker : public classlib::WindowManager {
public:
    class List : public classlib::BrowseClass {
    public:
        explicit List(TestPicker& owner) : owner_(owner) {}
        bool ResetSort(bool force) override;
        int ValidateRecord() override;
        void SetQueueRecord() override;
        int Open() override;

    private:
        TestPicker& owner_;
    };

    TestPicker();   // the TST_BTIPOS picker
    TestPicker(const datos::TableDef& table, datos::RelationManager& relation, const rt::WindowDecl& decl);
    int Init() override;
    int Kill() override;
    using WindowManager::Run;
    int Run(int number, int request) override;
    // The TST_BTIPOS orders and fields described above.
    void tipos_orders();
    void tipos_fields();   // the window's two columns: code and description

    rt::Window window;
    datos::ViewManager view;
    datos::RelationManager& relation;
    classlib::BrowseQueue queue;
    List list{*this};
    classlib::FilterLocatorClass contains, begins;
    classlib::EntryLocatorClass by_code;
    classlib::ToolbarClass toolbar;

    // What a test sets before Run.
    int lines = 5;
    bool hide_select = true;
    bool update_buttons = false;                           // the three buttons; with `form`, form number 1
    std::function<void(TestPicker&)> configure;            // sort orders, locators, fields
    std::function<int()> validate;                         // the member's check after the class's
    std::function<void()> queue_record;                    // before the class's SetQueueRecord
    std::function<void(TestPicker&)> on_open;              // before the view opens
    std::function<int(int request)> form;                  // the form the update buttons call
    std::vector<std::string> runs;                         // "number request" of each Run
};

class BrowseTest : public ::testing::Test {
protected:
    BrowseTest();
    ~BrowseTest() override;

    static void add_tipo(const std::string& id, const std::string& descripcion, int activo = 1);
    static void add_pais(const std::string& id, const std::string& descripcion);
    static void add_provincia(const std::string& pais, const std::string& id, const std::string& descripcion);
    // The SELECT statements sent on this thread since the last call.
    std::vector<std::string> selects();
    void forget_statements();
    std::string rows(const std::string& sql);

    TempDb db;
    BrowseDisplay display;
    std::size_t log_mark_ = 0;
};
