/*
 * Keeps the parameters of a data set in a list in memory, guarded by a mutex, and writes changes
 * to the xParametros table. Get loads the list on first use, copies the entry found into the
 * calling thread's t_current and lets GetTypedValue turn it into a value. A name that is not found
 * leads to an error box and, in interactive mode, through AskNew and Insert to a second Get.
 * Insert fills the list before it writes the row, while core::set_parameter writes the row first
 * and then updates a loaded list. Both writes run inside write_in_turn, which owns the transaction
 * and its repeats.
 */
#include "core/services/parameters.h"

#include <cstdint>
#include <functional>
#include <optional>

#include "core/services/zorvo_file.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/core.h"
#include "outside/db/connection.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

// set_parameter updates the list of this object, so a value it writes is seen at once by code that
// reads through XPARAM.
Zorvo_Parametros XPARAM;

namespace {

using Entry = Zorvo_Parametros::Entry;

constexpr const char* kCaption = "ERROR! - Zorvo_Parametros";
constexpr std::size_t kIdChars = 20;
// typed_columns cuts texts to these two limits, while value_of refuses a longer text, so a value
// given to set_parameter is not shortened silently.
constexpr std::size_t kTextChars = 40;
constexpr std::size_t kMemoChars = 5000;
constexpr int kDecimalScale = 4;

// The entry Get found last on this thread: GetTypedValue reads it.
thread_local Entry t_current;


std::string upper_clip(std::string_view text) { return rt::upper(rt::clip(text)); }

// Only the first 20 characters of a name count, in capitals and without trailing blanks.
std::string key_of(std::string_view name) {
    // The outer clip removes a blank that the cut can leave at the end: of "ABCDEFGHIJKLMNOPQRS
    // TUV" the first 20 characters end in a blank, and the key is the 19 letters before it.
    return std::string(rt::clip(rt::first_chars(upper_clip(name), kIdChars)));
}

std::string cut(std::string_view text, std::size_t chars) {
    return std::string(rt::first_chars(rt::clip(text), chars));
}

// Reads the runtime's error state at the moment of the call, so it has to be called before
// anything else changes that state.
std::string error_suffix() {
    return "||Error: (" + std::to_string(rt::error_code()) + ") " + rt::error_text() + ".";
}

void stop_box(const std::string& text, const char* caption = kCaption) {
    rt::display().beep();
    rt::message(text, caption, rt::Icon::Stop);
}

// The value columns of a row, each null but the one of the type; the entry gets the same value.
// nullopt for a type that is none of the system's.
std::optional<db::Params> typed_columns(const std::string& type, const rt::Value& value, Entry& entry) {
    // The six places follow the order of kValueColumns. An INTEGER 7 gives null, 7, null, null,
    // null, null, so an update also empties the column of the type the row had before.
    db::Params p(6, db::Null{});
    if (type == "STRING") {
        entry.text_value = cut(value.text(), kTextChars);
        p[0] = entry.text_value;
    } else if (type == "INTEGER") {
        entry.integer_value = static_cast<std::int32_t>(value.integer());
        p[1] = static_cast<std::int64_t>(entry.integer_value);
    } else if (type == "DATE") {
        entry.date_value = static_cast<rt::Date>(value.integer());
        p[2] = db::DateParam{entry.date_value};
    } else if (type == "TIME") {
        entry.time_value = static_cast<rt::Time>(value.integer());
        p[3] = db::TimeParam{entry.time_value};
    } else if (type == "DECIMAL") {
        entry.decimal_value = value.decimal().rounded(kDecimalScale);
        p[4] = entry.decimal_value;
    } else if (type == "MEMO") {
        entry.memo_value = cut(value.text(), kMemoChars);
        p[5] = entry.memo_value;
    } else if (type != "FOLDER") {
        return std::nullopt;
    }
    // A FOLDER arrives here with six nulls: it is a known type that holds no value, unlike an
    // unknown one, which gives nullopt.
    return p;
}

// The value columns, last of the row in this order.
constexpr const char* kValueColumns =
    "VALOR_STRING = ?, VALOR_INTEGER = ?, VALOR_DATE = ?, VALOR_TIME = ?, VALOR_DECIMAL = ?, VALOR_MEMO = ?";

// The row's one write, whether or not another workstation has just made it: a new row gets every
// column, a row that is there its type and value columns. Its parameters are upsert_params'.
std::string upsert_statement() {
    std::string columns, values;
    for (int i : xParametros.stored_fields()) {
        const std::string name = xParametros.prototype().field(i).name();
        // The key columns take their values from S, where they are bound once, and each other
        // column gets a placeholder of its own. The placeholders therefore run in this order: key,
        // type and values for the update, then the columns of the insert.
        const bool key = name == "ID_SET_DATOS" || name == "ID_PARAMETRO";
        columns += (columns.empty() ? "" : ", ") + name;
        values += (values.empty() ? "" : ", ") + (key ? "S." + name : std::string("?"));
    }
    return "MERGE INTO " + xParametros.sql_name() +
           " AS T USING (SELECT ? AS ID_SET_DATOS, ? AS ID_PARAMETRO) AS S"
           " ON T.ID_SET_DATOS = S.ID_SET_DATOS AND T.ID_PARAMETRO = S.ID_PARAMETRO"
           " WHEN MATCHED THEN UPDATE SET TIPO = ?, " +
           std::string(kValueColumns) + " WHEN NOT MATCHED THEN INSERT (" + columns + ") VALUES (" + values + ");";
}

// The row's columns in their order (row_params) as the upsert takes them: the key, the type and
// the value columns, then every column but the key.
db::Params upsert_params(const db::Params& row) {
    // Type and values go in twice, once for the update and once for the insert. The 13 entries of
    // row_params become 2 for the key, 7 for the update and 11 for the insert, 20 in all.
    db::Params p{row[0], row[1]};
    p.insert(p.end(), row.begin() + 6, row.end());
    p.insert(p.end(), row.begin() + 2, row.end());
    return p;
}

// Writes that take turns meet no conflict; one comes from a writer that does not (a statement of
// its own), and the next attempt goes through. Firebird answers a row's lock wait that ran out as a
// conflict too, so a few attempts are all a write makes.
constexpr int kWriteAttempts = 3;

// Runs write in a transaction of its own (on a server the saves take turns), made again while it
// meets a concurrent write of the same row. Answers write's refusal, or empty; throws the last
// attempt's failure.
std::string write_in_turn(const std::function<std::string(db::Connection&)>& write) {
    db::Connection& c = db::thread_connection();
    // write may run up to three times, so it has to reset whatever it fills outside itself, as
    // set_parameter does with w.
    for (int attempt = 1;; ++attempt) {
        // The depth before begin tells the handlers whether this attempt's transaction is still
        // open. From depth 0, a failure in write leaves depth 1 and is rolled back; a failure that
        // has already ended the transaction leaves 0, and a second rollback is avoided.
        const int depth = c.transaction_depth();
        c.begin();
        try {
            std::string refused = write(c);
            // An empty answer means the write is accepted. A refusal undoes the transaction and
            // goes back to the caller at once, without another attempt.
            if (refused.empty()) c.commit();
            else c.rollback();
            return refused;
        } catch (const db::Error& e) {
            if (c.transaction_depth() > depth) c.rollback();
            // A conflict in attempt 1 or 2 goes round the loop again. Any other database error,
            // and a conflict in attempt 3, is passed on with its original type.
            if (!e.conflict() || attempt == kWriteAttempts) throw;
        } catch (...) {
            if (c.transaction_depth() > depth) c.rollback();
            throw;
        }
    }
}

// The row's fixed columns followed by its value columns.
db::Params row_params(std::int16_t set, std::string_view id, std::string_view text, std::string_view description,
                      std::int16_t short_value, std::string_view long_text, std::string_view type,
                      const db::Params& values) {
    // upsert_params picks from this list by position: the key at 0 and 1, the type at 6 and the
    // value columns from 7. A column added or moved here must be followed there and must match the
    // order of stored_fields, from which the statement is built.
    db::Params p{static_cast<std::int64_t>(set), cut(id, kIdChars),   cut(text, kIdChars), cut(description, 80),
                 static_cast<std::int64_t>(short_value), cut(long_text, kMemoChars), cut(type, 10)};
    p.insert(p.end(), values.begin(), values.end());
    return p;
}

// The row written as upsert_statement writes it.
bool upsert(const db::Params& row) {
    try {
        // This write never refuses, so its answer is ignored and failure shows only as an
        // exception.
        write_in_turn([&](db::Connection& c) {
            c.execute(upsert_statement(), upsert_params(row));
            return std::string();
        });
        rt::clear_error();
        return true;
    } catch (const std::exception& e) {
        // The exception ends here. Insert sees only false and builds its message from the error
        // state.
        datos::set_db_error(e, "xParametros");
        return false;
    }
}

Entry entry_of(const xParametros_Record& r) {
    Entry e;
    // Stored ids pass through the same key_of as the names given to Get, so a row is found however
    // its id is capitalised.
    e.id = key_of(r.ID_PARAMETRO);
    e.description = std::string(rt::clip(r.DESCRIPCION));
    e.type = upper_clip(r.TIPO);
    // Texts keep the trailing blanks they have in the row; GetTypedValue removes them when the
    // value is read.
    e.text_value = std::string(r.VALOR_STRING);
    e.integer_value = r.VALOR_INTEGER;
    e.date_value = r.VALOR_DATE;
    e.time_value = r.VALOR_TIME;
    e.decimal_value = r.VALOR_DECIMAL;
    e.memo_value = std::string(r.VALOR_MEMO);
    return e;
}

// ---- The ask window ----

struct AskForm {
    std::int32_t set = 0;
    std::string id, description, type = "STRING";
    rt::Decimal decimal;
    std::string text;
    std::int32_t integer = 0;
    std::string memo;
    rt::Date date = 0;
    rt::Time time = 0;
};

// The value tabs in the order of the second sheet, with what clears each one's field.
struct ValueTab {
    const char* type;
    const char* tab;
    void (*clear)(AskForm&);
};
// Each type here must be spelled as in kTypeChoices and each tab label as in ask_window, because
// change_type uses the control it finds without a test for null.
const ValueTab kValueTabs[] = {
    {"DECIMAL", "?Tab:Decimal", [](AskForm& f) { f.decimal = rt::Decimal(); }},
    {"STRING", "?Tab:String", [](AskForm& f) { f.text.clear(); }},
    {"INTEGER", "?Tab:Integer", [](AskForm& f) { f.integer = 0; }},
    {"MEMO", "?Tab:Memo", [](AskForm& f) { f.memo.clear(); }},
    {"DATE", "?Tab:Date", [](AskForm& f) { f.date = 0; }},
    {"TIME", "?Tab:Time", [](AskForm& f) { f.time = 0; }},
};
// choice_of splits this list at the bars. FOLDER is not among the choices, so the ask window
// cannot create one.
constexpr const char* kTypeChoices = "STRING|INTEGER|DATE|TIME|DECIMAL|MEMO";

rt::ControlDecl field(std::string_view use, std::string_view picture) {
    // The label is the use name with a question mark before it: "LOC:Id" becomes "?LOC:Id". AskNew
    // finds the description field by such a label.
    return rt::entry("?" + std::string(use)).with_use(use).with_picture(picture);
}

std::vector<rt::ControlDecl> prompted(std::string_view prompt_text, rt::ControlDecl input) {
    // The elements of a braced list are evaluated from left to right, so the label is read before
    // input is moved from.
    return {rt::prompt(input.label + ":Prompt", prompt_text), std::move(input)};
}

rt::ControlDecl value_tab(std::string_view label, std::string_view text, std::string_view prompt_text,
                          rt::ControlDecl input) {
    return rt::tab(label, text).with(prompted(prompt_text, std::move(input)));
}

const rt::WindowDecl& ask_window() {
    // The declaration is built on the first call and kept for the life of the process, so the
    // returned reference stays valid and later windows share it.
    static const rt::WindowDecl decl = [] {
        std::vector<rt::ControlDecl> general;
        for (auto& pair : {prompted("Set Datos:", field("LOC:SetDatos", "@n-7")),
                           prompted("Id Parametro:", field("LOC:Id", "@s20")),
                           prompted("Descripcion:", field("LOC:Descripcion", "@s80")),
                           prompted("Tipo de Dato:", rt::control(rt::ctl::DropList, "?LOC:Tipo")
                                                         .with_use("LOC:Tipo")
                                                         .with_from(kTypeChoices))})
            general.insert(general.end(), pair.begin(), pair.end());
        rt::WindowDecl w;
        w.label = "P55$ASKWINDOW";
        w.title = "Actualizar la Tabla xParametros";
        w.mdi = false;
        w.controls = {
            rt::sheet("?Sheet1").with({rt::tab("?Tab:General", "General").with(std::move(general))}),
            rt::sheet("?Sheet2").with({
                value_tab("?Tab:Decimal", "Decimal", "Valor Decimal:", field("LOC:ValorDecimal", "@n-20.4")),
                value_tab("?Tab:String", "String", "Valor String:", field("LOC:ValorString", "@s40")),
                value_tab("?Tab:Integer", "Integer", "Valor Integer:", field("LOC:ValorInteger", "@n-14")),
                value_tab("?Tab:Memo", "Memo", "Valor Memo:",
                          rt::control(rt::ctl::Text, "?LOC:ValorMemo").with_use("LOC:ValorMemo")),
                value_tab("?Tab:Date", "Date", "Valor Date:", field("LOC:ValorDate", "@d6")),
                value_tab("?Tab:Time", "Time", "Valor Time:", field("LOC:ValorTime", "@t4")),
            }),
            rt::button("?Aceptar", "F2-Aceptar"),
            rt::button("?Cancelar", "F10-Cancelar"),
        };
        return w;
    }();
    return decl;
}

// CambiarTipo: show the chosen type's tab, empty the other types' values.
void change_type(rt::Window& w, AskForm& form) {
    // Changing the type discards what was typed for the other types, so going from INTEGER to DATE
    // and back shows 0 again.
    for (const ValueTab& t : kValueTabs) {
        if (form.type == t.type) w.select(w.find(t.tab)->number);
        else t.clear(form);
    }
    w.display();
}

// GuardarParametro: the value of the chosen type goes to Insert.
int save(Zorvo_Parametros& params, const AskForm& f) {
    // Whole-number types are widened to long long, and typed_columns narrows them again to the
    // type of their column. A type not named below travels as text, and Insert then decides
    // whether it knows the type.
    rt::Value value;
    const std::string type = upper_clip(f.type);
    if (type == "DECIMAL") value = f.decimal;
    else if (type == "INTEGER") value = static_cast<long long>(f.integer);
    else if (type == "MEMO") value = f.memo;
    else if (type == "DATE") value = static_cast<long long>(f.date);
    else if (type == "TIME") value = static_cast<long long>(f.time);
    else value = f.text;
    return params.Insert(f.id, f.type, f.description, "", value, 0, "");
}

// Prompts, sheets and tabs fall under default, so Enter passes over them, as it does over hidden
// and disabled controls.
bool takes_focus(const rt::Control& c) {
    switch (c.type) {
        case rt::ctl::Entry: case rt::ctl::Button: case rt::ctl::Check: case rt::ctl::List: case rt::ctl::Combo:
        case rt::ctl::Spin: case rt::ctl::Text: case rt::ctl::DropList: case rt::ctl::DropCombo:
        case rt::ctl::Radio:
            return !c.hidden && !c.disabled;
        default:
            return false;
    }
}

// A control on a tab that is not the chosen one of its sheet cannot be reached.
bool reachable(rt::Window& w, const rt::Control& c) {
    const rt::Control* tab = w.control(c.parent);
    // A control that does not sit directly on a tab, such as the two buttons, is reachable
    // whichever tab is chosen.
    if (!tab || tab->type != rt::ctl::Tab) return true;
    const rt::Control* sheet = w.control(tab->parent);
    if (!sheet) return true;
    auto tabs = w.children(sheet->number);
    // Choices count from 1 and a sheet with none yet counts as showing its first tab: choice 0
    // becomes 1 and is compared with tabs[0].
    const int chosen = sheet->choice < 1 ? 1 : sheet->choice;
    return chosen <= static_cast<int>(tabs.size()) && tabs[static_cast<std::size_t>(chosen - 1)] == tab->number;
}

// Enter moves on as Tab does.
void focus_next(rt::Window& w, int from) {
    const int last = w.last_control();
    for (int step = 1; step <= last; ++step) {
        // Control numbers start at 1, so the sum is wrapped from zero and shifted back. With last
        // 5 and from 4 the order is 5, 1, 2, 3, 4, which ends on the starting control. When none
        // qualifies, the focus stays where it is.
        const int n = (from - 1 + step) % last + 1;
        const rt::Control* c = w.control(n);
        if (c && takes_focus(*c) && reachable(w, *c)) {
            w.select(n);
            return;
        }
    }
}

// Rows count from 1. For row 2 of "STRING|INTEGER|DATE" the first bar is at 6, so start becomes 7,
// and the next bar at 14 gives the 7 characters of "INTEGER". A row outside the list gives an
// empty text.
std::string choice_of(std::string_view from, int row) {
    std::size_t start = 0;
    for (int i = 1;; ++i) {
        const std::size_t bar = from.find('|', start);
        if (i == row) return std::string(from.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) return {};
        start = bar + 1;
    }
}

}  // namespace

// ---- Zorvo_Parametros ----

int Zorvo_Parametros::Load() {
    // The rows are gathered here without the lock, so other threads go on reading the old list
    // until the new one is swapped in whole.
    std::map<std::string, Entry> fresh;
    datos::FileManager& file = Access_xParametros;
    int code = file.TryOpen();
    if (code == 0) {
        code = file.SetSQL("SELECT " + core::ZorvoFile::column_list(XPAR) + " FROM " + xParametros.sql_name() +
                               " WHERE ID_SET_DATOS = ? ORDER BY ID_PARAMETRO",
                           {static_cast<std::int64_t>(data_set())});
        while (code == 0 && (code = file.TryNext()) == 0) {
            Entry e = entry_of(XPAR);
            // emplace receives references, and the pair builds its key before its value, so e.id
            // is copied before e is moved from.
            fresh.emplace(e.id, std::move(e));   // the first of two ids that differ only in case wins
        }
        // Running out of rows is the normal end of the loop, so it counts as success; other codes
        // are returned to the caller.
        if (code == rt::kRecordNotAvailable) code = 0;
        XPAR.clear();   // the rows live on in the list, not in the thread's buffer
        file.Close();
    }
    // After a failure part way through, the list becomes empty rather than holding only some of
    // the parameters.
    if (code != 0) fresh.clear();
    std::lock_guard lock(mutex_);
    list_ = std::move(fresh);
    // This is set after a failed read too, so ensure_loaded does not repeat the read at each Get;
    // another try needs a direct call of Load.
    loaded_ = true;
    return code;
}

bool Zorvo_Parametros::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void Zorvo_Parametros::ensure_loaded() {
    // loaded and Load each take mutex_ themselves, so it is not held here.
    if (!loaded()) Load();
}

bool Zorvo_Parametros::find(const std::string& key, Entry& out) const {
    std::lock_guard lock(mutex_);
    auto it = list_.find(key);
    if (it == list_.end()) return false;
    // The entry is copied while the lock is held, because a reference into list_ would not survive
    // a Load on another thread.
    out = it->second;
    return true;
}

std::vector<Zorvo_Parametros::Entry> Zorvo_Parametros::entries() const {
    std::lock_guard lock(mutex_);
    // The result is a snapshot in key order, as std::map keeps it, and later writes do not show in
    // it.
    std::vector<Entry> out;
    for (const auto& [id, e] : list_) out.push_back(e);
    return out;
}

void Zorvo_Parametros::put_entry(Entry entry) {
    std::lock_guard lock(mutex_);
    std::string id = entry.id;
    // An entry with the same id is replaced, whereas Insert refuses one.
    list_[id] = std::move(entry);
}

rt::Value Zorvo_Parametros::Get(std::string_view name) {
    ensure_loaded();
    const std::string key = key_of(name);
    Entry found;
    if (find(key, found)) {
        // Since t_current belongs to the thread, a Get on another thread cannot change it before
        // GetTypedValue reads it. A name that is not found leaves the previous entry in place.
        t_current = std::move(found);
        return GetTypedValue(t_current.type);
    }
    // As the list's look-up leaves the runtime's error state.
    rt::set_error(rt::kEntryNotFound);
    return not_found(name, key, interactive());
}

rt::Value Zorvo_Parametros::not_found(std::string_view name, const std::string& key, bool interactive) {
    // The user sees the name as the caller wrote it; without interaction the message shows the key
    // that was really looked up, in capitals and at most 20 characters.
    const std::string shown = interactive ? std::string(rt::clip(name)) : key;
    std::string text = "Ocurrio un error al recuperar el parametro.|El parametro " + shown +
                       " no se ha podido encontrar en la base." + error_suffix();
    if (!interactive) {
        std::size_t count;
        {
            // The inner block releases the lock before the box opens, so other threads are not
            // held up while it waits for an answer.
            std::lock_guard lock(mutex_);
            count = list_.size();
        }
        stop_box(text + "||Cantidad de Parametros: " + std::to_string(count));
        return {};
    }
    stop_box(text);
    rt::display().beep();
    const int answer = rt::message("Quiere agregar este parametro?|Parametro:" + std::string(rt::clip(name)),
                                   "xParametros Interactivo", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo,
                                   rt::kButtonYes);
    // AskNew puts the new entry in the list, so the second Get finds it there. It looks for the
    // name first asked for: if the user saved under a different id, the search fails again and the
    // question comes back.
    if (answer == rt::kButtonYes && AskNew(name) == kDone) return Get(name);
    return {};
}

rt::Value Zorvo_Parametros::GetTypedValue(std::string_view type) {
    // The value comes from the last entry this thread's Get found, and the type argument only
    // picks which of its fields is returned. A call therefore makes sense only after a Get on the
    // same thread.
    const Entry& e = t_current;
    const std::string t = upper_clip(type);
    if (t == "STRING") return std::string(rt::clip(e.text_value));
    if (t == "INTEGER") return static_cast<long long>(e.integer_value);
    if (t == "DATE") return static_cast<long long>(e.date_value);
    if (t == "TIME") return static_cast<long long>(e.time_value);
    if (t == "DECIMAL") return e.decimal_value;
    if (t == "MEMO") return std::string(rt::clip(e.memo_value));
    if (t == "FOLDER") return {};
    stop_box("Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato desconocido.");
    rt::stop("XPARAMS : ERROR SERIO TIPO DE DATO NO RECONOCIDO = " + std::string(rt::clip(type)));
    return {};
}

int Zorvo_Parametros::AskNew(std::string_view name) {
    AskForm form;
    form.id = std::string(rt::clip(name));
    form.description = form.id;
    // These objects tie the form's fields to the window's controls. They are declared before the
    // window, so they are destroyed after it and it never holds a pointer to one that is gone.
    rt::VarUse<std::int32_t> set_use(form.set), integer_use(form.integer);
    rt::VarUse<std::string> id_use(form.id), description_use(form.description), type_use(form.type),
        text_use(form.text), memo_use(form.memo);
    rt::VarUse<rt::Decimal> decimal_use(form.decimal);
    rt::VarUse<rt::Date> date_use(form.date);
    rt::VarUse<rt::Time> time_use(form.time);

    rt::Window w(ask_window(), "Zorvo_Parametros.AskNew");
    const std::pair<const char*, rt::Use*> uses[] = {
        {"LOC:SetDatos", &set_use},         {"LOC:Id", &id_use},
        {"LOC:Descripcion", &description_use}, {"LOC:Tipo", &type_use},
        {"LOC:ValorDecimal", &decimal_use}, {"LOC:ValorString", &text_use},
        {"LOC:ValorInteger", &integer_use}, {"LOC:ValorMemo", &memo_use},
        {"LOC:ValorDate", &date_use},       {"LOC:ValorTime", &time_use},
    };
    for (const auto& [use_name, use] : uses) w.bind(use_name, use);
    const int tipo = w.find("?LOC:Tipo")->number;
    const int aceptar = w.find("?Aceptar")->number;
    const int cancelar = w.find("?Cancelar")->number;
    w.alert(rt::F2Key);
    w.alert(rt::F10Key);
    w.alert(rt::EnterKey);

    // Stays 0 when the window closes without a button or its key, and that counts as cancelled
    // below.
    int pressed = 0;
    auto press = [&](int button) {
        pressed = button;
        w.close();
    };
    // Runs before the window opens, so it appears with the tab of the default type, STRING,
    // already chosen.
    change_type(w, form);
    w.select(w.find("?LOC:Descripcion")->number);
    w.open();
    while (w.accept()) {
        const rt::Event& e = w.current();
        if (e.event == rt::event::NewSelection && e.control == tipo) {
            const rt::Control* list = w.control(tipo);
            // The type is taken from the highlighted row, so the tabs follow as the user moves
            // through the list, before the choice is accepted.
            if (list->selected > 0) form.type = choice_of(list->from, list->selected);
            change_type(w, form);
        } else if (e.event == rt::event::Accepted) {
            if (e.control == tipo) change_type(w, form);
            else if (e.control == aceptar || e.control == cancelar) press(e.control);
        } else if (e.event == rt::event::AlertKey) {
            // F2 and F10 do the same as the two buttons, whichever control has the focus.
            if (e.keycode == rt::F2Key) {
                press(aceptar);
            } else if (e.keycode == rt::F10Key) {
                press(cancelar);
            } else if (rt::Control* c = w.control(e.control); c && e.keycode == rt::EnterKey) {
                // Enter depends on the control: it adds a line at the end of the memo text,
                // presses a button, and moves on from any other control.
                if (c->type == rt::ctl::Text) {
                    c->screen += "\r\n";   // a new line, as Shift+Enter types it
                    w.update(c->number);
                } else if (c->type == rt::ctl::Button) {
                    press(c->number);
                } else {
                    focus_next(w, c->number);
                }
            }
        }
    }
    if (pressed != aceptar) return kCancelled;
    return save(*this, form);
}

int Zorvo_Parametros::Insert(std::string_view id, std::string_view type, std::string_view description,
                             const rt::Value& value) {
    return Insert(id, type, description, "", value, 0, "");
}

int Zorvo_Parametros::Insert(std::string_view id, std::string_view type, std::string_view description,
                             std::string_view text, const rt::Value& value, std::int16_t short_value,
                             std::string_view long_text) {
    const std::string add_failed = "Ocurrio un error al actualizar el registro de parametros.NO SE PUDO REALIZAR EL ADD DE PARAMETROS";
    // Every return after a successful Open passes through CloseFile, and a new early return has to
    // do the same.
    if (Access_xParametros.Open() != 0) {
        stop_box(add_failed + error_suffix());
        return kFailed;
    }
    Access_xParametros.UseFile();

    Entry entry;
    entry.id = key_of(id);
    entry.description = cut(description, 80);
    entry.type = upper_clip(type);
    // This also fills the value in entry, so it has to run before the entry is copied into the
    // list.
    const std::optional<db::Params> values = typed_columns(entry.type, value, entry);
    bool duplicate = false;
    {
        std::lock_guard lock(mutex_);
        // Test and addition share one lock, so two threads inserting the same id cannot both
        // succeed. Only the list is asked: a row that another workstation has added since the load
        // is not a duplicate here, and the upsert changes its type and value.
        duplicate = list_.count(entry.id) != 0;
        if (!duplicate && values) list_[entry.id] = entry;   // kept even when the row fails below
    }
    if (duplicate) {
        CloseFile();
        // The box is shown after the lock is released and the file closed, so neither is held
        // while the user reads it.
        stop_box("Ocurrio un error al insertar el registro de parametros.||Error: Registro ya existe.(2)",
                 "ERROR! - Zorvo_Parametros (2)");
        return kFailed;
    }
    if (!values) {
        CloseFile();
        stop_box("Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato no reconocido.Tipo de dato:" +
                 std::string(rt::clip(type)));
        return kFailed;
    }
    const bool written =
        upsert(row_params(data_set(), rt::clip(id), text, description, short_value, long_text, rt::clip(type), *values));
    if (!written) {
        // The error text is taken before CloseFile, so that it describes the failed write and not
        // the closing.
        const std::string why = error_suffix();
        CloseFile();
        stop_box(add_failed + why);
        return kFailed;
    }
    CloseFile();
    return kDone;
}

// A failed close is reported as kCancelled, not kFailed. Insert ignores the answer, so its own
// result depends on the write alone.
int Zorvo_Parametros::CloseFile() { return Access_xParametros.Close() == 0 ? kDone : kCancelled; }

// ---- core ----

namespace core {

namespace {

// The text of a --param as a value of the type; nullopt when it does not read as one.
std::optional<rt::Value> value_of(const std::string& type, std::string_view text) {
    text = rt::clip(rt::trim_left(text));
    // Blank text means an empty text or zero, according to the type. An unknown type gets zero
    // here as well and is refused afterwards by typed_columns.
    if (text.empty()) return type == "STRING" || type == "MEMO" ? rt::Value("") : rt::Value(0);
    if (type == "STRING" || type == "MEMO") {
        if (rt::char_count(text) > (type == "STRING" ? kTextChars : kMemoChars)) return std::nullopt;
        return rt::Value(text);
    }
    if (type == "DATE") {
        auto d = rt::date_from_iso(text);
        return d ? std::optional<rt::Value>(static_cast<long long>(*d)) : std::nullopt;
    }
    if (type == "TIME") {
        auto t = rt::time_from_iso(text);
        return t ? std::optional<rt::Value>(static_cast<long long>(*t)) : std::nullopt;
    }
    auto d = rt::Decimal::parse(text);
    if (!d) return std::nullopt;
    if (type == "DECIMAL") {
        auto fitted = d->fit(15, kDecimalScale);
        return fitted ? std::optional<rt::Value>(*fitted) : std::nullopt;
    }
    // The range test keeps the later conversion to 32 bits exact: 2147483647 is accepted and
    // 2147483648 is refused.
    if (type == "INTEGER" && d->scale() == 0 && d->fit(10, 0) && d->to_integer() >= INT32_MIN &&
        d->to_integer() <= INT32_MAX)
        return rt::Value(static_cast<long long>(d->to_integer()));
    return std::nullopt;
}

}  // namespace

namespace {

// What set_parameter writes: the entry and its value columns.
struct ParameterWrite {
    Zorvo_Parametros::Entry entry;
    bool exists = false;
    db::Params values;
};

// Reads the parameter's type and converts the value; why it cannot be written, or empty.
std::string prepare_parameter(std::string_view name, std::string_view value, ParameterWrite& w) {
    const std::string id = key_of(name);
    if (id.empty()) return "a parameter needs a name";
    // The key uses the shortened, capitalised id, the same form under which the entry goes into
    // the list.
    const db::Params key{static_cast<std::int64_t>(XPARAM.data_set()), id};
    try {
        // This is the connection write_in_turn works on, so when set_parameter calls, the type is
        // read inside the transaction that writes the row. check_parameter reads it without
        // opening one here.
        const db::Row row = db::thread_connection().first_row(
            "SELECT TIPO, DESCRIPCION FROM " + xParametros.sql_name() + " WHERE ID_SET_DATOS = ? AND ID_PARAMETRO = ?",
            key);
        Zorvo_Parametros::Entry& entry = w.entry;
        entry.id = id;
        w.exists = !row.empty();
        // An existing row keeps its type, whatever the value looks like. A new one becomes STRING
        // up to 40 characters and MEMO from 41, so a new parameter given "12" is a STRING.
        entry.type = w.exists ? upper_clip(row[0].text())
                              : (rt::char_count(rt::clip(value)) > kTextChars ? "MEMO" : "STRING");
        entry.description = w.exists ? row[1].text() : std::string(rt::clip(name));
        // Refused here because typed_columns accepts a FOLDER, and the value given would be
        // dropped without a word.
        if (entry.type == "FOLDER") return "parameter " + id + " is a FOLDER and holds no value";
        const std::optional<rt::Value> typed = value_of(entry.type, value);
        const std::optional<db::Params> values = typed ? typed_columns(entry.type, *typed, entry) : std::nullopt;
        if (!values)
            return "parameter " + id + " of type \"" + entry.type + "\" cannot take the value \"" +
                   std::string(value) + "\"";
        // Set only when every test has passed; after a refusal w is incomplete and must not be
        // written.
        w.values = *values;
    } catch (const std::exception& e) {
        return std::string("cannot read parameter ") + id + ": " + e.what();
    }
    return {};
}

}  // namespace

std::string check_parameter(std::string_view name, std::string_view value) {
    // The prepared write is thrown away: this gives the same answer as the tests in set_parameter
    // but changes neither the table nor the list.
    ParameterWrite w;
    return prepare_parameter(name, value, w);
}

std::string set_parameter(std::string_view name, std::string_view value) {
    ParameterWrite w;
    try {
        // The type the value is read as is the one the row has as it is written.
        std::string why = write_in_turn([&](db::Connection& c) {
            // An earlier attempt may have filled w from a row that has changed since, so each
            // attempt starts from an empty one.
            w = {};
            if (std::string refused = prepare_parameter(name, value, w); !refused.empty()) return refused;
            // The description and the blank fixed columns matter only for a new row, since the
            // statement changes just the type and value columns of an existing one.
            c.execute(upsert_statement(), upsert_params(row_params(XPARAM.data_set(), rt::clip(name), "",
                                                                   w.entry.description, 0, "", w.entry.type, w.values)));
            return std::string();
        });
        if (!why.empty()) return why;
        // The list changes only after the commit, so it never shows a value that was rolled back.
        // A list not yet loaded is left alone, because its first Load will read the new row from
        // the table.
        if (XPARAM.loaded()) XPARAM.put_entry(std::move(w.entry));
    } catch (const std::exception& e) {
        return std::string("cannot write parameter ") + key_of(name) + ": " + e.what();
    }
    return {};
}

}  // namespace core
