// Contrato:Facturar: the contract shown, the voucher type, the dates and the four options of the
// run, "Procesar" running the billing engine (or the server's procedure), and the vouchers made.
#include "contracts/billing/window.h"

#include <array>
#include <string>
#include <vector>

#include "contracts/billing/ledger_entry.h"
#include "contracts/billing/process.h"
#include "contracts/billing/server_run.h"
#include "core/exports/exports.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/view_manager.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "vouchers/pickers/voucher_types.h"

namespace resources {

using namespace rt;

// A column of a list over one of the run's queues: its header, the row's field and its picture.
struct QueueColumn {
    const char* header;
    // Looked up by name in the row by show_queue; a name the row doesn't have gives an empty cell,
    // not an error.
    const char* field;
    // Used twice, in the list's format string and by show_queue to turn the value into text, so
    // both sides agree on how it looks.
    const char* picture;
    int width;
};

// The run's rows by table, one tab each: what the run built (and, when it posted, wrote).
const QueueColumn kTransColumns[] = {
    {"Transacción", "ID_TRANS", "@n14", 56}, {"Descripción", "DESCRIPCION", "@s50", 120},
    {"Fecha", "FECHA_MOV_D", "@d6", 44}, {"Hora", "FECHA_MOV_T", "@t1", 30}, {"Usuario", "ID_USUARIO", "@n-7", 30},
};
// The order of entries is the order on screen. Format and cells are both produced by walking this
// array, so a column can be moved or added here without touching other code.
const QueueColumn kCbtesColumns[] = {
    {"Transacción", "ID_TRANS", "@n14", 56}, {"Tipo", "ID_TIPO_CBTE", "@s4", 24}, {"Suc.", "ID_SUCURSAL", "@n4", 20},
    {"Cliente", "ID_CLIENTE", "@n14", 44}, {"Fecha", "FECHA_D", "@d6", 44}, {"Vencimiento", "FECHA_VENC_D", "@d6", 44},
    {"Cond. Pago", "ID_COND_PAGO", "@n4", 30}, {"Gravado", "IMP_GRAVADO", "@n-17.2", 60},
    {"Exento", "IMP_EXENTO", "@n-17.2", 60}, {"Iva", "IMP_IVA", "@n-17.2", 60}, {"Total", "IMP_TOTAL", "@n-17.2", 60},
    {"Saldo", "SALDO", "@n-17.2", 60}, {"Estado", "ID_ESTADO_CBTE", "@n3", 24},
};
const QueueColumn kItemsColumns[] = {
    {"Transacción", "ID_TRANS", "@n14", 56}, {"Item", "ITEM", "@n5", 24}, {"Producto", "ID_PRODUCTO", "@s14", 56},
    {"Descripción", "DESCRIPCION_PRODUCTO", "@s50", 120}, {"Cliente", "ID_CLIENTE", "@n14", 44},
    {"Cantidad", "CANTIDAD", "@n-14.4", 50}, {"Precio", "PRECIO_GRAV", "@n-21.5", 60}, {"Bonif.", "BONIF", "@n-7.2", 30},
    {"% Iva", "PORC_IVA", "@n-7.2", 30}, {"Gravado", "IMP_GRAVADO", "@n-17.2", 60}, {"Exento", "IMP_EXENTO", "@n-17.2", 60},
    {"Iva", "IMP_IVA", "@n-17.2", 60}, {"Final", "IMP_FINAL", "@n-17.2", 60}, {"Período", "FECHA_QA_D", "@d6", 44},
};
const QueueColumn kCtaCteColumns[] = {
    {"Transacción", "ID_TRANS", "@n14", 56}, {"Cuota", "NRO_CUOTA", "@n4", 24}, {"Cliente", "ID_CLIENTE", "@n14", 44},
    {"Fecha", "FECHA_D", "@d6", 44}, {"Vencimiento", "FECHA_VENCE_D", "@d6", 44}, {"Descripción", "DESCRIPCION", "@s50", 100},
    {"Importe", "IMPORTE", "@n-17.2", 60}, {"Saldo", "SALDO", "@n-17.2", 60}, {"Estado", "ID_ESTADO_CBTE", "@n3", 24},
};
const QueueColumn kAsientosColumns[] = {
    {"Transacción", "ID_TRANS", "@n14", 56}, {"Item", "ITEM", "@n5", 24}, {"Cuenta", "ID_CTA_CONTABLE", "@n14", 44},
    {"Fecha", "FECHA_D", "@d6", 44}, {"Debe", "DEBE", "@n-17.2", 60}, {"Haber", "HABER", "@n-17.2", 60},
    {"C. Costo", "ID_CENTRO_COSTO", "@s10", 40}, {"Observación", "OBSERVACION", "@s50", 120},
};

// Builds the format string of a list from its columns. The first transaction column, for example,
// becomes "56R(2)|M~Transacción~C(0)@n14@#1#".
template <std::size_t N>
std::string queue_format(const QueueColumn (&columns)[N]) {
    std::string f;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view picture = columns[i].picture;
        // Only text pictures are aligned left; numbers, dates and times all go right.
        const char align = picture.starts_with("@s") ? 'L' : 'R';
        // The number between the last two # signs ties the column to a cell of the row. It starts
        // at 1, hence i + 1, and must follow the order in which show_queue pushes the cells.
        f += std::to_string(columns[i].width) + align + "(2)|M~" + columns[i].header + "~C(0)" + std::string(picture) + "@#" +
             std::to_string(i + 1) + "#";
    }
    return f;
}

// A tab of the second sheet with the list of one queue.
template <std::size_t N>
ControlDecl queue_tab(const char* label, const char* text, const char* list_label, const QueueColumn (&columns)[N]) {
    // Every queue list has the same place and size, which works because the lists sit on different
    // tabs of one sheet.
    return tab(label, text).with({list(list_label).with_format(queue_format(columns)).at(10, 156, 396, 136)});
}

// Five columns in the order of the columns listed in kBilling: transaction, date, type, number and
// total. A change in one list needs the same change in the other.
constexpr const char* kResultFormat =
    "56R(2)|M~Transacción~C(0)@n14@#1#44R(2)|M~Fecha~C(0)@d6@#2#24L(2)|M~Tipo~C(0)@s4@#3#"
    "60R(2)|M~Comprobante Nro~C(0)@n_14@#4#64R(2)|M~Importe~C(0)@n-17.2@#5#";

// Controls are tied to data by the name in with_use: the LOC: names are bound in BillingWindow's
// constructor, the rest name fields of table records. Labels are looked up as text by the window's
// methods, so a renamed label silently stops matching there. "?TabResultado" starts hidden and is
// shown by show_result.
const rt::Lazy<WindowDecl> CONTRATO_FACTURAR([] { return WindowDecl{
    .label = "CONTRATO:FACTURAR$WINDOW",
    .title = "Facturar Contrato",
    .icon = {},
    .mdi = false,
    .resizable = false,
    .width = 420,
    .height = 330,
    .controls = {
        sheet("?Sheet1").at(4, 4, 412, 130).with({
            tab("?TabContrato", "Contrato").with({
                string_ctl("?PROLP2:DESCRIPCION", "").with_use("PROLP2:DESCRIPCION").with_picture("@s50").at(220, 24, 180, 10),
                prompt("?CONT2:ID_CLIENTE:Prompt", "Cliente:").at(10, 24, 50, 10),
                string_ctl("?CONT2:ID_CLIENTE", "").with_use("CONT2:ID_CLIENTE").with_picture("@n_14").with_tip("Nro de Cliente de la Empresa").at(62, 24, 50, 10),
                string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s50").at(62, 36, 150, 10),
                string_ctl("?CLI:ID_CLIENTE_EXTERNO", "").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(220, 36, 60, 10),
                prompt("?CONT2:ID_CONTRATO:Prompt", "Contrato:").at(10, 48, 50, 10),
                string_ctl("?CONT2:ID_CONTRATO", "").with_use("CONT2:ID_CONTRATO").with_picture("@n_14").at(62, 48, 50, 10),
                prompt("?CONT2:ID_TIPO_CON:Prompt", "Tipo Contrato:").at(10, 60, 50, 10),
                string_ctl("?CONT2:ID_TIPO_CON", "").with_use("CONT2:ID_TIPO_CON").with_picture("@n_6").at(62, 60, 30, 10),
                string_ctl("?CONTIP:DESCRIPCION", "").with_use("CONTIP:DESCRIPCION").with_picture("@s50").at(96, 60, 150, 10),
                check("?CONT2:ACTIVO", "Activo").with_use("CONT2:ACTIVO").as_disabled().at(260, 48, 50, 10),
                prompt("?CONT2:PORC_BONIF:Prompt", "Porc Bonif.:").at(10, 72, 50, 10),
                string_ctl("?CONT2:PORC_BONIF", "").with_use("CONT2:PORC_BONIF").with_picture("@n-7.2").at(62, 72, 40, 10),
                prompt("?CONT2:IMP_BONIF:Prompt", "Importe de Bonificación:").at(110, 72, 80, 10),
                string_ctl("?CONT2:IMP_BONIF", "").with_use("CONT2:IMP_BONIF").with_picture("@n-17.2").at(190, 72, 60, 10),
                prompt("?CONT2:FECHA_COB_HASTA_D:Prompt", "Cob. Hasta:").at(260, 72, 40, 10),
                string_ctl("?CONT2:FECHA_COB_HASTA_D", "").with_use("CONT2:FECHA_COB_HASTA_D").with_picture("@d6").at(300, 72, 50, 10),
                check("?CONT2:FLAG_SISTEMA", "Registro de Sistema").with_use("CONT2:FLAG_SISTEMA").as_disabled().at(260, 60, 90, 10),
                prompt("?CONT2:ID_LISTA_PRECIO:Prompt", "Lista Precio:").at(10, 84, 50, 10),
                string_ctl("?CONT2:ID_LISTA_PRECIO", "").with_use("CONT2:ID_LISTA_PRECIO").with_picture("@n_6").at(62, 84, 30, 10),
                button("?Elegir_Tipo_Cbte", "Tipo Cbte.:").at(10, 100, 50, 12),
                string_ctl("?CBTT:DESCRIPCION", "").with_use("CBTT:DESCRIPCION").with_picture("@s50").at(110, 101, 180, 10),
                entry("?LOC:Id_Tipo_Cbte2").with_use("LOC:Id_Tipo_Cbte2").with_picture("@s4").with_tip("Nro de Tipo de Comprobante").at(62, 100, 40, 12),
            }),
            tab("?TabObservacion", "Observación").with({
                string_ctl("?CONT2:OBSERVACION", "").with_use("CONT2:OBSERVACION").at(10, 24, 390, 90),
            }),
            tab("?TabObservaFact", "Observación Factura").with({
                string_ctl("?CONT2:OBSERVA_FACT", "").with_use("CONT2:OBSERVA_FACT").at(10, 24, 390, 90),
            }),
        }),
        sheet("?Sheet2").at(4, 138, 412, 160).with({
            tab("?TabDetalle", "Detalle").with({
                prompt("?LOC:FechaCbte:Prompt", "Fecha del Cbte.:").at(10, 158, 70, 10),
                entry("?LOC:FechaCbte").with_use("LOC:FechaCbte").with_picture("@d17").at(84, 156, 60, 12),
                button("?Calendar", "").with_icon("agenda.ico").at(146, 156, 14, 12),
                prompt("?LOC:FechaItems:Prompt", "Período en los items:").at(10, 174, 70, 10),
                entry("?LOC:FechaItems").with_use("LOC:FechaItems").with_picture("@d17").at(84, 172, 60, 12),
                button("?Calendar:2", "").with_icon("agenda.ico").at(146, 172, 14, 12),
                group("?GroupRemitos", "").at(170, 152, 236, 40).with({
                    string_ctl("?NotaRemitos", "(generalmente mes vencido)").at(176, 156, 100, 10),
                    button("?RangoRemitos", "").with_icon("agenda.ico").at(176, 170, 14, 12),
                    prompt("?LOC:RemFDesde:Prompt", "Período Remitos:").at(194, 172, 60, 10),
                    entry("?LOC:RemFDesde").with_use("LOC:RemFDesde").with_picture("@d17").at(256, 170, 60, 12),
                    entry("?LOC:RemFHasta").with_use("LOC:RemFHasta").with_picture("@d17").at(320, 170, 60, 12),
                }),
                check("?LOC:NoSaldoAnterior", "No incluir la leyenda de \"Deuda Anterior\" en los comprobantes").with_use("LOC:NoSaldoAnterior").at(10, 200, 390, 10),
                check("?LOC:RefacturarContrato", "Refacturar Contrato").with_use("LOC:RefacturarContrato").at(10, 212, 390, 10),
                check("?LOC:IncCbtesCero", "Incluir comprobantes con importe total igual a cero.").with_use("LOC:IncCbtesCero").at(10, 224, 390, 10),
                check("?LOC:RegistDeuda", "Incluir leyenda \"Registra Deuda Anterior\" en los casos con deuda anterior impaga.").with_use("LOC:RegistDeuda").at(10, 236, 390, 10),
            }),
            queue_tab("?TabTransaccion", "Transaccion", "?ListTrans", kTransColumns),
            queue_tab("?TabComprobante", "Comprobante", "?ListCbtes", kCbtesColumns),
            queue_tab("?TabItems", "Items", "?ListItems", kItemsColumns),
            queue_tab("?TabCtaCte", "Cuenta Corriente", "?ListCtaCte", kCtaCteColumns),
            queue_tab("?TabAsientos", "Asientos", "?ListAsientos", kAsientosColumns),
            tab("?TabResultado", "Resultado").as_hidden().with({
                prompt("?Generados:Prompt", "Comprborobantes Generados:").at(10, 158, 120, 10),
                list("?List").with_format(kResultFormat).at(10, 170, 396, 120),
            }),
        }),
        button("?Procesar", "Procesar").at(300, 304, 56, 16),
        button("?Cancelar", "&Cancelar").with_tip("Salir").at(360, 304, 56, 16),
        string_ctl("?LOC:Status", "...").at(4, 308, 290, 10),
    },
}; });

}  // namespace resources

namespace {

// Besides naming the procedure, this is part of the key under which the user's three remembered
// options are read and saved. A different text would no longer find the values already stored.
constexpr std::string_view kProcedure = "Contrato:Facturar";
constexpr const char* kCalendarTip = "Presione F3 para ver el calendario.";

// Describes a browse over Cbtes that opens with the condition 1=0, so its list holds no vouchers
// until show_result puts a real filter in its place. The tables in "uses" are those whose records
// the window shows or reads.
const rt::Lazy<reference::SelectBrowseDesc> kBilling([] { return reference::SelectBrowseDesc{
    .procedure = kProcedure,
    .window = &resources::CONTRATO_FACTURAR,
    .table = &Cbtes,
    .uses = {&Contratos, &Contratos2, &Contratos_Tipos, &Clientes, &Cbtes_Tipos, &PROD_LISTAS_PRECIOS2, &XRESPUESTA},
    .columns = {"CBT:ID_TRANS", "CBT:FECHA_D", "CBT:ID_TIPO_CBTE", "CBT:COMPROBANTE_NRO", "CBT:IMP_TOTAL"},
    .tabs = {reference::tab("").key(CBT_PORCOD).without_entry()},
    .select = {},
    .close = "?Cancelar",
    .sheet = {},
    .first_field = "?LOC:Id_Tipo_Cbte2",
    .enter_as_tab = true,
    .sql_filter = {.when = reference::SqlFilter::Open,
                   .condition = [](reference::SelectBrowse&) { return reference::SqlCondition{"1=0", {}}; }},
}; });

// Bills one contract. The run's options exist twice: in run_.LOC, which the engine reads, and in
// plain members that the controls edit. PrepareRecord fills the first and copies it to the second
// with from_run; process() copies back with to_run before anything is billed. After a run the
// queues in run_ feed the tabs, and the browse inherited from SelectBrowse lists the vouchers
// made.
class BillingWindow final : public reference::SelectBrowse {
public:
    BillingWindow(std::int32_t contract, std::uint8_t rebill, std::string_view batch)
        : SelectBrowse(kBilling), contract_(contract), rebill_(rebill), batch_(batch) {
        // Each name must match a with_use text of the window declaration. The objects bound are
        // members, so they last as long as this window object.
        rt::Window& w = procedure_window();
        w.bind("LOC:FechaCbte", &fecha_cbte_use_);
        w.bind("LOC:FechaItems", &fecha_items_use_);
        w.bind("LOC:RemFDesde", &rem_desde_use_);
        w.bind("LOC:RemFHasta", &rem_hasta_use_);
        w.bind("LOC:Id_Tipo_Cbte2", &tipo_use_);
        w.bind("LOC:NoSaldoAnterior", &no_saldo_use_);
        w.bind("LOC:RefacturarContrato", &refacturar_use_);
        w.bind("LOC:IncCbtesCero", &inc_cero_use_);
        w.bind("LOC:RegistDeuda", &regist_deuda_use_);
        w.bind("LOC:Status", &status_use_);
    }

protected:
    // Recalls the three options the user left last time. Only the text "1" turns one on, so a
    // variable that reads as blank or anything else counts as off. PrepareRecord relies on these
    // values being in run_.LOC already.
    void BeforeInit() override {
        for (auto [name, flag] : {std::pair{"Loc:NoSaldoAnterior", &run_.LOC.NoSaldoAnterior},
                                  {"Loc:IncCbtesCero", &run_.LOC.IncCbtesCero}, {"Loc:RegistDeuda", &run_.LOC.RegistDeuda}})
            *flag = rt::clip(UsuarioVar_Leer(1, 0, kProcedure, name)) == "1";
        SelectBrowse::BeforeInit();
    }

    // Loads the contract, sets up the run's options and reads the records on display. The order
    // matters: options first, then the records that depend on them, then the copy to the edited
    // members.
    int PrepareRecord() override {
        CONT.clear();
        CONT.ID_CONTRATO = contract_;
        // A contract that can't be fetched and one that is not active get the same message, and
        // the method leaves before options or related records are set up.
        if (Access_Contratos.TryFetch(CONT_PORID) != rt::kNoError || CONT.ACTIVO == 0) {
            rt::display().beep();
            rt::message(Translator.Translate("El contrato seleccionado no se encuentra activo.|No se pueder porcesar su solicitud."),
                        Translator.Translate("Contrato No Activo"), rt::Icon::Stop);
            return classlib::kLevelNotify;
        }
        // The controls show CONT2 rather than CONT, and process_on_server takes the contract
        // number from it, so the copy has to be made before either is used.
        CONT2.copy_from(CONT);
        // initial_options replaces the whole of LOC, which would wipe the options recalled in
        // BeforeInit. They are set aside here and put back just after.
        const bool no_saldo = run_.LOC.NoSaldoAnterior, inc_cero = run_.LOC.IncCbtesCero, regist = run_.LOC.RegistDeuda;
        run_.LOC = contracts::billing::initial_options(CONT, rt::today(), rebill_, batch_);
        run_.LOC.NoSaldoAnterior = no_saldo;
        run_.LOC.IncCbtesCero = inc_cero;
        run_.LOC.RegistDeuda = regist;
        run_.LOC.Id_Unid_Negocio = GLO.ID_UNID_NEGOCIO.get();
        // Must come before from_run: tipo_ is still empty at this point, so look_up_type falls
        // back to the type that initial_options chose.
        read_type_and_records();
        from_run();
        return classlib::kLevelBenign;
    }

    void BeforeRegistration() override {
        SelectBrowse::BeforeRegistration();
        rt::Window& w = procedure_window();
        for (std::string_view label : {"?LOC:FechaCbte", "?Calendar", "?LOC:FechaItems", "?Calendar:2"})
            if (rt::Control* c = w.find(label)) {
                // A control without a tip gets the calendar hint alone; one that has a tip keeps
                // it, with the hint after " - ".
                c->tip = c->tip.empty() ? kCalendarTip : c->tip + " - " + kCalendarTip;
                c->msg = c->tip;
            }
        enable_notes();
        // The callback captures this window. It is stored in run_, a member of the same object, so
        // a copy of run_ kept beyond the window's life would carry a dangling pointer.
        run_.progress = [this](std::string_view text) { show_status(text); };
    }

    // Saves the three options for the next time, whether or not anything was processed. to_run
    // comes first because the latest ticks are in the edited members, not yet in run_.LOC.
    void BeforeKill() override {
        to_run();
        for (auto [name, flag] : {std::pair{"Loc:NoSaldoAnterior", run_.LOC.NoSaldoAnterior},
                                  {"Loc:IncCbtesCero", run_.LOC.IncCbtesCero}, {"Loc:RegistDeuda", run_.LOC.RegistDeuda}})
            UsuarioVar_Grabar(1, 0, kProcedure, name, flag ? "1" : "0");
        SelectBrowse::BeforeKill();
    }

    // Repeated on every event so that the delivery note dates follow the contract type held in
    // CONTIP, even if that record changes while the window is open.
    int TakeEvent() override {
        enable_notes();
        return SelectBrowse::TakeEvent();
    }

    int TakeAccepted() override {
        // Taken before the base class handles the event, so the comparisons below refer to the
        // control that was accepted even if that handling moves the focus. The base class's result
        // is returned whichever action follows.
        const int control = field();
        const int rc = SelectBrowse::TakeAccepted();
        if (control == 0) return rc;
        if (control == number("?Calendar")) pick(fecha_cbte_);
        else if (control == number("?Calendar:2")) pick(fecha_items_);
        else if (control == number("?RangoRemitos")) pick_range();
        else if (control == number("?Elegir_Tipo_Cbte")) pick_type();
        else if (control == number("?LOC:Id_Tipo_Cbte2")) look_up_type();
        else if (control == number("?Procesar")) process();
        return rc;
    }

private:
    int number(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        // Minus one stands for a label that is not in the window. Since TakeAccepted has already
        // left on 0, a missing control can't be mistaken for the accepted one.
        return c ? c->number : -1;
    }
    // Mirror of to_run: a new option that can be edited needs a line in both. Lote and
    // Id_Unid_Negocio are absent because no control edits them, so they keep the values
    // PrepareRecord gave them.
    void from_run() {
        fecha_cbte_ = run_.LOC.FechaCbte;
        fecha_items_ = run_.LOC.FechaItems;
        rem_desde_ = run_.LOC.RemFDesde;
        rem_hasta_ = run_.LOC.RemFHasta;
        tipo_ = run_.LOC.Id_Tipo_Cbte2;
        no_saldo_ = run_.LOC.NoSaldoAnterior;
        refacturar_ = run_.LOC.RefacturarContrato;
        inc_cero_ = run_.LOC.IncCbtesCero;
        regist_deuda_ = run_.LOC.RegistDeuda;
    }
    void to_run() {
        run_.LOC.FechaCbte = fecha_cbte_;
        run_.LOC.FechaItems = fecha_items_;
        run_.LOC.RemFDesde = rem_desde_;
        run_.LOC.RemFHasta = rem_hasta_;
        // Clipped so that trailing blanks from the entry don't become part of the key used to find
        // the voucher type.
        run_.LOC.Id_Tipo_Cbte2 = std::string(rt::clip(tipo_));
        run_.LOC.NoSaldoAnterior = no_saldo_;
        run_.LOC.RefacturarContrato = refacturar_;
        run_.LOC.IncCbtesCero = inc_cero_;
        run_.LOC.RegistDeuda = regist_deuda_;
    }
    // The voucher type, contract type, client and price list the window shows.
    void read_type_and_records() {
        look_up_type();
        // Each record is read the same way: clear the buffer, set the key, fetch. The results are
        // not tested, so a missing client or price list does not keep the window from opening.
        CONTIP.clear();
        CONTIP.ID_TIPO_CON = static_cast<std::int16_t>(CONT.ID_TIPO_CON);
        Access_Contratos_Tipos.TryFetch(CONTIP_PORID);
        CLI.clear();
        CLI.ID_CLIENTE = static_cast<std::int32_t>(CONT.ID_CLIENTE);
        Access_Clientes.TryFetch(CLI_PORID);
        PROLP2.clear();
        PROLP2.ID_LISTA_PRECIO = static_cast<std::int16_t>(CONT.ID_LISTA_PRECIO);
        Access_PROD_LISTAS_PRECIOS2.TryFetch(PROLP2_PORID);
    }
    void look_up_type() {
        // Clearing first drops the fields of the type shown before, so its description is not
        // carried over by this code to another code.
        CBTT.clear();
        // The member edited on screen wins; the run's own type serves only while that member is
        // empty. With tipo_ empty and "FA" in the run, "FA" is looked up; once "FB" is typed, "FB"
        // is.
        CBTT.ID_TIPO_CBTE = std::string(rt::clip(tipo_.empty() ? run_.LOC.Id_Tipo_Cbte2 : tipo_));
        Access_Cbtes_Tipos.TryFetch(CBTT_PORID);
        procedure_window().display();
    }
    void enable_notes() {
        // The same flag decides in process() whether the range is checked, so dates in a disabled
        // group never block a run.
        if (rt::Control* g = procedure_window().find("?GroupRemitos")) g->disabled = CONTIP.FLAG_REMITOS == 0;
    }
    void show_status(std::string_view text) {
        status_ = std::string(text);
        // Redraws the status control alone. The engine calls this from inside process(), before
        // control returns to the event loop, so the text has to be put on screen here.
        procedure_window().display(number("?LOC:Status"));
    }
    // Takes the member by reference, so one method serves both date buttons. Update comes first so
    // that a date just typed is the one Calendario starts from, and display() then shows the
    // result.
    void pick(rt::Date& date) {
        Update();
        date = Calendario(date, "Calendario");
        procedure_window().display();
    }
    void pick_range() {
        Update();
        // The range travels through two global dates. The window's own dates are offered only
        // where a global is still 0, so a range already held there takes precedence: with 1 May in
        // FECHA_DESDE and 1 June on screen, the dialog starts from 1 May.
        if (GLO.FECHA_DESDE.get() == 0) GLO.FECHA_DESDE = rem_desde_;
        if (GLO.FECHA_HASTA.get() == 0) GLO.FECHA_HASTA = rem_hasta_;
        RangoDeFechas();
        // Read back without asking how the dialog ended, so whatever the globals hold now replaces
        // both dates on screen.
        rem_desde_ = GLO.FECHA_DESDE.get();
        rem_hasta_ = GLO.FECHA_HASTA.get();
        procedure_window().display();
    }
    void pick_type() {
        Update();
        // The request has to be set before the list is called. The chosen row comes back in the
        // shared CBTT record, from which the code is copied to tipo_.
        GlobalRequest = SelectRecord;
        // Offers only types where Compromete_Remitos or Compromete_Factura is 1 or -1.
        Cbtes_Tipos_ElegirConFiltro(0, "(A.Compromete_Remitos IN(1,-1)) Or (A.Compromete_Factura IN(1,-1))");
        if (GlobalResponse != RequestCompleted) procedure_window().post(rt::event::CloseWindow);
        tipo_ = std::string(rt::clip(std::string_view(CBTT.ID_TIPO_CBTE)));
        procedure_window().display();
    }

    // Runs the billing here or on the server, depending on a parameter. Update and to_run must
    // both come first: one moves what is typed into the members, the other moves the members into
    // run_.LOC, which both paths read.
    void process() {
        Update();
        to_run();
        if (contracts::billing::parameter_set("Fac_Lote_x_Store")) {
            process_on_server();
            return;
        }
        // Equal dates pass, which gives a range of a single day. A contract type without delivery
        // notes skips the test.
        if (CONTIP.FLAG_REMITOS != 0 && run_.LOC.RemFHasta < run_.LOC.RemFDesde) {
            rt::display().beep();
            rt::message("La Fecha Hasta no puede ser menor que la Fecha Desde.", "Error", rt::Icon::Exclamation);
            return;
        }
        // Each run reads its parameters and accounts afresh.
        run_.closing = {};
        // Hands everything back inside run_: the rows in its queues, the notices, the transactions
        // generated and, on failure, the text in TransError.
        contracts::billing::Procesar(run_);
        // Shown before failure is tested, so the rows of a failed run can be looked at too. The
        // window then stays open, and the options can be changed for another try.
        show_queues();
        // The transaction is closed: what the run has to tell may wait for the person now.
        for (const contracts::billing::Notice& n : run_.notices) rt::message(n.text, n.caption, n.icon);
        if (run_.failed()) {
            rt::display().beep();
            rt::message("Proceso Finalizado con Errores|" + std::string(rt::clip(run_.TransError)), "Informe de proceso",
                        rt::Icon::Information);
            return;
        }
        // Vouchers are listed only for a run without batch text that generated at least one
        // transaction. A run for a batch, or one that generated nothing, closes the window.
        if (run_.LOC.Lote.empty() && !run_.Trans_Generadas.empty()) show_result(run_.generated_filter());
        else procedure_window().post(rt::event::CloseWindow);
    }

    void process_on_server() {
        Dbg_Traza("APP: VANTO.APP. Proc: FacLote:Nueva_GB. Embed: Procesar_por_Store. Ingreso a Procedimiento");
        // All options go as one JSON text to a procedure with a single parameter. The answer comes
        // back in XR: COL1 tells whether it failed, COL5 holds the transaction ids and COL6 the
        // error text.
        contracts::billing::ServerRunRequest r;
        r.voucher_date = run_.LOC.FechaCbte;
        r.contract = CONT2.ID_CONTRATO;
        r.items_date = run_.LOC.FechaItems;
        r.notes_from = run_.LOC.RemFDesde;
        r.notes_to = run_.LOC.RemFHasta;
        r.user = datos::current_user();
        r.rebill = run_.LOC.RefacturarContrato;
        r.include_zero = run_.LOC.IncCbtesCero;
        r.voucher_type = run_.LOC.Id_Tipo_Cbte2;
        GLO.QUERY = "EXEC [dbo].[CPJ_Contrato_Facturar] ?";
        Dbg_Traza(GLO.QUERY.get());
        // A nonzero result ends the method with no message from here, and the window stays open as
        // it was.
        if (XRESP_ROWSET(GLO.QUERY.get(), {contracts::billing::server_run_json(r)}) != 0) return;
        // COL1 is text, so it is converted before the test; any number other than 0 counts as an
        // error.
        if (rt::Value(std::string(std::string_view(XR.COL1))).integer() != 0) {
            rt::display().beep();
            rt::message("Proceso Finalizado con Errores|" + std::string(rt::clip(std::string_view(XR.COL6))), "Informe de proceso",
                        rt::Icon::Information);
            return;
        }
        rt::message("Proceso finalizado con éxito", "Fin Proceso");
        // COL5 is placed between the brackets as received, so it has to be a comma-separated list:
        // "101,102" gives "Id_Trans IN (101,102)".
        show_result("Id_Trans IN (" + std::string(rt::clip(std::string_view(XR.COL5))) + ")");
    }

    // The rows the run built stay in its tabs until the next run, whether it posted them or not.
    void show_queues() {
        // Called only after a run of the local engine; the server's procedure returns no rows for
        // these tabs. Each label, queue and column array must belong together, because the fields
        // are matched by name at run time.
        show_queue("?ListTrans", run_.Q_Trans, resources::kTransColumns);
        show_queue("?ListCbtes", run_.Q_Cbtes, resources::kCbtesColumns);
        show_queue("?ListItems", run_.Q_Cbtes_Items, resources::kItemsColumns);
        show_queue("?ListCtaCte", run_.Q_CtaCte, resources::kCtaCteColumns);
        show_queue("?ListAsientos", run_.Q_Cbtes_Ctas_cont, resources::kAsientosColumns);
        procedure_window().refresh();
    }
    // One template fits all five queues: it needs only that a row can find a field by its name. A
    // label that is not in the window is passed over.
    template <typename Row, std::size_t N>
    void show_queue(std::string_view label, const contracts::billing::Queue<Row>& queue,
                    const resources::QueueColumn (&columns)[N]) {
        rt::Control* list = procedure_window().find(label);
        if (!list) return;
        // Without this, a second run in the same window would add its rows below those of the
        // first.
        list->rows.clear();
        for (std::size_t i = 0; i < queue.size(); ++i) {
            std::vector<std::string> row;
            for (const resources::QueueColumn& c : columns) {
                const datos::Field* f = queue[i].find(c.field);
                // An unknown field still pushes an empty text. Leaving the cell out would shift
                // all later values one column to the left.
                row.push_back(f ? rt::format(f->get(), c.picture) : std::string());
            }
            list->rows.push_back(std::move(row));
        }
        // Selection counts from 1, so a filled list starts on its first row, and 0 means that
        // nothing is selected.
        list->selected = list->rows.empty() ? 0 : 1;
    }

    // Turns the window from a form into a report of the vouchers made. Both paths end here on
    // success, each with a condition on the transactions it produced.
    void show_result(const std::string& filter) {
        // Replaces the 1=0 condition the browse opened with; the queue must then be reset so that
        // the list is read again under the new filter.
        BrowseList.ViewOf().SetSQLFilter(filter, {});
        BrowseList.ResetQueue(classlib::kResetDone);
        rt::Window& w = procedure_window();
        if (rt::Control* tab = w.find("?TabResultado")) {
            tab->hidden = false;
            if (rt::Control* sheet = w.control(tab->parent)) {
                // The sheet wants the tab's position, not its control number. Controls are walked
                // from the sheet to the tab, and only those whose parent is the sheet are counted,
                // since the controls inside a tab have that tab as parent. Here "?TabResultado" is
                // the seventh tab, so place ends at 7.
                int place = 0;
                for (int n = sheet->number + 1; n <= tab->number; ++n)
                    if (const rt::Control* c = w.control(n); c && c->parent == sheet->number) ++place;
                sheet->choice = place;
            }
        }
        if (rt::Control* c = w.find("?Cancelar")) c->text = "&Salir";
        // With the button gone, the contract can't be processed a second time from a window that
        // already shows its result.
        if (rt::Control* p = w.find("?Procesar")) p->hidden = true;
        w.refresh();
    }

    std::int32_t contract_;
    std::uint8_t rebill_;
    // Held as a string of its own, because the constructor receives only a view of the caller's
    // text.
    std::string batch_;
    // Lives as long as the window, so a second attempt after a failure works on the same object as
    // the first.
    contracts::billing::Run run_;
    // What the controls edit. The values reach run_.LOC only through to_run, so code that reads
    // the run's options must call that first.
    rt::Date fecha_cbte_ = 0, fecha_items_ = 0, rem_desde_ = 0, rem_hasta_ = 0;
    std::string tipo_, status_ = "...";
    bool no_saldo_ = false, refacturar_ = false, inc_cero_ = false, regist_deuda_ = false;
    // Each use is built on the member it stands for and passes values between it and the control
    // bound to its name.
    rt::VarUse<rt::Date> fecha_cbte_use_{fecha_cbte_}, fecha_items_use_{fecha_items_}, rem_desde_use_{rem_desde_},
        rem_hasta_use_{rem_hasta_};
    rt::VarUse<std::string> tipo_use_{tipo_}, status_use_{status_};
    rt::VarUse<bool> no_saldo_use_{no_saldo_}, refacturar_use_{refacturar_}, inc_cero_use_{inc_cero_},
        regist_deuda_use_{regist_deuda_};
};

// CONTRATO:FACTURAR@FlUcUcsb: the contract, a byte, the first value of "Refacturar Contrato" and
// the batch text.
std::optional<rt::Value> facturar(std::vector<rt::Value>& args) {
    // A call with too few arguments reads the absent ones as empty values and does not index past
    // the end of the vector.
    const auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : rt::Value(); };
    Contrato_Facturar(static_cast<std::int32_t>(arg(0).integer()), static_cast<std::uint8_t>(arg(1).integer()),
                      static_cast<std::uint8_t>(arg(2).integer()), arg(3).text());
    // The procedure gives nothing back to its caller; any outcome is told to the user in the
    // window.
    return std::nullopt;
}

// Nothing refers to this object by name. It is there for what its construction does at program
// start, which is to enter the procedure in the export table; the attribute keeps the compiler
// from warning about it.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATO:FACTURAR@FlUcUcsb", facturar, "contracts", "Facturar Contrato"}),
}; });

}  // namespace

// The second argument has no name because it is not used. It keeps its place so that the
// parameters line up with the four that facturar passes.
void Contrato_Facturar(std::int32_t contract, std::uint8_t, std::uint8_t rebill, std::string_view batch) {
    core::run_window_procedure<BillingWindow>(contract, rebill, batch);
}
