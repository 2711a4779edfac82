/*
 * Edits one schedule row in the CPH buffer, either writing it itself or leaving it there for a
 * caller that saves it later. Both entries run ScheduleRow and differ only in the descriptor they
 * pass. The caller sets GlobalRequest first and, for a new row, the programme's id in CPH, because
 * the buffer is the only way in and out. The numbering step at the end also serves the programme
 * form, and belongs inside a save.
 */
#include "contracts/schedule_row_form.h"

#include <array>
#include <exception>
#include <string>

#include "clients/pickers/reference_pickers.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/transactions.h"
#include "outside/db/connection.h"
#include "reference/families/record_form.h"
#include "reference/pickers/company.h"

namespace {

using reference::lookup;

// The names of the controls are repeated in kDesc for the ditto pairs and the lookups, so they
// change together. CPH:DESDE_D and CPH:HASTA_D have no control here: a new row keeps the period
// that PrimeFields gives it.
const rt::Lazy<rt::WindowDecl> kWindow([] { return rt::WindowDecl{
    .label = "CONTRATOS_PROGRAMAS_HORARIOS$FICHA",
    .title = "Programación Horarios de Contratos",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 300,
    .height = 150,
    .controls = {
        rt::group("?Panel:Dias", "").at(4, 4, 292, 24).with({
            rt::check("?CPH:LUNES", "Lunes").with_use("CPH:LUNES").at(10, 10, 36, 10),
            rt::check("?CPH:MARTES", "Martes").with_use("CPH:MARTES").at(48, 10, 38, 10),
            rt::check("?CPH:MIERCOLES", "Miercoles").with_use("CPH:MIERCOLES").at(88, 10, 46, 10),
            rt::check("?CPH:JUEVES", "Jueves").with_use("CPH:JUEVES").at(136, 10, 38, 10),
            rt::check("?CPH:VIERNES", "Viernes").with_use("CPH:VIERNES").at(176, 10, 38, 10),
            rt::check("?CPH:SABADO", "Sabado").with_use("CPH:SABADO").at(216, 10, 36, 10),
            rt::check("?CPH:DOMINGO", "Domingo").with_use("CPH:DOMINGO").at(254, 10, 40, 10),
        }),
        rt::group("?Panel:Marco", "").at(4, 30, 292, 40),
        rt::group("?Panel:Horario", "").at(8, 32, 284, 36).with({
            rt::string_ctl("?Horario", "Horario:").at(12, 36, 36, 10),
            rt::prompt("?Prompt:Desde", "Desde:").at(52, 36, 28, 10),
            rt::entry("?CPH:DESDE_T").with_use("CPH:DESDE_T").with_picture("@t1").at(82, 36, 40, 10),
            rt::prompt("?Prompt:Hasta", "Hasta:").at(130, 36, 28, 10),
            rt::entry("?CPH:HASTA_T").with_use("CPH:HASTA_T").with_picture("@t1").at(160, 36, 40, 10),
            rt::prompt("?Prompt:Tramo", "Tramo de Mes:").at(12, 52, 56, 10),
            rt::entry("?CPH:ID_MES_TRAMO").with_use("CPH:ID_MES_TRAMO").with_picture("@n3").at(70, 52, 22, 10),
            rt::button("?LookupTramo", "").with_icon("lookup.ico").at(94, 51, 12, 12),
            rt::string_ctl("?TMT:DESCRIPCION", "").with_use("TMT:DESCRIPCION").with_picture("@s50").at(110, 52, 180, 10),
        }),
        rt::group("?Panel:Tecnico", "").at(4, 72, 292, 40).with({
            rt::prompt("?Prompt:Tecnico", "Técnico:").at(12, 78, 40, 10),
            rt::entry("?CPH:ID_VENDEDOR").with_use("CPH:ID_VENDEDOR").with_picture("@s10").at(56, 78, 50, 10),
            rt::button("?LookupTecnico", "").with_icon("lookup.ico").at(108, 77, 12, 12),
            rt::string_ctl("?VEN:DESCRIPCION", "").with_use("VEN:DESCRIPCION").with_picture("@s50").at(124, 78, 166, 10),
            rt::prompt("?Prompt:Nota", "Nota:").at(12, 94, 40, 10),
            rt::entry("?CPH:NOTA").with_use("CPH:NOTA").with_picture("@s255").at(56, 94, 234, 10),
        }),
        rt::button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default().at(190, 128, 50, 16),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(244, 128, 50, 16),
    },
}; });

// Turns a field's index into a position counted from 1, so index 0 becomes 1.
int number_of(const datos::Field& f) { return CPH.index_of(f) + 1; }

// Each check and entry of the window is paired in ditto with its field's place in the record, so a
// new entry needs its pair here. The places are worked out from the fields and follow the table if
// its layout changes. Each lookup joins a code's entry and button to the key that finds the code
// and to the picker that offers it.
const rt::Lazy<reference::RecordFormDesc> kDesc([] { return reference::RecordFormDesc{
    .procedure = "Contratos_Programas_Horarios:Ficha",
    .window = &kWindow,
    .table = &Contratos_Prod_Programas_Hor,
    .ditto_record = reference::ditto_record<Contratos_Prod_Programas_Hor_Record>,
    .ditto = {{"?CPH:LUNES", number_of(CPH.LUNES)}, {"?CPH:MARTES", number_of(CPH.MARTES)},
              {"?CPH:MIERCOLES", number_of(CPH.MIERCOLES)}, {"?CPH:JUEVES", number_of(CPH.JUEVES)},
              {"?CPH:VIERNES", number_of(CPH.VIERNES)}, {"?CPH:SABADO", number_of(CPH.SABADO)},
              {"?CPH:DOMINGO", number_of(CPH.DOMINGO)}, {"?CPH:DESDE_T", number_of(CPH.DESDE_T)},
              {"?CPH:HASTA_T", number_of(CPH.HASTA_T)}, {"?CPH:ID_MES_TRAMO", number_of(CPH.ID_MES_TRAMO)},
              {"?CPH:ID_VENDEDOR", number_of(CPH.ID_VENDEDOR)}, {"?CPH:NOTA", number_of(CPH.NOTA)}},
    .lookups = {
        lookup("?CPH:ID_MES_TRAMO", "?LookupTramo", TMT_PORID)
            .copy("CPH:ID_MES_TRAMO", "TMT:ID_MES_TRAMO")
            .picker(1, [](reference::RecordForm&) { Tab_Mes_Tramos_Elegir(); }),
        lookup("?CPH:ID_VENDEDOR", "?LookupTecnico", VEN_PORVENDEDOR)
            .copy("CPH:ID_VENDEDOR", "VEN:ID_VENDEDOR")
            .picker(2, [](reference::RecordForm&) { Vendedores_Elegir(); }),
    },
    .actions = {.view = "", .insert = "", .change = ""},
    .confirm_cancel = true,
}; });

// The same form for a caller that writes the rows in its own save.
const rt::Lazy<reference::RecordFormDesc> kBufferDesc([] {
    // A copy, so the descriptor of the writing form stays as it is. A change to kDesc reaches both
    // forms, and buffer_only is the one difference.
    reference::RecordFormDesc d = *kDesc;
    d.buffer_only = true;
    return d;
});

// The descriptor given decides whether accepting writes the row. The programme's id is carried in
// a member because the buffer is cleared between the caller's setting it and the new row being
// filled.
class ScheduleRow : public reference::RecordForm {
public:
    explicit ScheduleRow(const reference::RecordFormDesc& desc) : RecordForm(desc) {}

protected:
    // The caller's programme outlives the clearing of a new row.
    void BeforeInit() override {
        RecordForm::BeforeInit();
        programme_ = static_cast<std::int32_t>(CPH.ID_CPP);
    }

    void PrimeFields() override {
        // Puts back the id saved in BeforeInit; without it the new row would belong to no
        // programme.
        CPH.ID_CPP = programme_;
        CPH.DESDE_D = rt::today();
        // Dates are day numbers, so this is a plain count of 365 days: a period that spans a leap
        // day ends one day short of the same date a year later.
        CPH.HASTA_D = rt::today() + 365;
        RecordForm::PrimeFields();
    }

    // The next item of the programme, read inside the save so that the item read is the one written.
    int BeforeWrite(int request) override {
        // Only an added row needs a number; a changed one keeps the item it is stored under.
        if (request != InsertRecord) return 0;
        return contracts::take_next_item(CPH.ITEM, "SELECT MAX(Item) FROM Contratos_Prod_Programas_Hor Where Id_Cpp = ?",
                                         {std::int64_t{static_cast<std::int32_t>(CPH.ID_CPP)}}, "Contratos_Prod_Programas_Hor",
                                         "horario");
    }

private:
    // Filled from the buffer on each run, though only a new row uses it.
    std::int32_t programme_ = 0;
};

using core::adapt::plain;

// Registers the writing form alone; the buffer form is reached by a direct call from C++.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATOS_PROGRAMAS_HORARIOS:FICHA@F", plain<Contratos_Programas_Horarios_Ficha>, "contracts"}),
}; });

}  // namespace

void Contratos_Programas_Horarios_Ficha() { core::run_window_procedure<ScheduleRow>(*kDesc); }

namespace contracts {

// Reads on the thread's own connection, so the query belongs to the transaction the save has open
// there. The caller's statement has to return the highest number as its first column, limited to
// the rows that share one numbering.
int take_next_item(datos::Field& item, std::string_view sql, const db::Params& params, std::string_view table,
                   std::string_view what) {
    try {
        const db::Row row = db::thread_connection().first_row(sql, params);
        // A highest number of 7 gives 8. MAX over no rows still returns one row, holding NULL,
        // which counts as 0 and gives 1; the test for an empty row covers a statement that returns
        // none.
        item.set(rt::Value((row.empty() ? 0 : row[0].integer()) + 1));
    } catch (const std::exception& e) {
        // The exception stops here, because the save's hooks report failure by their return value.
        // When the read fails, the item keeps the value it had.
        datos::set_db_error(e, table);
        TRANS_ERROR(1, "No se pudo obtener el número del nuevo " + std::string(what) + ": " + e.what());
        return 1;
    }
    return 0;
}

// No number is given to the row here; the caller has to set one before its own save writes it.
void edit_schedule_row() { core::run_window_procedure<ScheduleRow>(*kBufferDesc); }
}  // namespace contracts
