// The client form's lists: six child lists saved with the client, the branches edited in place
// and written row by row, and the read-only change history.
#include <functional>
#include <memory>
#include <stdexcept>

#include "clients/client_form/form.h"
#include "clients/client_form/lookups.h"
#include "outside/classlib/browse.h"
#include "outside/classlib/locators.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/datos/view_manager.h"
#include "outside/kits/edit_classes.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients::client_form {

namespace {

using reference::ChildList;
using reference::ChildListDesc;
using reference::column;
using reference::lookup_column;
using Editor = reference::ChildColumnDesc::Editor;

// The row a code of the line points to, read for its description; cleared when there is none.
struct Secondary {
    const datos::Key* key;
    std::string_view key_field;   // the code's place in the key
    std::string_view code;        // the line's field holding it
};

// A list whose lines also show a row their code points to without a look-up column, and whose
// lines may change in a form of their own (contacts, timetables): the visible change button opens
// the line's form through the client form's numbered procedures, and the line takes back what the
// form left in the child's buffer.
class ClientChildList : public ChildList {
public:
    struct Desc {
        Secondary secondary{};
        std::string_view form_button{};   // the kit's child-window control; empty: edited in place only
        int form_procedure = 0;           // … and the number of the form it opens
        bool confirm_delete = false;
    };
    ClientChildList(reference::MasterDetailForm& form, const ChildListDesc& list, Desc d) : ChildList(form, list), d_(d) {}

    int TakeEvent(const rt::Event& e) override {
        if (e.event == rt::event::Accepted && !d_.form_button.empty() && Window()) {
            const rt::Control* button = Window()->find(d_.form_button);
            if (button && e.control == button->number) {
                if (!button->disabled && !button->hidden) change_in_form();
                return classlib::kLevelNotify;
            }
        }
        return ChildList::TakeEvent(e);
    }

    int BeforeDeletingChild() override {
        if (d_.confirm_delete &&
            rt::message("¿Esta seguro que desea borrar el registro seleccionado?", "Confirmación de Borrado",
                        rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) != rt::kButtonYes)
            return classlib::kLevelNotify;
        return ChildList::BeforeDeletingChild();
    }

    void FetchSecondary() override {
        ChildList::FetchSecondary();
        if (!d_.secondary.key) return;
        field(d_.secondary.key_field).set(field(d_.secondary.code).get());
        const datos::TableDef& table = d_.secondary.key->table();
        if (table.access().TryFetch(*d_.secondary.key) != rt::kNoError) table.buffer().clear();
    }

    // A line made from the child's buffer as a form left it, appended; it is stored with the client.
    void append_from_buffer() {
        FetchSecondary();
        SINV::Row row;
        SetQueueRecord(row);
        Q.push_back(std::move(row));
        SetCurrent(static_cast<int>(Q.size()));
        Display();
    }

private:
    void change_in_form() {
        const int at = Current();
        if (at <= 0 || ReadOnly) return;
        form().Update();
        SINV::Row& row = Q[static_cast<std::size_t>(at - 1)];
        row_to_buffer(row);
        if (form().Run(d_.form_procedure, ChangeRecord) == RequestCompleted) {
            FetchSecondary();
            SetQueueRecord(row);
        }
        Display();
    }

    Desc d_;
};

auto client_list(ClientChildList::Desc d) {
    return [d](reference::MasterDetailForm& f, const ChildListDesc& list) -> std::unique_ptr<ChildList> {
        return std::make_unique<ClientChildList>(f, list, d);
    };
}

reference::CellLookupDesc retention_lookup(const datos::Key& key, std::string_view key_field, int picker,
                                           std::string_view description) {
    return {.key = &key, .key_field = key_field, .picker = picker, .takes = {{description, description}}};
}

// In the order the form sets them up and saves them.
enum List { Emails, Retenciones, Contactos, HorariosCob, Vendedores, Exclusiones };

std::vector<ChildListDesc> child_lists() {
    return {
        {.list = "?CHILDLIST",
         .table = &CLIENTES_MAILS,
         .order = &CLIEMAIL_PORCLAVE,
         .parent = {{"CLIEMAIL:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {column("CLIEMAIL:EMAIL")},
         .hidden = {"CLIEMAIL:ITEM", "CLIEMAIL:ID_CLIENTE"},
         .insert = "?INSERTCHILDBUTTON",
         .change = "?CHANGECHILDBUTTON",
         .remove = "?DELETECHILDBUTTON",
         .new_line_key = reference::NewKey{"CLIEMAIL:ITEM", "SELECT MAX(Item) FROM Clientes_Mails"}},
        {.list = "?CHILDLIST:3",
         .table = &CLIENTES_RETEN,
         .order = &CLIRET_PORCLI_RETEN,
         .parent = {{"CLIRET:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {lookup_column("CLIRET:ID_TIPO_RETEN", retention_lookup(CBTRETT_PORCODIGO, "CBTRETT:ID_TIPO_RETEN", 1,
                                                                            "CBTRETT:DESCRIPCION")),
                     column("CBTRETT:DESCRIPCION", Editor::None), column("CLIRET:PORC"), column("CLIRET:COEF")},
         .hidden = {"CLIRET:ID_CLIENTE", "CBTRETT:ID_TIPO_RETEN"},
         .insert = "?INSERTCHILDBUTTON:3",
         .change = "?CHANGECHILDBUTTON:3",
         .remove = "?DELETECHILDBUTTON:3"},
        // New contacts come from "?AGRE_ADHE" and its form; a contact changes in that form too.
        {.list = "?CHILDLIST:4",
         .table = &CLIENTES_ADHERENTES,
         .order = &CADE_PORID,
         .parent = {{"CADE:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {column("CADE:ID_ADHERENTE"), column("CADE:RAZON_SOCIAL", Editor::None),
                     column("CADE:EMAIL", Editor::None), column("CADE:OBSERVACION", Editor::None),
                     column("CADE:FECHA_NAC_D", Editor::None), column("CADE:ID_TIPO_DOC", Editor::None),
                     column("CADE:DOC_NRO", Editor::None), column("CADE:SEXO", Editor::None),
                     column("CADE:ID_CLIENTE_EXTERNO", Editor::None), column("CADE:ACTIVO", Editor::None),
                     column("CADE:FECHA_ALTA_D", Editor::None), column("CADE:FECHA_BAJA_D", Editor::None),
                     column("CADE:ID_MOTIVO_EST", Editor::None), column("TME2:DESCRIPCION", Editor::None)},
         .hidden = {"CADE:ID_CLIENTE", "CADE:APELLIDO", "CADE:NOMBRE", "CADE:TEL", "CADE:ID_CLI_RELAC",
                    "TME2:ID_MOTIVO_EST"},
         .insert = {},
         .change = {},
         .remove = "?DELETECHILDBUTTON:4",
         .make = client_list({.secondary = {&TME2_PORID, "TME2:ID_MOTIVO_EST", "CADE:ID_MOTIVO_EST"},
                              .form_button = "?CHILDWINDOWBUTTON",
                              .form_procedure = 4,
                              .confirm_delete = true})},
        // New timetables come from "?AGRHOR"; a timetable changes in its form, or its times in place.
        {.list = "?CHILDLIST:5",
         .table = &CLIENTES_HORARIOS_COB,
         .order = &CHC_PORCLI,
         .parent = {{"CHC:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {column("CHC:LUNES", Editor::None), column("CHC:MARTES", Editor::None),
                     column("CHC:MIERCOLES", Editor::None), column("CHC:JUEVES", Editor::None),
                     column("CHC:VIERNES", Editor::None), column("CHC:SABADO", Editor::None),
                     column("CHC:DOMINGO", Editor::None), column("CHC:DESDE_T"), column("CHC:HASTA_T"),
                     column("CHC:ID_MES_TRAMO", Editor::None), column("TMT:DESCRIPCION", Editor::None)},
         .hidden = {"CHC:ID_CLIENTE", "CHC:DESDE_D", "CHC:HASTA_D", "TMT:ID_MES_TRAMO", "CHC:ITEM"},
         .insert = {},
         .change = {},
         .remove = "?DELETECHILDBUTTON:5",
         .new_line_key = reference::NewKey{"CHC:ITEM", "SELECT MAX(Item) FROM Clientes_Horarios_Cob"},
         .make = client_list({.secondary = {&TMT_PORID, "TMT:ID_MES_TRAMO", "CHC:ID_MES_TRAMO"},
                              .form_button = "?CHILDWINDOWBUTTON:2",
                              .form_procedure = 5})},
        {.list = "?CHILDLIST:6",
         .table = &CLIENTES_VEND,
         .order = &CLIV_PORID,
         .parent = {{"CLIV:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {lookup_column("CLIV:ID_VENDEDOR", {.key = &VEN3_PORVENDEDOR,
                                                        .key_field = "VEN3:ID_VENDEDOR",
                                                        .picker = 2,
                                                        .takes = {{"VEN3:DESCRIPCION", "VEN3:DESCRIPCION"}}}),
                     column("VEN3:DESCRIPCION", Editor::None)},
         .hidden = {"CLIV:ID_CLIENTE", "VEN3:ID_VENDEDOR"},
         .insert = "?INSERTCHILDBUTTON:4",
         .change = "?CHANGECHILDBUTTON:4",
         .remove = "?DELETECHILDBUTTON:6"},
        {.list = "?CHILDLIST:7",
         .table = &CLIENTES_RETEN_EXCLUSIONES,
         .order = &CRE_PORCLI_RETEN,
         .parent = {{"CRE:ID_CLIENTE", "CLI:ID_CLIENTE"}},
         .columns = {lookup_column("CRE:ID_TIPO_RETEN", retention_lookup(CBTRETT2_PORCODIGO, "CBTRETT2:ID_TIPO_RETEN", 3,
                                                                          "CBTRETT2:DESCRIPCION")),
                     column("CBTRETT2:DESCRIPCION", Editor::None), column("CRE:FECHA_DESDE_D"),
                     column("CRE:FECHA_HASTA_D"), column("CRE:NOTA")},
         .hidden = {"CRE:ID_CLIENTE", "CBTRETT2:ID_TIPO_RETEN"},
         .insert = "?INSERTCHILDBUTTON:5",
         .change = "?CHANGECHILDBUTTON:5",
         .remove = "?DELETECHILDBUTTON:7",
         .tab_action = 9,
         .enter_action = 9,
         .focus_loss_action = 1,
         .arrow_action = 25},
    };
}

ClientChildList& list_of(ClientForm& f, List which) { return static_cast<ClientChildList&>(f.child(which)); }

// The branches: a new one belongs to the client and starts active, and each row is written when
// its edit in place is accepted.
class BranchesBrowse : public classlib::BrowseClass {
public:
    // A new order of the browse's own ends any header sort (the form's SortHeader).
    bool SetSort(int order, bool force) override {
        const bool changed = BrowseClass::SetSort(order, force);
        if (changed && on_sort_change) on_sort_change();
        return changed;
    }
    std::function<void()> on_sort_change;

    int PrimeRecord(bool suppress_clear) override {
        const int rc = BrowseClass::PrimeRecord(suppress_clear);
        CLIS.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
        CLIS.ACTIVO = 1;
        // Numbered after the client's last branch, so that two new ones never share a key.
        const std::string last = SQL_.FETCH("SELECT MAX(Nro) FROM Clientes_Suc WHERE Id_Cliente = ?", 1,
                                            {std::int64_t{CLI.ID_CLIENTE}});
        CLIS.NRO = static_cast<std::int32_t>(rt::Value(last).integer() + 1);
        return rc;
    }
};

// Fields by label, for the browses' columns.
const datos::Field& named(std::string_view label) {
    const auto colon = label.find(':');
    const datos::TableDef* t = datos::find_table(label.substr(0, colon));
    const datos::Field* f = t ? t->buffer().find(label) : nullptr;
    if (!f) throw std::invalid_argument("Clientes:Ficha: no field " + std::string(label));
    return *f;
}

}  // namespace

// The two browses of the form, with what they read through and edit with.
struct ClientBrowses {
    datos::ViewManager history_view{CLIENTES_HIST};
    classlib::BrowseQueue history_rows;
    classlib::BrowseClass history;
    classlib::StepLongClass history_step;
    classlib::StepLocatorClass history_locator;

    datos::ViewManager branches_view{CLIENTES_SUC};
    classlib::BrowseQueue branches_rows;
    BranchesBrowse branches;
    classlib::StepStringClass branches_step;
    classlib::FilterLocatorClass branches_locator;
    std::vector<std::unique_ptr<classlib::EditClass>> edits;
    std::vector<datos::RelationManager*> opened;
};

namespace {

void open_tables(ClientBrowses& b, std::initializer_list<const datos::TableDef*> tables) {
    for (const datos::TableDef* t : tables)
        if (t->relate().Open() == 0) b.opened.push_back(&t->relate());
}

void init_history(ClientForm& f, ClientBrowses& b) {
    b.history.Init(f.control("?LIST"), b.history_view, b.history_rows, CLIENTES_HIST.relate(), f);
    b.history.AddSortOrder(&b.history_step, CLIH_PORCLIFECHA);
    b.history.AddRange(CLIH.ID_CLIENTE, CLIENTES_HIST.relate(), Clientes.relate());
    b.history.AddLocator(b.history_locator);
    b.history_locator.Init(0, CLIH.FECHA_D, false, b.history);
    for (std::string_view label :
         {"CLIH:ITEM", "CLIH:FECHA_D", "CLIH:FECHA_T", "CLIH:ID_TIPO_CLI", "CLIH:ID_CLIENTE_EXTERNO", "CLIH:ID_COBRADOR",
          "CLIH:FECHA_ALTA_D", "CLIH:ID_MOTIVO_EST", "CLIH:FECHA_BAJA_D", "CLIH:ID_CLIENTE_REF", "CLIH:ID_CLI_RELAC",
          "CLIH:ID_TARJETA", "CLIH:TAR_NRO", "CLIH:TAR_FECHA_ALTA_D", "CLIH:TAR_FECHA_BAJA_D", "CLIH:ID_USUARIO",
          "CLIH:ID_CLIENTE"})
        b.history.AddField(named(label));
}

void init_branches(ClientForm& f, ClientBrowses& b) {
    b.branches_view.Join(PROVEEDORES2, {{&PROV2.ID_PROVEEDOR, &CLIS.ID_TRANSPORTE}});
    b.branches_view.Join(TAB_PUERTOS2, {{&TTP2.ID_PUERTO, &CLIS.ID_PUERTO}});
    b.branches_view.Join(TAB_ZONAS2, {{&TZON2.ID_ZONA, &CLIS.ID_ZONA}});
    b.branches.Init(f.control("?LIST:2"), b.branches_view, b.branches_rows, CLIENTES_SUC.relate(), f);
    b.branches_step.Init(classlib::ScrollBy::Runtime);
    b.branches.AddSortOrder(&b.branches_step, CLIS_PORDESCRIP);
    b.branches.AddRange(CLIS.ID_CLIENTE, CLIENTES_SUC.relate(), Clientes.relate());
    b.branches.AddLocator(b.branches_locator);
    b.branches_locator.Init(f.control("?LOC:LOCATOR"), CLIS.DESCRIPCION, true, b.branches);
    for (std::string_view label :
         {"CLIS:ACTIVO", "CLIS:ID_CLIENTE", "CLIS:NRO", "CLIS:DESCRIPCION", "CLIS:TELEFONO", "CLIS:FAX", "CLIS:DIRECCION",
          "CLIS:DIR_ENTREGA_NUMERO", "CLIS:DIR_ENTREGA_PISO", "CLIS:DIR_ENTREGA_DTO", "CLIS:DIR_ENTREGA_BARRIO",
          "CLIS:CP", "CLIS:LOCALIDAD_DESCRIP", "CLIS:PROVINCIA_DESCRIP", "CLIS:ID_PAIS", "CLIS:CONTACTO",
          "CLIS:NRO_ANMAT", "CLIS:ID_AR_ARBA_COT_TIPO_DOM_NRO", "CLIS:ID_ZONA", "TZON2:DESCRIPCION",
          "CLIS:ID_TRANSPORTE", "PROV2:RAZON_SOCIAL", "CLIS:ID_PUERTO", "TTP2:DESCRIPCION", "CLIS:OBSERVACION",
          "PROV2:ID_PROVEEDOR", "TTP2:ID_PUERTO", "TZON2:ID_ZONA"})
        b.branches.AddField(named(label));
    // The client a branch belongs to is not typed; the activity box keeps the list's own editing.
    b.branches.AddEditControl(nullptr, 1);
    for (int column = 3; column <= 15; ++column) {
        b.edits.push_back(std::make_unique<classlib::EditClass>());
        b.branches.AddEditControl(b.edits.back().get(), column);
    }
    if (!f.view_only_request()) {
        b.branches.InsertControl = f.control("?INSERT");
        b.branches.ChangeControl = f.control("?CHANGE");
        b.branches.DeleteControl = f.control("?DELETE");
    }
}

}  // namespace

void init_browses(ClientForm& f) {
    if (!f.Browses) f.Browses = std::make_shared<ClientBrowses>();
    ClientBrowses& b = *f.Browses;
    open_tables(b, {&CLIENTES_HIST, &CLIENTES_SUC, &PROVEEDORES2, &TAB_PUERTOS2, &TAB_ZONAS2});
    init_history(f, b);
    init_branches(f, b);
}

// The family binds the lists to their controls and loads them as the form opens; the rows the
// contacts and timetables point to without a look-up column are read from tables opened here.
int bind_child_lists(ClientForm& f) {
    if (!f.Browses) f.Browses = std::make_shared<ClientBrowses>();
    open_tables(*f.Browses, {&TAB_MOTIVOS_EST2, &TAB_MES_TRAMOS});
    return 0;
}

void close_browses(ClientForm& f) {
    if (!f.Browses) return;
    for (datos::RelationManager* r : f.Browses->opened) r->Close();
    f.Browses->opened.clear();
}

const reference::MasterDetailDesc& client_master_detail_desc() {
    static const reference::MasterDetailDesc desc{.form = client_form_desc(), .children = child_lists()};
    return desc;
}

int load_child_lists(ClientForm& f) {
    for (std::size_t i = 0; i < f.child_count(); ++i)
        if (const int rc = f.child(i).Load(); rc != 0) return rc;
    return 0;
}

bool child_lists_changed(ClientForm& f) {
    for (std::size_t i = 0; i < f.child_count(); ++i)
        if (!f.child(i).EqualOriginal()) return true;
    return false;
}

classlib::BrowseClass& branches_browse(ClientForm& f) { return f.Browses->branches; }
classlib::BrowseQueue& branches_queue(ClientForm& f) { return f.Browses->branches_rows; }
void on_branches_sort_change(ClientForm& f, std::function<void()> then) { f.Browses->branches.on_sort_change = std::move(then); }
datos::ViewManager& branches_view(ClientForm& f) { return f.Browses->branches_view; }

// The family's Kill releases the child lists; the browses' tables are closed here.
void kill_child_lists(ClientForm& f) { close_browses(f); }

void append_contact(ClientForm& f) { list_of(f, Contactos).append_from_buffer(); }

void append_timetable(ClientForm& f) {
    CHC.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
    list_of(f, HorariosCob).append_from_buffer();
}

// It keeps the stored position of the line it replaces, so the save updates that line.
void put_perception(ClientForm& f) {
    ChildList& list = f.child(Retenciones);
    const datos::Field& code = list.field("CLIRET:ID_TIPO_RETEN");
    list.FetchSecondary();
    std::size_t at = 0;
    while (at < list.Q.size() && !rt::same(list.Get(list.Q[at], code).text(), code.get().text())) ++at;
    if (at == list.Q.size()) list.Q.emplace_back();
    list.SetQueueRecord(list.Q[at]);
    list.SetCurrent(static_cast<int>(at) + 1);
    list.Display();
}

}  // namespace clients::client_form
