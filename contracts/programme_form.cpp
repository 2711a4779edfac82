/*
 * Runs the window that edits one programme, held in the CONPP buffer, together with its schedule
 * lines, held as rows in the child list's queue. ProgrammeLines carries a line from the queue to
 * the CPH buffer, lets the schedule-row form edit it there, and copies it back once accepted, so
 * nothing reaches the database before the programme itself is saved. ProgrammeForm connects the
 * two buttons to that exchange and sets the contract and the numbers that the save needs. The
 * buffers and the GlobalRequest and GlobalResponse pair are shared with the row form, so each has
 * to be set before the call that reads it.
 */
#include "contracts/programme_form.h"

#include <array>
#include <memory>
#include <string>

#include "contracts/schedule_row_form.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/products.h"
#include "outside/runtime/text.h"
#include "products/pickers/products.h"
#include "reference/families/master_detail_form.h"

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;
using rt::button;
using rt::entry;
using rt::prompt;

// The fourteen columns stand in the same order as the child columns in kDesc, from the
// technician's code to the note. A column added, moved or dropped in one has to change in the
// other too.
constexpr const char* kLinesFormat =
    "[40L(2)|M~Cod.~C(0)@s10@120L(2)|M~Descripcion~C(0)@s100@]|M~Técnico~"
    "16C(2)|M~Lun~C(0)@n3B@16C(2)|M~Mar~C(0)@n3B@16C(2)|M~Mie~C(0)@n3B@16C(2)|M~Jue~C(0)@n3B@"
    "16C(2)|M~Vie~C(0)@n3B@16C(2)|M~Sab~C(0)@n3B@16C(2)|M~Dom~C(0)@n3B@"
    "[28R(2)|M~Desde~C(0)@t1@28R(2)|M~Hasta~C(0)@t1@]|M~Horario~"
    "[20R(2)|M~Cód.~C(0)@n3@80L(2)|M~Descripción~C(0)@s50@]|M~Tramo del Mes~"
    "200L(2)|M~Nota~C(0)@s255@";

// The control names are more than labels: kDesc names its list, lookup and closing buttons by
// them, and BeforeRegistration finds ?BUTTON5 and ?BUTTON6 by name and uses the result at once.
// Renaming a control here means renaming it there.
const rt::Lazy<rt::WindowDecl> kWindow([] { return rt::WindowDecl{
    .label = "CONTRATOS_HORARIOS_ASIGNAR",
    .title = "Ficha de Tipos de Agenda",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 460,
    .height = 262,
    .controls = {
        prompt("?Prompt:Contrato", "Contrato:").at(6, 6, 40, 10),
        entry("?CONPP:ID_CONTRATO").with_use("CONPP:ID_CONTRATO").with_picture("@n_6").as_read_only().at(50, 6, 40, 10),
        prompt("?Prompt:Item", "Item:").at(100, 6, 24, 10),
        entry("?CONPP:ITEM").with_use("CONPP:ITEM").with_picture("@n-7").as_read_only().at(126, 6, 30, 10),
        prompt("?Prompt:Producto", "Producto:").at(6, 20, 40, 10),
        entry("?CONPP:ID_PRODUCTO").with_use("CONPP:ID_PRODUCTO").with_picture("@s14").at(50, 20, 64, 10),
        button("?CALLLOOKUP", "...").with_icon("lookup.ico").at(116, 19, 12, 12),
        rt::string_ctl("?PRO:DESCRIPCION_DETALLADA", "").with_use("PRO:DESCRIPCION_DETALLADA").with_picture("@s100")
            .at(132, 20, 320, 10),
        prompt("?Prompt:Servicios", "Cant. Servicios:").at(6, 34, 60, 10),
        entry("?CONPP:CANT_SERVICIOS").with_use("CONPP:CANT_SERVICIOS").with_picture("@n-7").at(70, 34, 30, 10),
        prompt("?Prompt:Duracion", "Duración (en minutos):").at(110, 34, 80, 10),
        entry("?CONPP:DURACION").with_use("CONPP:DURACION").with_picture("@n-14").at(194, 34, 50, 10),
        rt::option("?CONPP:TIPO", "Tipo de Servicio").with_use("CONPP:TIPO").at(6, 48, 446, 22).with({
            rt::radio("?TIPO:D", "Diario").with_value("D").at(12, 58, 60, 10),
            rt::radio("?TIPO:S", "Semanal").with_value("S").at(80, 58, 60, 10),
            rt::radio("?TIPO:M", "Mesual").with_value("M").at(148, 58, 60, 10),
            rt::radio("?TIPO:A", "Anual").with_value("A").at(216, 58, 60, 10),
            rt::radio("?TIPO:P", "Servicio Puntual").with_value("P").at(284, 58, 80, 10),
        }),
        rt::sheet("?SHEET1").at(6, 74, 446, 162).with({
            rt::tab("?TAB1", "Horarios").with({
                rt::list("?CHILDLIST").with_format(kLinesFormat).at(12, 92, 380, 138),
                button("?DELETECHILDBUTTON", "&Borrar").at(396, 92, 50, 14),
                button("?BUTTON5", "Agregar").at(396, 110, 50, 14),
                button("?BUTTON6", "Cambiar").at(396, 128, 50, 14),
            }),
            rt::tab("?TAB2", "Observaciones").with({
                rt::control(rt::ctl::Text, "?CONPP:NOTA").with_use("CONPP:NOTA").at(12, 92, 434, 138),
            }),
        }),
        button("?OK", "Aceptar").with_icon("aceptar.ico").as_default().at(346, 242, 50, 16),
        button("?CANCEL", "Cancelar").with_icon("cancelar.ico").at(402, 242, 50, 16),
    },
}; });

// A code column whose description comes from the row its code names (blank when none).
reference::ChildColumnDesc described(std::string_view field, const datos::Key& key, std::string_view key_field) {
    // The address of the key is kept, so the key has to outlive the descriptor, as the global
    // table keys do. The description itself is a separate column after this one: CPH:ID_VENDEDOR
    // is looked up through VEN_PORVENDEDOR, and VEN:DESCRIPCION follows it.
    return {field, reference::ChildColumnDesc::Editor::None, reference::CellLookupDesc{.key = &key, .key_field = key_field}};
}

// The schedule lines: added and changed through the row form on the line buffer; the list's save
// writes them, numbered 1 to n in list order.
class ProgrammeLines : public reference::ChildList {
public:
    using ChildList::ChildList;

    // Positions from Current() count from 1, with 0 when no line is selected, so a change on an
    // empty list does nothing. An insert does not use the position.
    void edit(int request) {
        const int at = Current();
        if (request == ChangeRecord && at == 0) return;
        if (request == InsertRecord) {
            CPH.clear();
            // The row form reads the programme's id from CPH as it starts and puts it back into
            // the new row, so it has to be there before the call.
            CPH.ID_CPP = static_cast<std::int32_t>(CONPP.ID_CPP);
        } else {
            // The third line of the list is Q[2]. The whole row goes to the buffer, hidden fields
            // included, so the number and the dates come back with it.
            row_to_buffer(Q[static_cast<std::size_t>(at - 1)]);
        }
        // The row form takes its request from this global and answers through GlobalResponse, so
        // both are used right around the call.
        GlobalRequest = static_cast<std::uint8_t>(request);
        contracts::edit_schedule_row();
        // A cancelled edit leaves here before the queue is touched, so the list still shows the
        // line as it was, whatever the buffer holds.
        if (GlobalResponse != RequestCompleted) return;
        if (request == InsertRecord) {
            // Numbered with the programme's id by the save.
            CPH.ID_CPP = 0;
            // The line has no number until number_lines gives it one from its place in the list.
            CPH.ITEM = 0;
        }
        // The technician and the month section may have changed in the form, so the rows they name
        // are read again before the buffers are copied into the queue. Done later, the line would
        // keep the descriptions of its old codes.
        FetchSecondary();
        if (request == InsertRecord) {
            // The empty row is made first and then filled from the buffers. New lines go to the
            // end, which number_lines relies on, and the size of the queue is the position of the
            // line just added: 1 for the first.
            Q.emplace_back();
            SetQueueRecord(Q.back());
            SetCurrent(static_cast<int>(Q.size()));
        } else {
            // The position taken before the form opened still names this line, since a change
            // neither adds nor removes rows.
            SetQueueRecord(Q[static_cast<std::size_t>(at - 1)]);
        }
        Display();
    }

    // Every stored line moves to a number at or below the one it had, and the removed lines go
    // first, so the renumbered lines never meet a number still taken.
    void number_lines() {
        for (std::size_t i = 0; i < Q.size(); ++i) Set(Q[i], CPH.ITEM, rt::Value(static_cast<long long>(i + 1)));
    }
};

// The parent pair ties each line to its programme by id. The hidden fields have no column, yet
// they travel with the row, so editing a line does not lose its number or its dates. The blank
// insert and change names leave those two buttons to ProgrammeForm, while removal stays with the
// list. The make function has to build a ProgrammeLines, because lines() casts to that type.
const rt::Lazy<reference::MasterDetailDesc> kDesc([] { return reference::MasterDetailDesc{
    .form = {.procedure = "Contratos_Horarios_Asignar",
             .window = &kWindow,
             .table = &Contratos_Prod_Programas,
             .more_tables = {&Productos, &VENDEDORES, &TAB_MES_TRAMOS},
             .ditto_record = reference::ditto_record<Contratos_Prod_Programas_Record>,
             .lookups = {reference::lookup("?CONPP:ID_PRODUCTO", "?CALLLOOKUP", PRO_PORID)
                             .copy("CONPP:ID_PRODUCTO", "PRO:ID_PRODUCTO")
                             .picker(1, [](reference::RecordForm&) { Productos_Elegir(); })},
             .new_key = reference::NewKey{"CONPP:ID_CPP", "SELECT MAX(Id_Cpp) FROM Contratos_Prod_Programas"},
             .actions = {.view = "", .insert = "", .change = ""},
             .ok = "?OK",
             .cancel = "?CANCEL"},
    .history = {"?CONPP:ID_CONTRATO", "?CONPP:ITEM", "?CONPP:ID_PRODUCTO", "?CONPP:CANT_SERVICIOS", "?CONPP:DURACION",
                "?CONPP:TIPO", "?CONPP:NOTA"},
    .children = {{.list = "?CHILDLIST",
                  .table = &Contratos_Prod_Programas_Hor,
                  .order = &CPH_PORID,
                  .parent = {{"CPH:ID_CPP", "CONPP:ID_CPP"}},
                  .columns = {described("CPH:ID_VENDEDOR", VEN_PORVENDEDOR, "VEN:ID_VENDEDOR"),
                              reference::column("VEN:DESCRIPCION", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:LUNES", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:MARTES", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:MIERCOLES", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:JUEVES", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:VIERNES", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:SABADO", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:DOMINGO", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:DESDE_T", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:HASTA_T", reference::ChildColumnDesc::Editor::None),
                              described("CPH:ID_MES_TRAMO", TMT_PORID, "TMT:ID_MES_TRAMO"),
                              reference::column("TMT:DESCRIPCION", reference::ChildColumnDesc::Editor::None),
                              reference::column("CPH:NOTA", reference::ChildColumnDesc::Editor::None)},
                  .hidden = {"CPH:ID_CPP", "CPH:ITEM", "CPH:DESDE_D", "CPH:HASTA_D"},
                  // The lines are edited in the row form, not in the list.
                  .insert = "",
                  .change = "",
                  .remove = "?DELETECHILDBUTTON",
                  .make = [](reference::MasterDetailForm& form, const reference::ChildListDesc& d)
                      -> std::unique_ptr<reference::ChildList> { return std::make_unique<ProgrammeLines>(form, d); }}},
}; });

// Keeps the contract given by the caller apart from the buffer, so a new programme belongs to that
// contract whatever CONPP held before.
class ProgrammeForm : public reference::MasterDetailForm {
public:
    explicit ProgrammeForm(std::int32_t contract) : MasterDetailForm(*kDesc), contract_(contract) {}

    void PrimeFields() override {
        // Set ahead of the base class's priming, so the contract is already in the buffer when the
        // rest of the new row is filled in.
        CONPP.ID_CONTRATO = contract_;
        MasterDetailForm::PrimeFields();
    }

    int TakeAccepted() override {
        const int control = field();
        // The button numbers are 0 until BeforeRegistration has run, so the test for 0 keeps "no
        // control" from matching a button not yet found.
        if (control != 0 && (control == add_ || control == change_)) {
            // The window's own entries are taken in before the row form opens, and the window is
            // refreshed after it, whether the line was accepted or cancelled.
            Update();
            lines().edit(control == add_ ? InsertRecord : ChangeRecord);
            Reset(true);
            // These two buttons end here; the base class sees every other control.
            return kLevelNotify;
        }
        return MasterDetailForm::TakeAccepted();
    }

protected:
    void BeforeRegistration() override {
        MasterDetailForm::BeforeRegistration();
        rt::Window& w = procedure_window();
        // Both buttons have to exist in kWindow, as the result of find is used without a test.
        add_ = w.find("?BUTTON5")->number;
        change_ = w.find("?BUTTON6")->number;
        // The descriptor does not name these buttons, so the form itself disables them when the
        // programme is only shown.
        if (viewing_only())
            for (int b : {add_, change_}) w.control(b)->disabled = true;
        // The product as it was when the form opened, kept before the user can change it.
        // BeforeWrite compares against it to see whether the programme moved to another product.
        product_found_ = std::string(rt::clip(CONPP.ID_PRODUCTO.get().text()));
    }

    // Numbering is left to the save, so lines can be added and removed freely until then.
    void LastAdjustments() override { lines().number_lines(); }

    // Inside the save's transaction, after the new id was read again: the contract (the argument,
    // bound) and the programme's number among those of its contract and product.
    int BeforeWrite(int request) override {
        // Programmes are numbered within a contract and product, so a changed product needs a new
        // number: programme 2 of one product, moved to a product whose highest is 4, becomes 5.
        // Trailing blanks and letter case do not count as a change.
        const bool moved = request == ChangeRecord && rt::compare_nocase(rt::clip(CONPP.ID_PRODUCTO.get().text()), product_found_) != 0;
        // Answering 0 lets the save go on. A programme that keeps its product keeps its number.
        if (request != InsertRecord && !moved) return 0;
        // Only a new programme takes the argument; a moved one is numbered under the contract
        // already in its buffer.
        if (request == InsertRecord) CONPP.ID_CONTRATO = contract_;
        // The parameters follow the order of the question marks, contract and then product. A
        // failure's 1 is passed on to the save.
        return contracts::take_next_item(
            CONPP.ITEM, "SELECT MAX(Item) FROM Contratos_Prod_Programas where Id_Contrato = ? And Id_Producto = ?",
            {std::int64_t{static_cast<std::int32_t>(CONPP.ID_CONTRATO)}, std::string(rt::clip(CONPP.ID_PRODUCTO.get().text()))},
            "Contratos_Prod_Programas", "programa");
    }

private:
    // The cast holds because kDesc has one child list and its make function builds a
    // ProgrammeLines. A list placed before it would break this.
    ProgrammeLines& lines() const { return static_cast<ProgrammeLines&>(child(0)); }

    std::int32_t contract_;
    int add_ = 0, change_ = 0;
    std::string product_found_;
};

// Nothing refers to this object; its construction is what registers the procedure, hence the
// attribute.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATOS_HORARIOS_ASIGNAR@Fl", core::adapt::with_id<Contratos_Horarios_Asignar>, "contracts"}),
}; });

}  // namespace

// A new form is built for each call, so neither the contract nor the product found carries over
// from one call to the next.
void Contratos_Horarios_Asignar(std::int32_t contract) { core::run_window_procedure<ProgrammeForm>(contract); }
