// What the client form does on every event: the window kept in step with the record, the
// control gaining focus, the descriptions of every reset, the numbered pickers and the close.
#include <string>

#include "clients/client_form/form.h"
#include "clients/client_form/lookups.h"
#include "core/controls/sort_header.h"
#include "core/services/trace.h"
#include "outside/classlib/browse.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/personal.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "core/startup/startup.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/runtime/message.h"

namespace clients::client_form {

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

constexpr std::string_view kTrace = "APP: MOLTRA.APP. Proc: Clientes:Ficha. Embed: TakeEvent. ";

// The entries a category setting makes required or not (1 required, 2 not, else as designed).
void require(ClientForm& f, std::initializer_list<std::string_view> labels, std::uint8_t setting) {
    if (setting != 1 && setting != 2) return;
    for (std::string_view l : labels)
        if (rt::Control* c = f.control_of(l)) c->required = setting == 1;
}

// Date entries and the calendar button beside each, for F3.
constexpr std::pair<std::string_view, std::string_view> kCalendars[] = {
    {"?CLI:FECHA_NAC_D", "?CALE:FNACI"},        {"?CLI:FECHA_ALTA_D", "?CALENDARIO:2"},
    {"?CLI:FECHA_BAJA_D", "?CALENDARIO:3"},     {"?CLI:FECHA_VEN_TRIB_D", "?CALENDARIO:4"},
    {"?CLI:FECHA_APORTE_D", "?CALENDARIO:5"},   {"?CLI:FECHA_APORTE_D:2", "?CALENDARIO:INM"},
    {"?CLI:FECHA_APORTE_D:3", "?CALENDARIO:6"},
};

}  // namespace

// The branches' queue as the header sort reads it: the browse keeps the names of its row fields.
class BranchesQueue final : public core::ListQueue {
public:
    explicit BranchesQueue(classlib::BrowseQueue& rows) : rows_(rows) {}
    std::string Who(int field) const override { return rows_.Who(field); }
    void Sort(std::string_view) override {}   // the view sorts the list

private:
    classlib::BrowseQueue& rows_;
};

// SortHeader of the form: a header click orders the branches, a cleared sort gives them back
// their own order (by description); either way the locator follows the new first column.
class BranchesSortHeader final : public core::SortHeaderClass {
public:
    BranchesSortHeader(classlib::BrowseClass& browse, classlib::BrowseQueue& rows) : browse_(browse), queue_(rows) {}
    core::ListQueue& queue() { return queue_; }
    void ApplyOrder(std::string_view order) override {
        browse_.ReplaceSort(order);
        browse_.ResetFromView();
    }

private:
    classlib::BrowseClass& browse_;
    BranchesQueue queue_;
};

// The frame's objects of the two browses, once the window is complete.
void ClientForm::start_list_objects() {
    AutoSizeHistorial.Init();
    AutoSizeHistorial.AddListBox(control("?LIST"));
    AutoSizeSucursales.Init();
    AutoSizeSucursales.AddListBox(control("?LIST:2"));
    if (!Browses) return;
    SortHeader = std::make_shared<BranchesSortHeader>(branches_browse(*this), branches_queue(*this));
    SortHeader->Init(SortHeader->queue(), control("?LIST:2"), &CLIS_PORCLISUC, &branches_view(*this));
    SortHeader->UseSortColors = true;
    SortHeader->HdrSortBackColorAsc = SortHeader->HdrSortBackColorDec = 0xA09E5F;
    SortHeader->ColSortBackColorAsc = SortHeader->ColSortBackColorDec = 0xE6D8AD;
    on_branches_sort_change(*this, [sort = SortHeader.get()] { sort->ClearSort(); });
}

int ClientForm::TakeEvent() {
    rt::Window& w = procedure_window();
    if (Security_.TakeViewWindowEvent(ViewFlag, control("?Cancel")) != 0) return kLevelNotify;
    if (SortHeader && SortHeader->TakeEvents()) return kLevelNotify;
    if (AutoSizeHistorial.TakeEvent() || AutoSizeSucursales.TakeEvent()) return kLevelNotify;
    if (event().event == rt::event::AlertKey && keycode() == rt::F3Key)
        for (const auto& [entry, button] : kCalendars)
            if (control(entry) == WindowManager::field()) {
                w.post(rt::event::Accepted, control(button));
                return kLevelNotify;
            }
    Dbg_Traza(std::string(kTrace) + "Ingreso al Procedimiento.");
    const bool has_email = !rt::clip(std::string_view(CLI.EMAIL)).empty();
    for (std::string_view l : {"?CHILDLIST", "?INSERTCHILDBUTTON", "?CHANGECHILDBUTTON", "?DELETECHILDBUTTON"})
        enable(l, has_email);
    CurrentClient = CLI.ID_CLIENTE;
    const bool active = CLI.ACTIVO != 0;
    if (active) {
        CLI.ID_MOTIVO_EST = 0;
        CLI.ID_USUARIO_BAJA = 0;
    } else if (rt::Date(CLI.FECHA_BAJA_D) == 0) {
        CLI.FECHA_BAJA_D = rt::today();
        CLI.FECHA_BAJA_T = rt::clock();
        CLI.ID_USUARIO_BAJA = Security_.CurrentUser(1);
    }
    for (std::string_view l : {"?CLI:ID_MOTIVO_EST", "?CLI:FECHA_BAJA_D"})
        if (rt::Control* c = control_of(l)) c->required = !active;
    enable("?GROUP:BAJA", !active);
    enable("?CALLLOOKUP:MOT_EST", !active);
    w.title = EventCode == 68 ? std::string("Ficha de la Embarcación")
                              : Translator.Translate("Ficha de Cliente") + " " +
                                    std::string(rt::clip(std::string_view(CLI.RAZON_SOCIAL)));
    if (CLI.ID_TIPO_CLI != 0) {
        require(*this, {"?CLI:ID_TIPO_DOC:2", "?CLI:DOC_NRO:2", "?CLI:PASAP_NRO:2"}, CLIT.REQ_DOCUMENTO);
        require(*this, {"?CLI:FECHA_NAC_D"}, CLIT.REQ_FECHA_NAC);
        require(*this, {"?CLI:DIRECCION", "?CLI:CALLE_DESCRIP", "?CLI:NRO", "?CLI:DEPTO", "?CLI:ID_PAIS",
                        "?CLI:ID_PROVINCIA", "?CLI:ID_LOCALIDAD"},
                CLIT.REQ_DOMICILIO);
    }
    w.display();
    Dbg_Traza(std::string(kTrace) + "CLI:Id_Tipo_Doc: " + std::string(rt::clip(std::string_view(CLI.ID_TIPO_DOC))));
    const bool text_number = DOCTIP.FLAG_ALFA == 1;
    for (const char* n : {"", ":2", ":3", ":4"}) {
        show(std::string("?CLI:DOC_NRO") + n, !text_number);
        show(std::string("?CLI:PASAP_NRO") + n, text_number);
    }
    enable("?DOCSCAN", !text_number);
    w.refresh();
    return FormBase::TakeEvent();
}

int ClientForm::TakeSelected() {
    const int rc = FormBase::TakeSelected();
    const int selected = WindowManager::field();
    // F3 in a date entry presses the calendar button beside it (TakeEvent).
    for (const auto& [entry, button] : kCalendars)
        if (rt::Control* e = control_of(entry); e && e->number == selected) e->alerts.insert(rt::F3Key);
    if (touched_ != 0 && touched_ != selected) {
        // Going to "Cancelar" leaves the form, not the place: nothing to look up then.
        if (selected != control("?Cancel")) procedure_window().post(rt::event::Accepted, touched_);
        touched_ = 0;
    }
    for (std::string_view place : {"?CLI:ID_LOCALIDAD", "?CLI:ID_PROVINCIA", "?CLI:ID_LOCALIDAD_COB"})
        if (const rt::Control* c = control_of(place); c && c->number == selected && c->required) touched_ = selected;
    if (rt::Control* holder = control_of("?CLI:TAR_TITULAR"); holder && holder->number == selected) {
        if (!rt::clip(std::string_view(CLI.ID_TARJETA)).empty() && rt::clip(std::string_view(CLI.TAR_TITULAR)).empty()) {
            const std::string name = std::string(rt::clip(std::string_view(CLI.NOMBRE))) + " " +
                                     std::string(rt::clip(std::string_view(CLI.APELLIDO)));
            CLI.TAR_TITULAR = std::string(rt::first_chars(name, 50));
            procedure_window().display();
        }
    }
    if (selected != 0 && run_handlers(selected, rt::event::Selected) == kLevelNotify) return kLevelNotify;
    return rc;
}

void fetch_descriptions(ClientForm& f) {
    for (const ResetLookup& r : reset_lookups()) {
        for (const auto& [form, key] : r.copies) f.field(key).set(f.field(form).get());
        // A code with no row shows no description and leaves no earlier row to be read later.
        if (r.key.table().access().TryFetch(r.key) != rt::kNoError) r.key.table().buffer().clear();
    }
    // Clients loaded without codes (the XML import) keep their place names as text.
    if (CLI.ID_LOCALIDAD == 0) LOC.DESCRIPCION = std::string(rt::first_chars(std::string_view(CLI.LOCALIDAD_DESCRIP), 50));
    if (CLI.ID_LOCALIDAD_COB == 0)
        LOC2.DESCRIPCION = std::string(rt::first_chars(std::string_view(CLI.LOCALIDAD_COB_DESCRIP), 50));
    if (rt::clip(std::string_view(CLI.ID_PROVINCIA)).empty())
        PROV.DESCRIPCION = std::string(rt::first_chars(std::string_view(CLI.PROVINCIA_DESCRIP), 50));
    if (rt::clip(std::string_view(CLI.ID_PROVINCIA_COB)).empty())
        TPROV2.DESCRIPCION = std::string(rt::first_chars(std::string_view(CLI.PROVINCIA_COB_DESCRIP), 50));
}

void ClientForm::Reset(bool force) {
    ForcedReset = ForcedReset || force;
    if (accepting_all()) return;
    fetch_descriptions(*this);
    // The family's own reset would fetch the look-ups again: the window manager's is enough.
    core::ProcedureFrame::Reset(force);
}

int ClientForm::Run(int number, int request) {
    WindowManager::Run(number, request);
    if (view_only_request()) return RequestCancelled;
    const NumberedProcedure* p = numbered_procedure(number);
    if (!p) return RequestCancelled;
    GlobalRequest = static_cast<std::uint8_t>(request);
    p->procedure();
    return GlobalResponse;
}

int ClientForm::TakeCloseEvent() {
    if (Response != RequestCompleted && Primary && (Request == InsertRecord || Request == ChangeRecord) &&
        !view_only_request()) {
        // Only what the user accepted reached the record: the screen is not read back here.
        bool changed = child_lists_changed(*this);
        for (std::size_t i = 0; !changed && i < CLI.fields().size(); ++i)
            changed = CLI.fields()[i]->get().text() != Snapshot.fields()[i]->get().text();
        if (changed) {
            if (rt::message("¿Desea cancelar los cambios?", "Confirmación", rt::Icon::Question,
                            rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) != rt::kButtonYes) {
                procedure_window().cancel_close();
                procedure_window().select(control("?CLI:ID_CLIENTE"));
                return kLevelNotify;
            }
        }
    }
    // The question above is the form's; the family's own would ask it again.
    return reference::RecordForm::TakeCloseEvent();
}

void ClientForm::Ask() {
    // The family shows the request's text in the status bar; a delete shows none.
    FormBase::Ask();
}

int ClientForm::Kill() {
    kill_child_lists(*this);
    if (SortHeader) SortHeader->Kill();
    AutoSizeHistorial.Kill();
    AutoSizeSucursales.Kill();
    return FormBase::Kill();
}

}  // namespace clients::client_form
