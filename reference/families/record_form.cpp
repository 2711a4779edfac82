#include "reference/families/record_form.h"

#include <algorithm>
#include <stdexcept>

#include "outside/datos/file_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/table.h"
#include "outside/datos/transactions.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace reference {

// ---- Look-ups ----

LookupDesc::LookupDesc(std::string_view entry, std::string_view button, const datos::Key& key)
    : entry_(entry), button_(button), key_(&key) {}

LookupDesc& LookupDesc::copy(std::string_view form_field, std::string_view key_field) {
    pairs_.push_back({form_field, key_field});
    return *this;
}

LookupDesc& LookupDesc::picker(int number, std::function<void(RecordForm&)> call) {
    number_ = number;
    call_ = std::move(call);
    return *this;
}

LookupDesc& LookupDesc::button_takes(std::vector<std::string_view> form_fields) {
    button_fields_ = std::move(form_fields);
    return *this;
}

LookupDesc& LookupDesc::entry_reset_forced() {
    entry_forced_ = true;
    return *this;
}

LookupDesc& LookupDesc::reset_when_empty() {
    reset_when_empty_ = true;
    return *this;
}

namespace {

using classlib::kLevelBenign;
using classlib::kLevelFatal;
using classlib::kLevelNotify;

constexpr std::string_view kErrorCaption = "Error";

std::string describe(const RecordFormDesc& desc) {
    return "record form " + std::string(desc.procedure.empty() ? "(unnamed)" : desc.procedure);
}

core::FrameDesc frame_of(const RecordFormDesc& desc) {
    if (!desc.window || !desc.table) throw std::invalid_argument(describe(desc) + ": no window or no table");
    core::FrameDesc f;
    f.procedure = desc.procedure;
    f.window = desc.window;
    f.first_field = desc.first_field;
    auto add = [&](const datos::TableDef* t) {
        if (std::find(f.tables.begin(), f.tables.end(), t) == f.tables.end()) f.tables.push_back(t);
    };
    add(desc.table);
    for (const LookupDesc& l : desc.lookups) add(&l.key().table());
    for (const datos::TableDef* t : desc.more_tables) add(t);
    f.enter_as_tab = true;
    f.resize_strategy = desc.resize_strategy;
    f.resize_min = true;
    f.resize_max = desc.resize_max;
    return f;
}

// What failed, as the person reads it: the driver's own text when there is one.
std::string failure_text(const rt::ErrorState& e) {
    if (e.code == rt::kDuplicateKey) return "Ya existe un registro con esa clave.";
    if (!e.file_text.empty()) return e.file_text;
    if (!e.text.empty()) return e.text;
    return rt::error_text_of(e.code);
}

}  // namespace

struct RecordForm::Lookup {
    const LookupDesc* described = nullptr;   // the member's description of this look-up
    int entry = 0;
    int button = 0;
    datos::Field* code = nullptr;   // the entry's own field
    struct Pair {
        datos::Field* form;
        datos::Field* key;
        bool button_takes;
    };
    std::vector<Pair> pairs;
};

// A look-up's row as read: what the person has not been asked anything since, and this thread
// has written nothing of the table since, still stands while its code and buffer are as they were.
struct RecordForm::LookupRead {
    const datos::Key* key = nullptr;
    std::uint64_t waits = 0;          // rt::input_waits() when read
    std::uint64_t written = 0;        // db::thread_write_serial of its table when read
    std::vector<rt::Value> codes;     // the form fields copied into the key, in the look-up's order
    std::vector<rt::Value> buffer;    // the table's buffer after the read
    int code = 0;                     // the read's: found or not found
};

// ---- The window ----

RecordForm::RecordForm(const RecordFormDesc& desc) : ProcedureFrame(frame_of(desc)), desc_(desc) {
    ok_ = control_named(desc.ok);
    cancel_ = control_named(desc.cancel);
    for (const LookupDesc& s : desc.lookups) {
        Lookup l;
        l.described = &s;
        l.entry = control_named(s.entry());
        l.button = control_named(s.button());
        const rt::Control* entry = procedure_window().control(l.entry);
        if (entry && !entry->use_name.empty()) l.code = &field(entry->use_name);
        for (const LookupDesc::Pair& p : s.pairs()) {
            const auto& takes = s.button_fields();
            const bool takes_it = !takes || std::find(takes->begin(), takes->end(), p.form) != takes->end();
            l.pairs.push_back({&field(p.form), &field(p.key), takes_it});
        }
        lookups_.push_back(std::move(l));
    }
    if (const datos::Key* pk = desc.table->primary_key())
        for (const datos::KeyPart& p : pk->parts())
            if (p.index >= 0) primary_.push_back(&desc.table->buffer().field(p.index));
    if (desc.new_key) field(desc.new_key->field);   // a key field that does not resolve stops here
}

RecordForm::~RecordForm() = default;

int RecordForm::control_named(std::string_view label) {
    if (label.empty()) return 0;
    const rt::Control* c = procedure_window().find(label);
    if (!c) throw std::invalid_argument(describe(desc_) + ": the window has no control " + std::string(label));
    return c->number;
}

datos::Field& RecordForm::field(std::string_view label) const {
    const auto colon = label.find(':');
    const datos::TableDef* table = colon == std::string_view::npos ? nullptr : datos::find_table(label.substr(0, colon));
    datos::Field* f = table ? table->buffer().find(label) : nullptr;
    if (!f) throw std::invalid_argument(describe(desc_) + ": no field " + std::string(label));
    return *f;
}

void run_record_form(const RecordFormDesc& desc) { core::run_window_procedure<RecordForm>(desc); }

// ---- Init ----

void RecordForm::BeforeInit() {
    // The flag serves this one form: the next form on the thread opens as its caller asks.
    view_only_ = SSEC::ViewRecord;
    SSEC::ViewRecord = 0;
}

int RecordForm::OwnInit() {
    // A refused right ends the form before anything of it has happened.
    if (desc_.right != 0 && Security_.CheckRight(desc_.right) == 0) return kLevelFatal;
    const int rc = ProcedureFrame::OwnInit();
    if (rc != kLevelBenign) return rc;
    if (desc_.ditto_record) {
        HistoryKey = rt::CtrlQuote;
        AddHistoryFile(desc_.ditto_record(), desc_.table->buffer());
        for (const DittoField& d : desc_.ditto) AddHistoryField(control_named(d.control), d.field_number);
    }
    AddUpdateFile(desc_.table->access());
    // "Cancelar" of a record form never answers done, whatever the request.
    if (cancel_) AddItem(cancel_, RequestCancelled);
    return rc;
}

int RecordForm::PrepareRecord() {
    Primary = &desc_.table->relate();
    OkControl = viewing() && !desc_.buffer_only ? 0 : ok_;
    if (PrimeUpdate() != kLevelBenign) return kLevelNotify;
    primary_found_.clear();
    for (const datos::Field* f : primary_) primary_found_.push_back(f->get());
    return kLevelBenign;
}

void RecordForm::PrimeFields() {
    if (desc_.prime_fields) desc_.prime_fields(*this);
}

// Opened view-only by its caller ($SSEC::ViewRecord), the form shows its record as a view does:
// nothing can be typed or looked up, and "Aceptar" only closes.
void RecordForm::BeforeRegistration() {
    Security_.PrepareViewWindow(view_only_, cancel_);
    if (view_only_) show_as_view();
    if (Request == InsertRecord && desc_.new_key) {
        propose_new_key();
        procedure_window().display();
    }
    keep_record_shown();
}

void RecordForm::keep_record_shown() {
    shown_.clear();
    const datos::Record& r = desc_.table->buffer();
    for (int i : desc_.table->stored_fields()) shown_.push_back(r.field(i).get());
}

bool RecordForm::record_changed() const {
    const datos::Record& r = desc_.table->buffer();
    const std::vector<int>& stored = desc_.table->stored_fields();
    for (std::size_t i = 0; i < stored.size() && i < shown_.size(); ++i)
        if (!(r.field(stored[i]).get() == shown_[i])) return true;
    return false;
}

bool RecordForm::may_abandon() {
    if (rt::message("Se perderán los cambios realizados.|¿Abandona el registro?", "Cancelar", rt::Icon::Question,
                    rt::kButtonYes | rt::kButtonCancel, rt::kButtonCancel) != rt::kButtonCancel)
        return true;
    if (FirstField) procedure_window().select(FirstField);
    return false;
}

int RecordForm::TakeCloseEvent() {
    if (desc_.confirm_cancel && Response != RequestCompleted && !viewing() &&
        (Request == InsertRecord || Request == ChangeRecord)) {
        Update();
        if (record_changed() && !may_abandon()) return kLevelNotify;
    }
    return ProcedureFrame::TakeCloseEvent();
}

void RecordForm::show_as_view() {
    rt::Window& w = procedure_window();
    for (int n = w.first_control(); n && n <= w.last_control(); ++n)
        if (rt::Control* c = w.control(n); c && c->type == rt::ctl::Entry) c->read_only = true;
    for (const Lookup& l : lookups_)
        if (rt::Control* b = w.control(l.button)) b->disabled = true;
    w.refresh();
}

void RecordForm::Ask() {
    switch (Request) {
        case ViewRecord: action_ = desc_.actions.view; break;
        case InsertRecord: action_ = desc_.actions.insert; break;
        case ChangeRecord: action_ = desc_.actions.change; break;
        case DeleteRecord: action_ = desc_.actions.remove; break;
        default: action_.clear(); break;
    }
    procedure_window().status[desc_.actions.zone] = action_;
    procedure_window().refresh();
    ProcedureFrame::Ask();
}

// ---- Events ----

int RecordForm::TakeEvent() {
    if (Security_.TakeViewWindowEvent(view_only_, cancel_) != 0) return kLevelNotify;
    return ProcedureFrame::TakeEvent();
}

int RecordForm::TakeAccepted() {
    const int control = WindowManager::field();
    const int rc = ProcedureFrame::TakeAccepted();
    for (Lookup& l : lookups_) {
        if (control != 0 && control == l.entry) {
            if (take_lookup_entry(l) == kLevelNotify) return kLevelNotify;
        } else if (control != 0 && control == l.button) {
            take_lookup_button(l);
        }
    }
    // A view-only form has no completion: "Aceptar" only closes it.
    if (control != 0 && control == ok_ && viewing()) {
        Update();
        if (desc_.buffer_only) Response = RequestCompleted;
        procedure_window().close();
    }
    return rc;
}

void RecordForm::copy_to_key(const Lookup& l) {
    for (const Lookup::Pair& p : l.pairs) p.key->set(p.form->get());
}

namespace {

std::vector<rt::Value> values_of(const datos::Record& r) {
    std::vector<rt::Value> values;
    values.reserve(r.fields().size());
    for (const datos::Field* f : r.fields()) values.push_back(f->get());
    return values;
}

}  // namespace

// Without a message: a code with no row is the look-up's own business. A read of the code in
// this step that still holds answers for it.
bool RecordForm::fetch(const Lookup& l) {
    if (read_still_holds(l)) return kept_code(l.described->key()) == rt::kNoError;
    copy_to_key(l);
    const int rc = l.described->key().table().access().TryFetch(l.described->key());
    keep_read(l, rc);
    return rc == rt::kNoError;
}

void RecordForm::keep_read(const Lookup& l, int rc) {
    std::vector<rt::Value> codes;
    for (const Lookup::Pair& p : l.pairs) codes.push_back(p.form->get());
    keep_buffer_read(l.described->key(), rc, std::move(codes));
}

void RecordForm::keep_buffer_read(const datos::Key& key, int rc, std::vector<rt::Value> codes) {
    const datos::TableDef& table = key.table();
    std::erase_if(reads_, [&](const LookupRead& r) { return &r.key->table() == &table; });
    // A read that failed is tried again by the next reset.
    if (rc == rt::kNoError || rc == rt::kRecordNotFound)
        reads_.push_back({&key, rt::input_waits(), db::thread_write_serial(table.sql_name()), std::move(codes),
                          values_of(table.buffer()), rc});
}

// The last read of the look-up's table fetched this look-up's row and nothing has happened since
// that could make it read otherwise: no wait on the person, no write of the table on this thread,
// the same codes on the form and the buffer as the read left it.
bool RecordForm::read_still_holds(const Lookup& l) const {
    if (!buffer_read_holds(l.described->key())) return false;
    const datos::TableDef& table = l.described->key().table();
    const auto it = std::find_if(reads_.begin(), reads_.end(), [&](const LookupRead& r) { return &r.key->table() == &table; });
    if (it->codes.size() != l.pairs.size()) return false;
    for (std::size_t i = 0; i < l.pairs.size(); ++i)
        if (!rt::identical(it->codes[i], l.pairs[i].form->get())) return false;
    return true;
}

// The buffer is as the last read of its table by this key left it, in this step.
bool RecordForm::buffer_read_holds(const datos::Key& key) const {
    const datos::TableDef& table = key.table();
    const auto it = std::find_if(reads_.begin(), reads_.end(), [&](const LookupRead& r) { return &r.key->table() == &table; });
    if (it == reads_.end() || it->key != &key || it->waits != rt::input_waits() ||
        it->written != db::thread_write_serial(table.sql_name()))
        return false;
    const datos::Record& buffer = table.buffer();
    if (it->buffer.size() != buffer.fields().size()) return false;
    for (std::size_t i = 0; i < it->buffer.size(); ++i)
        if (!rt::identical(it->buffer[i], buffer.fields()[i]->get())) return false;
    return true;
}

// What the kept read of the key answered; only after buffer_read_holds.
int RecordForm::kept_code(const datos::Key& key) const {
    return std::find_if(reads_.begin(), reads_.end(), [&](const LookupRead& r) { return r.key == &key; })->code;
}

int RecordForm::fetch_once_a_step(const datos::Key& key) {
    if (buffer_read_holds(key)) return kept_code(key);
    const int rc = key.table().access().TryFetch(key);
    keep_buffer_read(key, rc, {});
    return rc;
}

int RecordForm::pick(Lookup& l) {
    if (l.described->number() > 0) return Run(l.described->number(), SelectRecord);
    if (!l.described->call()) return RequestCancelled;
    GlobalRequest = SelectRecord;
    l.described->call()(*this);
    return GlobalResponse;
}

int RecordForm::take_lookup_entry(Lookup& l) {
    const rt::Control* entry = procedure_window().control(l.entry);
    const bool required = entry && entry->required;
    if ((l.code && !l.code->is_blank()) || required) {
        // "Aceptar" checks every look-up in one step: their rows are read together, once.
        if (accepting_all() && !read_still_holds(l)) read_lookups();
        if (!fetch(l)) {
            // The typed code stays, and the form cannot complete until it matches a row.
            if (pick(l) != RequestCompleted) {
                procedure_window().select(l.entry);
                return kLevelNotify;
            }
            for (const Lookup::Pair& p : l.pairs) p.form->set(p.key->get());
        }
    } else if (!l.described->resets_when_empty()) {
        return kLevelBenign;
    }
    Reset(l.described->entry_forced());
    return kLevelBenign;
}

void RecordForm::take_lookup_button(Lookup& l) {
    Update();
    copy_to_key(l);
    if (pick(l) == RequestCompleted)
        for (const Lookup::Pair& p : l.pairs)
            if (p.button_takes) p.form->set(p.key->get());
    Reset(true);
}

bool RecordForm::viewing() const { return (Request == ViewRecord || view_only_ != 0) && !BatchMode; }

int RecordForm::Run(int number, int request) {
    ProcedureFrame::Run(number, request);
    if (viewing()) return RequestCancelled;
    for (Lookup& l : lookups_) {
        if (l.described->number() != number || !l.described->call()) continue;
        GlobalRequest = static_cast<std::uint8_t>(request);
        l.described->call()(*this);
        return GlobalResponse;
    }
    return RequestCancelled;
}

// The descriptions beside the codes always name the codes on the form: nothing for a code that
// has no row. Each reset after the person acted reads them again (another workstation may have
// changed a row); a reset later in the same step does not read a row the step already read.
// The rows are read together, a few look-ups a statement, in the look-ups' order: a look-up
// whose table is already being read, or whose code comes from the buffer of one, waits for the
// next statement.
void RecordForm::Reset(bool force) {
    if (accepting_all()) return ProcedureFrame::Reset(force);
    read_lookups();
    ProcedureFrame::Reset(force);
}

void RecordForm::read_lookups() {
    std::vector<const Lookup*> together;
    const auto read_together = [&] {
        std::vector<const datos::Key*> keys;
        for (const Lookup* l : together) keys.push_back(&l->described->key());
        const std::vector<int> codes = datos::FileManager::TryFetchTogether(keys);
        for (std::size_t i = 0; i < together.size(); ++i) keep_read(*together[i], codes[i]);
        together.clear();
    };
    for (const Lookup& l : lookups_) {
        const datos::TableDef& table = l.described->key().table();
        // A second entry of the same code (a field shown on two tabs) is served by the first's read.
        const auto same_read = [&](const Lookup* t) {
            if (&t->described->key() != &l.described->key() || t->pairs.size() != l.pairs.size()) return false;
            for (std::size_t i = 0; i < l.pairs.size(); ++i)
                if (t->pairs[i].key != l.pairs[i].key || !rt::identical(t->pairs[i].form->get(), l.pairs[i].form->get()))
                    return false;
            return true;
        };
        if (std::any_of(together.begin(), together.end(), same_read)) continue;
        const bool waits = std::any_of(together.begin(), together.end(), [&](const Lookup* t) {
            const datos::TableDef& read = t->described->key().table();
            return &read == &table || std::any_of(l.pairs.begin(), l.pairs.end(), [&](const Lookup::Pair& p) {
                       return &p.form->record() == &read.buffer();
                   });
        });
        if (waits) read_together();
        if (read_still_holds(l)) continue;
        copy_to_key(l);
        together.push_back(&l);
    }
    read_together();
}

// ---- Saving ----

int RecordForm::InsertAction() { return save(InsertRecord); }
int RecordForm::ChangeAction() { return save(ChangeRecord); }

int RecordForm::DeleteAction() {
    if (rt::message("¿Confirma el borrado del registro seleccionado?", "Borrar Registro", rt::Icon::Question,
                    rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) != rt::kButtonYes)
        return kLevelNotify;
    return save(DeleteRecord);
}

int RecordForm::BeforeWrite(int) { return 0; }
int RecordForm::SaveMore(int) { return 0; }

int RecordForm::save(int request) {
    if (request != DeleteRecord) {
        for (const SaveCheck& check : desc_.checks) {
            if (const std::string text = check(*this); !text.empty()) {
                rt::message(text, kErrorCaption, rt::Icon::Stop, rt::kButtonOk);
                return kLevelNotify;
            }
        }
    }
    if (desc_.buffer_only) {
        Response = RequestCompleted;
        if (rt::Window* w = window(); w && w->is_open()) w->close();
        return kLevelBenign;
    }
    if (TRANS_ABRIR() != 0) {
        show_save_error(request);
        return kLevelNotify;
    }
    // A member's step answers 0 or its failing code, whose text it left by TRANS_ERROR.
    const auto went_through = [](int code) {
        if (code == 0) return true;
        if (datos::TransErrorCode::thread_code() == 0) TRANS_ERROR(static_cast<std::uint8_t>(code), GLO.TRANSERROR.get());
        return false;
    };
    bool ok = request != InsertRecord || !desc_.new_key || take_new_key();
    ok = ok && went_through(BeforeWrite(request));
    ok = ok && write(request);
    ok = ok && went_through(SaveMore(request));
    // A failed commit is a failed save like any failing step.
    if (TRANS_CERRAR(static_cast<std::uint8_t>(ok ? 0 : 1)) != 0 || !ok) {
        show_save_error(request);
        return kLevelNotify;
    }
    switch (request) {
        case InsertRecord: return SaveOnInsertAction();
        case ChangeRecord: return SaveOnChangeAction();
        default:
            Response = RequestCompleted;
            if (rt::Window* w = window(); w && w->is_open()) w->close();
            return kLevelBenign;
    }
}

void RecordForm::show_save_error(int request) {
    const std::string what = request == DeleteRecord ? "No se pudo borrar el registro." : "No se pudo grabar el registro.";
    const std::string why = GLO.TRANSERROR.get();
    rt::message(why.empty() ? what : what + "|" + why, kErrorCaption, rt::Icon::Stop, rt::kButtonOk);
}

// Shown as the form opens; the save takes the key again, so this only tells what is likely.
bool RecordForm::propose_new_key() {
    const std::string max = SQL_.FETCH(desc_.new_key->query, 1);
    datos::Field& key = field(desc_.new_key->field);
    if (rt::error_code() != rt::kNoError) {
        const std::string why = failure_text(rt::error_state());
        key.clear();
        rt::message("No se pudo obtener el número del nuevo registro.|" + why, kErrorCaption, rt::Icon::Stop,
                    rt::kButtonOk);
        return false;
    }
    key.set(rt::Value(rt::Value(std::string(rt::clip(max))).integer() + 1));
    return true;
}

// Inside the save's transaction, so that the key read is the key written; a failed read is a
// failed save, never the id 1.
bool RecordForm::take_new_key() {
    const std::string max = SQL_.FETCH(desc_.new_key->query, 1);
    if (rt::error_code() != rt::kNoError) {
        TRANS_ERROR(1, "No se pudo obtener el número del nuevo registro: " + failure_text(rt::error_state()));
        return false;
    }
    field(desc_.new_key->field).set(rt::Value(rt::Value(std::string(rt::clip(max))).integer() + 1));
    return true;
}

bool RecordForm::key_changed() const {
    for (std::size_t i = 0; i < primary_.size() && i < primary_found_.size(); ++i)
        if (primary_[i]->get().text() != primary_found_[i].text()) return true;
    return false;
}

bool RecordForm::write(int request) {
    datos::FileManager& file = desc_.table->access();
    int rc = 0;
    if (request == InsertRecord) {
        rc = file.TryInsert();
    } else if (request == DeleteRecord) {
        rc = file.TryDelete();
    } else if (!key_changed()) {
        rc = file.TryUpdate();
    } else {
        // A changed code moves the record: the row as it was found goes and the record is
        // inserted under its new key (refused when that key is taken), so no other row is written.
        std::vector<rt::Value> now;
        for (std::size_t i = 0; i < primary_.size(); ++i) {
            now.push_back(primary_[i]->get());
            primary_[i]->set(primary_found_[i]);
        }
        rc = file.TryDelete();
        for (std::size_t i = 0; i < primary_.size(); ++i) primary_[i]->set(now[i]);
        if (rc == 0) rc = file.TryInsert();
    }
    if (rc == 0) return true;
    TRANS_ERROR(static_cast<std::uint8_t>(std::min(rc, 255)), failure_text(file.LastError()));
    return false;
}

}  // namespace reference
