#pragma once
// The record-form family: one record of one table edited in a small window, with look-up fields
// that check a code against another table and offer its picker, "Aceptar" and "Cancelar". A member
// is a description; the family runs the request (1 add, 2 change, 3 delete, 6 view), the right
// check, the ditto key, the look-ups, the accept-all pass and the save.
//
//   const RecordFormDesc kLocalidad{
//       .procedure = "Tab_Localidades:Ficha",
//       .window = &resources::FICHA_LOCALIDADES,
//       .table = &TAB_LOCALIDADES,
//       .right = 2,
//       .ditto = {{"?LOC:ID_PAIS", 2}, …},
//       .lookups = {lookup("?LOC:ID_PAIS", "?LookupPais", PAI_PORID).copy("LOC:ID_PAIS", "PAI:ID_PAIS")…},
//       .new_key = NewKey{"LOC:ID_LOCALIDAD", "SELECT MAX(Id_Localidad) FROM Tab_Localidades"},
//   };
//   void Tab_Localidades_Ficha() { reference::run_record_form(kLocalidad); }
//
// The save writes inside one transaction: a new key read there as the highest key plus one, the
// record, and whatever a member adds in SaveMore; a failing step rolls all of it back, its error
// is shown and the form stays open.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/frame.h"

namespace datos {
class Field;
class Key;
class Record;
class TableDef;
}  // namespace datos

namespace reference {

class RecordForm;

// A code of the form tested against another table. The code's fields are copied into the key
// fields of the looked-up table and the row fetched; when none matches, its picker opens.
class LookupDesc {
public:
    LookupDesc(std::string_view entry, std::string_view button, const datos::Key& key);

    // A form field and the key field it is copied into before each fetch; on a pick the key
    // field comes back into the form field.
    LookupDesc& copy(std::string_view form_field, std::string_view key_field);
    // The picker: through the form's Run(number, request) when number > 0 (so a view-only form
    // answers cancelled without opening it), else called straight with GlobalRequest 4.
    LookupDesc& picker(int number, std::function<void(RecordForm&)> call);
    // On a pick from the button, only these form fields take the chosen row's values.
    LookupDesc& button_takes(std::vector<std::string_view> form_fields);
    // The reset after an accepted entry is forced; after the button it always is.
    LookupDesc& entry_reset_forced();
    // The entry resets the window also when the code is empty.
    LookupDesc& reset_when_empty();

    struct Pair {
        std::string_view form;
        std::string_view key;
    };
    std::string_view entry() const { return entry_; }
    std::string_view button() const { return button_; }
    const datos::Key& key() const { return *key_; }
    const std::vector<Pair>& pairs() const { return pairs_; }
    int number() const { return number_; }
    const std::function<void(RecordForm&)>& call() const { return call_; }
    const std::optional<std::vector<std::string_view>>& button_fields() const { return button_fields_; }
    bool entry_forced() const { return entry_forced_; }
    bool resets_when_empty() const { return reset_when_empty_; }

private:
    std::string_view entry_, button_;
    const datos::Key* key_;
    std::vector<Pair> pairs_;
    int number_ = 0;
    std::function<void(RecordForm&)> call_;
    std::optional<std::vector<std::string_view>> button_fields_;
    bool entry_forced_ = false;
    bool reset_when_empty_ = false;
};

inline LookupDesc lookup(std::string_view entry, std::string_view button, const datos::Key& key) {
    return LookupDesc(entry, button, key);
}

// For request 1 the key field takes the highest key plus one: proposed when the form opens, and
// read again inside the save's transaction, where the record is written with it.
struct NewKey {
    std::string_view field;      // "LOC:ID_LOCALIDAD"
    std::string_view query;      // "SELECT MAX(Id_Localidad) FROM Tab_Localidades"
};

// A control that offers the ditto key, with its field's number in the record (from 1).
struct DittoField {
    std::string_view control;
    int field_number;
};

// The action text per request, shown in a zone of the status bar while the form runs.
struct ActionTexts {
    std::string_view view = "View Record";
    std::string_view insert = "Agregando un Registro";
    std::string_view change = "Cambiando un Registro";
    std::string_view remove{};
    int zone = 1;
};

// A check before saving: empty text lets the save go on; otherwise the text is shown (caption
// "Error") and the form stays open.
using SaveCheck = std::function<std::string(RecordForm&)>;

struct RecordFormDesc {
    std::string_view procedure;
    rt::LazyPtr<rt::WindowDecl> window = nullptr;
    const datos::TableDef* table = nullptr;
    std::vector<const datos::TableDef*> more_tables{};   // opened besides the table and the look-ups'
    std::int32_t right = 0;                              // 0: no right check
    // The thread's ditto record for the table: ditto_record<TAB_LOCALIDADES_Record>.
    datos::Record& (*ditto_record)() = nullptr;
    std::vector<DittoField> ditto{};
    std::vector<LookupDesc> lookups{};
    std::optional<NewKey> new_key{};
    ActionTexts actions{};
    std::vector<SaveCheck> checks{};
    std::function<void(RecordForm&)> prime_fields{};     // a new record's values before the window opens
    // The form edits the buffer for its caller, who writes it: "Aceptar" answers completed in every
    // request, view included, and nothing is written.
    bool buffer_only = false;
    // Closing an add or a change without saving what was typed asks first.
    bool confirm_cancel = false;

    std::string_view ok = "?Aceptar";
    std::string_view cancel = "?Cancelar";
    std::string_view first_field{};
    int resize_strategy = classlib::kResizeSpread;
    bool resize_max = true;   // the designed size is the largest too
};

// The record the ditto key copies from: one per record type and thread, empty until the form
// first saves on the thread.
template <typename RecordType>
datos::Record& ditto_record() {
    thread_local RecordType record{"DITTO"};
    return record;
}

// ThisWindow of a record form.
class RecordForm : public core::ProcedureFrame {
public:
    explicit RecordForm(const RecordFormDesc& desc);
    ~RecordForm() override;

    void Ask() override;
    void Reset(bool force = false) override;
    using WindowManager::Run;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeEvent() override;
    void PrimeFields() override;
    int InsertAction() override;
    int ChangeAction() override;
    int DeleteAction() override;
    int TakeCloseEvent() override;

    const RecordFormDesc& description() const { return desc_; }
    // A field of the form's tables by label, on the calling thread.
    datos::Field& field(std::string_view label) const;
    bool view_only() const { return view_only_ != 0; }

protected:
    void BeforeInit() override;
    int OwnInit() override;
    int PrepareRecord() override;
    void BeforeRegistration() override;
    // Nothing of the window can be typed into or looked up any more.
    void show_as_view();
    // The record as the person got it, and whether it differs from that now.
    void keep_record_shown();
    bool record_changed() const;
    // Asks whether to leave what changed: false when the person goes back to the form.
    bool may_abandon();
    // A member's steps of its save inside the transaction, before the record is written and after
    // it: 0 when they went through, else the failing step's code with its text left by TRANS_ERROR.
    virtual int BeforeWrite(int request);
    virtual int SaveMore(int request);
    // The key's row, by the key values its table's buffer holds, read as a look-up's reset reads
    // it: not again when this step already read that row by that key and neither the person, a
    // write of the table on this thread nor a change of the buffer came since. TryFetch's code.
    int fetch_once_a_step(const datos::Key& key);

private:
    struct Lookup;
    struct LookupRead;

    int control_named(std::string_view label);
    int take_lookup_entry(Lookup& l);
    void take_lookup_button(Lookup& l);
    int pick(Lookup& l);
    void copy_to_key(const Lookup& l);
    bool fetch(const Lookup& l);
    void read_lookups();
    void keep_read(const Lookup& l, int rc);
    bool read_still_holds(const Lookup& l) const;
    bool buffer_read_holds(const datos::Key& key) const;
    int kept_code(const datos::Key& key) const;
    void keep_buffer_read(const datos::Key& key, int rc, std::vector<rt::Value> codes);
    int save(int request);
    bool propose_new_key();
    bool take_new_key();
    bool write(int request);
    void show_save_error(int request);
    bool key_changed() const;
    bool viewing() const;   // a view request, or a form its caller opened view-only

    const RecordFormDesc& desc_;
    std::vector<Lookup> lookups_;
    // The last look-up read of each looked-up table, while it may serve a reset of the same step.
    std::vector<LookupRead> reads_;
    std::vector<datos::Field*> primary_;               // the table's primary key fields
    std::vector<rt::Value> primary_found_;              // … as the request found them
    std::vector<rt::Value> shown_;                      // the record as the window opened on it
    std::uint8_t view_only_ = 0;
    int ok_ = 0, cancel_ = 0;
    std::string action_;
};

// Runs a member: the request in GlobalRequest and the record in its table's buffer; the answer in
// GlobalResponse (1 saved or deleted) with the saved record left in the buffer.
void run_record_form(const RecordFormDesc& desc);

}  // namespace reference
