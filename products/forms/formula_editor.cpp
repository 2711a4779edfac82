/*
 * Lets the user write a price formula with the help of lists of functions, tables and fields, and
 * try it out before accepting it. The text is edited in a working copy: picking from a list
 * inserts the name at the last known caret place, and checking evaluates the copy against the
 * bound names and the current client. The caller's string changes only on accepting, so cancelling
 * leaves it alone. The formula names are bound while the window is open and released when it
 * closes, and evaluation depends on that.
 */
#include "products/forms/formula_editor.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "client_selection/pickers/tabbed_picker.h"
#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/display.h"
#include "outside/runtime/expression.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "products/services/formulas.h"
#include "reference/families/query_list_window.h"

namespace resources {

// Function texts are far longer than table and field names, hence 100 characters per column here
// against 35 and 50 below.
constexpr const char* kSyntaxFormat = "193L(2)|M@s100@200L(2)|M@s100@";
constexpr const char* kNamesFormat = "140L(2)|M@s35@200L(2)|M@s50@";

// The list labels are also what the class passes to show(), highlighted() and insert(), so a
// renamed control has to be renamed there too.
const rt::Lazy<rt::WindowDecl> P79_WINDOW([] { return rt::WindowDecl{
    .label = "P79$WINDOW",
    .title = "Editor de Fórmulas",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 520,
    .height = 330,
    .controls = {
        rt::group("?GFUN", "Funciones").at(4, 2, 300, 120).with({
            rt::list("?FUNCIONES").with_format(kSyntaxFormat).at(10, 12, 288, 90),
            rt::button("?APFUNCION", "     Aplicar Función").at(10, 104, 90, 14),
        }),
        rt::group("?GTAB", "Tablas").at(310, 2, 206, 120).with({
            rt::list("?TABLAS").with_format(kNamesFormat).at(316, 12, 194, 104),
        }),
        rt::control(rt::ctl::Text, "?LOC:DETALLE").with_use("LOC:DETALLE").at(4, 126, 300, 176),
        rt::list("?CAMPOS").with_format(kNamesFormat).at(310, 126, 206, 158),
        rt::button("?APCAMPO", "    Aplicar Campo").at(310, 286, 90, 14),
        rt::group("?GBOT", "").at(4, 306, 512, 22).with({
            rt::button("?COPIAR", "Copiar").at(8, 310, 50, 14),
            rt::button("?VERIFICAR", "&Verificar Sintaxis").with_icon("Verificar.ico").at(62, 310, 90, 14),
            rt::button("?ELEGIRCLI", "&Elegir Cliente").with_icon("elegir.ico").at(156, 310, 80, 14),
            rt::button("?ACEPTAR", "&Aceptar").with_icon("Aceptar.ico").at(384, 310, 60, 14),
            rt::button("?CLOSE", "&Cancelar").with_icon("Cancelar.ico").at(448, 310, 60, 14),
        }),
    },
}; });

}  // namespace resources

namespace {

using Row = reference::QueryQueue::Row;
namespace rs = classlib::resize;

// Limits the text while it is edited; what the caller gets back is limited separately by its own
// capacity.
constexpr std::size_t kFormulaChars = 10000;
constexpr std::size_t kNameChars = 35;
constexpr std::size_t kResultChars = 32;

struct Named {
    const char* name;
    const char* help;
};

// The first text is inserted whole, with the argument descriptions in it, for the user to replace:
// "SQRT( campo_o_valor_numerico )" doesn't evaluate as it stands. The order here is free, since
// the rows are sorted before they are shown.
constexpr Named kFunctions[] = {
    {"Sql( sentencia_sql )", "Ejecuta una sentencia sql."},
    {"Cant_Personas( fecha_en_formato_del_sistema )", "Cantidad de Clientes que Referencia + la Cantidad de Adherentes."},
    {"Cant_PersonasRef( fecha_en_formato_del_sistema )", "Cantidad de Clientes que Referencia"},
    {"Cant_Adherentes( fecha_en_formato_del_sistema )",
     "Cantidad de Adherentes del clientes + los adherentes de los clientes que referentes."},
    {"Si( expresion_lógica , valor_verdadero, valor_falso)", "Condición lógica."},
    {"LEN( campo_texto )", "Cantidad caracteres de un campo de tipo texto."},
    {"INRANGE( campo_o_valor_numerico, valor_minimo, valor_máximo )",
     "Devuelve verdadero si el campo se encuentar dentro de rango especificado."},
    {"CHOOSE( campo_o_valor_numérico , valor, valor [,valor...] ) o CHOOSE( condición [,valor,valor] )",
     "Retorna el valor elegido de la lista de los posibles valores."},
    {"CHR( valor_numerico )", "Retorna el carecter según valor ascii."},
    {"SQRT( campo_o_valor_numerico )", "Raiz cuadrada."},
    {"DEFORMAT( campo_o_valor_texto, mascara )", "Saca el formato de un texto."},
    {"FORMAT( campo_o_valor_texto, mascara )", "Formatea de un texto."},
    {"INLIST( campo_o_valor_texto, valores_texto_posibles [, valores_texto_posibles] [,...])",
     "Devuleve en que orden se encuentra el texto en la lista dada."},
    {"ROUND( campo_o_valor_numerico, orden )", "Redondea un valor."},
    {"CLIP( campo_texto )", "Saca los espacios de adelante y atras de un campo de tipo texto."},
    {"NUMERIC( campo_o_texto )", "Devuelve verdadero si el texto contiene un valor numérico."},
    {"VAL( caracter )", "Devuelve el valor ascii de caracter dado."},
    {"TODAY()", "Devuelve la fecha actual, el formato es la cantidad de dias desde 28/12/1800 hasta 31/12/9999."},
    {"DATE( mes, dia, año)", "Pasa la fecha a formato del sistema."},
    {"DAY( campo_o_fecha )", "Devuelve la el dia de la fecha dada."},
    {"MONTH( campo_o_fecha )", "Devuelve la el mes de la fecha dada."},
    {"YEAR( campo_o_fecha )", "Devuelve la el año de la fecha dada."},
    {"Edad( fecha_nacimiento_en_formato_del_sistema [, dia_base_en_formato_del_sistema ])",
     "Devuelve la edad (si no se pasa el dia base toma el dia actual)."},
    {"ABS( campo_o_valor_numérico )", "Valor absoluto."},
    {"INT( campo_o_valor_numérico )", "Parte entera de un valor numérico."},
    {"INSTRING( subtexto, campo_texto , [, paso] [,posición comienzo])",
     "Devuelve la posición de un \"subtexto\" de un campo de tipo texto."},
    {"SUB( campo_texto , posición_comienzo, longitud )", "Devuelve un \"subtexto\" de un campo de tipo texto."},
};

// The table list: its name, description and the table whose fields it shows (null: the globals).
struct TableRow {
    const char* name;
    const char* description;
    const char* table;
};

// The name shown and the name looked up can differ: "Comprobantes" shows the fields of "Cbtes".
// Names have to be unique, because fill_fields() finds the entry again by the name shown.
constexpr TableRow kTables[] = {
    {"Comprobantes", "", "Cbtes"},
    {"Clientes", "", "Clientes"},
    {"Productos", "", "Productos"},
    {"Productos_Comp", "Composición del producto.", "PRODUCTOS_COMP"},
    {"xParametros", "Parametros del sistema.", "xParametros"},
    {"Cbtes_Lotes", "Lotes de Comprobantes.", "CBTES_LOTES"},
    {"Globales", "Variables Globales", nullptr},
};

void sort_rows(std::vector<Row>& rows) {
    // Compares plain text, so capitals come before small letters: "SUB(" stands before "Si(", and
    // "xParametros" comes last among the tables.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a[0].text() < b[0].text(); });
}

// The two tables are the ones check() needs: it fetches a client and sets a date in the voucher
// record.
const rt::Lazy<core::FrameDesc> kFrame([] { return core::FrameDesc{
    .procedure = "Precio:Formulador",
    .window = &resources::P79_WINDOW,
    .close_button = "?CLOSE",
    .first_field = "?FUNCIONES",
    .tables = {&Cbtes, &Clientes},
    .enter_as_tab = true,
    .resize_strategy = classlib::kResizeSurface,
}; });

class FormulaEditor final : public core::ProcedureFrame {
public:
    // Keeps a reference to the caller's string, which has to outlive the window, and edits a copy
    // cut to 10000 characters.
    FormulaEditor(std::string& formula, std::size_t capacity)
        : ProcedureFrame(*kFrame), formula_(formula), capacity_(capacity),
          detalle_(rt::first_chars(formula, kFormulaChars)) {}

    int TakeEvent() override {
        const int rc = ProcedureFrame::TakeEvent();
        // A text box's caret is its "selected" place: before that character, from 1 (0: not told).
        if (event().control != 0 && event().control == control("?LOC:DETALLE"))
            if (const rt::Control* c = procedure_window().control(event().control)) pos_ = std::max(c->selected - 1, 0);
        return rc;
    }

    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        const int at = field();
        if (at == 0) return rc;
        // A double click on a row does the same as the button under the list, while a single click
        // only highlights.
        const bool twice = event().keycode == rt::MouseLeft2;
        if (at == control("?APFUNCION") || (twice && at == control("?FUNCIONES"))) insert("?FUNCIONES");
        else if (at == control("?APCAMPO") || (twice && at == control("?CAMPOS"))) insert("?CAMPOS");
        else if (at == control("?COPIAR")) copy();
        else if (at == control("?VERIFICAR")) check();
        else if (at == control("?ELEGIRCLI")) choose_client();
        else if (at == control("?ACEPTAR")) accept();
        return rc;
    }

    int TakeNewSelection() override {
        const int rc = ProcedureFrame::TakeNewSelection();
        // Another table highlighted means another set of fields; the other lists depend on
        // nothing.
        if (field() != 0 && field() == control("?TABLAS")) fill_fields();
        return rc;
    }

protected:
    int OwnInit() override {
        const int rc = ProcedureFrame::OwnInit();
        procedure_window().bind("LOC:DETALLE", &detalle_use_);
        return rc;
    }

    void AddToolbarTargets() override {
        // The two upper groups keep place and size, the button bar moves with the lower right
        // corner, and the text box takes up the growth by keeping its right and bottom margins.
        Resizer.SetStrategy(control("?GFUN"), rs::LockXPos | rs::LockYPos, rs::LockSize);
        Resizer.SetStrategy(control("?GTAB"), rs::LockXPos | rs::LockYPos, rs::LockSize);
        Resizer.SetStrategy(control("?GBOT"), rs::FixRight | rs::FixBottom, rs::LockSize);
        Resizer.SetStrategy(control("?LOC:DETALLE"), rs::LockXPos | rs::LockYPos, rs::ConstantRight | rs::ConstantBottom);
    }

    void BeforeRegistration() override {
        if (rt::Control* c = procedure_window().control(control("?LOC:DETALLE"))) c->font_name = "Courier";
        // Makes the formula names known to the evaluator; without it check() would find none of
        // them.
        FORMULAS_BINDEAR();
        bound_ = true;
        std::vector<Row> functions;
        for (const Named& f : kFunctions) functions.push_back({rt::Value(f.name), rt::Value(f.help)});
        sort_rows(functions);
        show("?FUNCIONES", functions);
        tables_.clear();
        for (const TableRow& t : kTables) tables_.push_back({rt::Value(t.name), rt::Value(t.description)});
        sort_rows(tables_);
        show("?TABLAS", tables_);
        // Has to follow show() for the tables, which highlights the first row when none is;
        // fill_fields() reads that row. After sorting it is "Cbtes_Lotes", so its fields are the
        // first ones seen.
        fill_fields();
    }

    void BeforeKill() override {
        // The flag keeps binding and releasing in pairs, also when the window ends before anything
        // was bound.
        if (bound_) FORMULAS_DESBINDEAR();
        bound_ = false;
    }

private:
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : 0;
    }

    void show(std::string_view list, const std::vector<Row>& rows) {
        if (rt::Control* c = procedure_window().control(control(list))) {
            reference::show_rows(*c, rows);
            // An existing highlight is kept; only a list without one gets its first row, and an
            // empty list stays at 0.
            if (c->selected == 0 && !rows.empty()) c->selected = 1;
        }
        procedure_window().display();
    }

    // The highlighted row's first column; empty when none is highlighted.
    std::string highlighted(std::string_view list) {
        const rt::Control* c = procedure_window().control(control(list));
        // Also catches a highlight beyond the end, as can remain when a list has become shorter.
        if (!c || c->selected < 1 || c->selected > static_cast<int>(c->rows.size())) return {};
        return c->rows[static_cast<std::size_t>(c->selected - 1)][0];
    }

    void fill_fields() {
        const std::string chosen = highlighted("?TABLAS");
        // With no table highlighted the old fields stay in the list.
        if (chosen.empty()) return;
        std::vector<Row> fields;
        for (const TableRow& t : kTables) {
            if (rt::clip(chosen) != t.name) continue;
            if (!t.table) {
                // The globals have no table definition to read, so their one name is given here.
                fields.push_back({rt::Value("GLO:Usuario_Actual"), rt::Value("Usuario Actual del Sistema")});
            } else if (const datos::TableDef* def = datos::find_table(t.table)) {
                for (const std::string& name : products::formula_field_names(*def))
                    fields.push_back({rt::Value(std::string(rt::first_chars(rt::clip(name), kNameChars))), rt::Value("")});
            }
        }
        sort_rows(fields);
        // Drops the highlight of the previous table, so show() puts it on the first row. Otherwise
        // row 40 of a long table could stay highlighted in a shorter one.
        if (rt::Control* c = procedure_window().control(control("?CAMPOS"))) c->selected = 0;
        show("?CAMPOS", fields);
    }

    // As a paste at the caret would: a blank and the name, the clipboard keeping them.
    void insert(std::string_view list) {
        const std::string name = highlighted(list);
        if (name.empty()) return;
        const std::string text = " " + name;
        rt::set_clipboard(text);
        Dbg_Traza("LOC:Pos: " + std::to_string(pos_));
        // Takes the text as it stands in the box before changing it, or what was just typed would
        // be overwritten by the older copy.
        Update();
        const std::size_t length = rt::char_count(detalle_);
        // The noted caret can lie beyond the text if that got shorter since; the name then goes at
        // the end.
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(pos_, 0)), length);
        // The caret counts characters but the string is cut by bytes. With a two-byte ñ, a caret
        // after two characters of "año" is at byte 3, and cutting at 2 would split the letter.
        const std::size_t byte = rt::first_chars(detalle_, at).size();
        detalle_ = std::string(rt::first_chars(detalle_.substr(0, byte) + text + detalle_.substr(byte), kFormulaChars));
        // The caret moves behind the inserted text, so a second name follows the first. After
        // "2*", with the caret at 2, " GLO:Usuario_Actual" adds 19 characters and gives 21, told
        // to the box as 22.
        pos_ = static_cast<int>(std::min(at + rt::char_count(text), kFormulaChars));
        if (rt::Control* c = procedure_window().control(control("?LOC:DETALLE"))) c->selected = pos_ + 1;
        procedure_window().display();
        procedure_window().select(control("?LOC:DETALLE"));
    }

    void copy() {
        Update();
        rt::set_clipboard(detalle_);
    }

    void check() {
        Update();
        // Fills the client record for the trial, since the formula can refer to its fields. The
        // result isn't tested: the check goes on without a client found.
        Access_Clientes.TryFetch(CLI_PORID);
        // The trial runs as if the voucher were dated today. This changes the shared voucher
        // record, not a copy.
        CBT.FECHA_D = rt::today();
        std::string error;
        // Evaluates the text really, rather than only parsing it, so an error that depends on the
        // current values is reported as a syntax error too.
        const auto value = rt::evaluate(detalle_, rt::thread_bindings(), &error);
        if (!value) {
            rt::display().beep();
            rt::message("Sintaxis erronea. " + error, "Error", rt::Icon::Exclamation, rt::kButtonOk);
            return;
        }
        // Only the display is shortened, to 32 characters; this value isn't handed to the caller.
        result_ = std::string(rt::first_chars(value->text(), kResultChars));
        rt::display().beep();
        rt::message("Sintaxis correcta. |Resultado provisorio: " + result_, "Éxito en al comprobación",
                    rt::Icon::Information, rt::kButtonOk);
    }

    void choose_client() {
        Update();
        // Set right before the call because it is a global, which any window opened in between
        // could change.
        GlobalRequest = 4;
        CLIENTES_ELEGIR();
        procedure_window().display();
    }

    void accept() {
        Update();
        // One place of the capacity is held back: a capacity of 256 takes at most 255 characters.
        // The test for 0 matters because the type is unsigned, and 0 - 1 would become a huge
        // limit.
        formula_ = std::string(rt::first_chars(detalle_, capacity_ > 0 ? capacity_ - 1 : 0));
        procedure_window().close();
    }

    std::string& formula_;
    std::size_t capacity_;
    std::string detalle_;
    rt::VarUse<std::string> detalle_use_{detalle_};
    // Caret place in characters from 0, kept from the last event of the text box or the last
    // insertion.
    int pos_ = 0;
    std::string result_;
    std::vector<Row> tables_;
    bool bound_ = false;
};

}  // namespace

// The string is passed by reference all the way to the editor, which writes to it in accept() and
// nowhere else.
void Precio_Formulador(std::string& formula, std::size_t capacity) {
    core::run_window_procedure<FormulaEditor>(formula, capacity);
}
