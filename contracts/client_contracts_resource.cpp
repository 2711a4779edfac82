// The window "Contratos del Cliente" as its module's resource declares it.
#include "contracts/client_contracts_resource.h"

namespace contracts {

using namespace rt;

namespace {

// Queue fields: 1–18 the view's columns, 19 the masked card number, 20 "Control Fac.", 21–24 the
// row's colours, 25 its icon, 26 whether its voucher query failed.
constexpr const char* kContractsFormat =
    "12C|M@n1B@#1#"
    "36R(2)|M~Contrato~C(0)@n-9@#2#"
    "140L(2)|M~Descripción~C(0)@s200@#3#"
    "[40R(2)|M~Desde~C(0)@d6@#4#40R(2)|M~Hasta~C(0)@d6@#5#]|M~Período~"
    "[36R(2)|M~Código~C(0)@n-9@#6#100L(2)|M~Razón Social~C(0)@s100@#7#]|M~Cliente~"
    "[24R(2)|M~Cód.~C(0)@n-5@#8#70L(2)|M~Descripción~C(0)@s50@#9#]|M~Lista de Precios~"
    "[24R(2)|M~Cód.~C(0)@n-5@#10#70L(2)|M~Descripción~C(0)@s50@#11#]|M~Tipo~"
    "[60L(2)|M~Descripcion~C(0)@s30@#12#30L(2)|M~Tarjeta~C(0)@s10@#13#40L(2)|M~Nro.~C(0)@s20@#19#]|M~Tarjeta~"
    "40R(2)|M~Alta~C(0)@d6@#14#40R(2)|M~Baja~C(0)@d6@#15#"
    "[24R(2)|M~Código~C(0)@n-5@#16#70L(2)|M~Descripción~C(0)@s50@#17#]|M~Motivo de Baja~"
    "36R(2)|M~Cliente Ref.~C(0)@n-9@#18#"
    "36R(2)|M~Control Fac.~C(0)@n-9@#20#";

// Each column takes its content from the queue field numbered between the # signs, counted from 1,
// while the constants in namespace line count from 0: #1# is ID_PRODUCTO (0) and #9# is CANTIDAD
// (8). The columns stand in the order they are shown, not in field order, so the quantity group
// reads 4, 9, 10. Field 8, PORC_IVA, has no column but still takes its place in the row. Square
// brackets put several columns under one shared heading. Moving a field in namespace line means
// renumbering here too.
constexpr const char* kLinesFormat =
    "40L(2)|M~Cód.~C(0)@s14@#1#"
    "160L(2)|M~Descripción~C(0)@s100@#2#"
    "[28R(2)|M~Cuotas~C(0)@n3B@#4#40R(2)|M~a Facturar~C(0)@n-12.4B@#9#40R(2)|M~Incluida~C(0)@n-7.4B@#10#]|M~Cantidad~"
    "[60L(2)|M~Formulado~C(0)@s60@#3#44R(2)|M~Digitado~C(0)@n-12.2B@#5#44R(2)|M~Asignado~C(0)@n-12.2@#6#"
    "44R(2)|M~C/Iva~C(0)@n-12.2@#7#]|M~Precio~";

// The numbers are the fields of namespace summary plus one: #8# is IMPORTE (7) and #11# is
// MEDIODEPAGO (10). Fields 5, 6, 7 and 10 (contract, client, reference client and price list) are
// carried in the row without being shown. Columns can be reordered here freely, but the fields
// behind them can't, because the report reads the first nine by position.
constexpr const char* kSummaryFormat =
    "40L(2)|M~Producto~C(0)@s14@#1#"
    "140L(2)|M~Descripcion ~C(0)@s200@#2#"
    "50L(2)|M~Codigo~C(0)@s20@#3#"
    "120L(2)|M~RazonSocial~C(0)@s200@#4#"
    "48R(2)|M~Importe~C(0)@n-14.2@#8#"
    "80L(2)|M~Tipo/Categoria~C(0)@s50@#9#"
    "80L(2)|M~Medio de Pago~C(0)@s40@#11#";

// Builds a read-only text whose label is the variable's name with a question mark in front, so
// LOC:TOTAL becomes ?LOC:TOTAL. The text itself is left empty because the content comes from the
// variable through the picture. Showing one variable twice in a window would give two controls the
// same label. The height is fixed at 10, so callers give just position and width.
ControlDecl shows(std::string_view use, std::string_view picture, int x, int y, int w) {
    return string_ctl(std::string("?") + std::string(use), "").with_use(use).with_picture(picture).at(x, y, w, 10);
}

}  // namespace

// Coordinates are those of the window even for nested controls: ?Lineas at 14, 164 lies inside its
// group at 10, 154. The sheet ?CurrentTab sits inside the first tab, and its four tabs reuse the
// same area around y 308, since one of them shows at a time. ?Loc:Agrupar_GF and ?Salir lie below
// the outer sheet, which ends at y 398, so they stay in view on both main tabs. The window's code
// finds controls by label, so a label changed here must change there too. The radios' values S, N
// and P are what Loc:Orden receives.
const rt::Lazy<WindowDecl> CONTRATOS_CLI([] { return WindowDecl{
    .label = "CONTRATOS$CLI",
    .title = "Contratos del Cliente",
    .icon = {},
    .width = 640,
    .height = 420,
    .controls = {
        sheet("?Sheet").at(4, 4, 632, 394).with({
            tab("?Tab:Contratos", "&1) Contratos ").with({
                list("?List").with_format(kContractsFormat).with_msg("Recorriendo Registros").at(10, 22, 620, 110),
                button("?Agregar", "&Agregar").with_icon("insertar.ico").at(10, 136, 48, 14),
                button("?Cambiar", "&Cambiar").with_icon("cambiar.ico").at(62, 136, 48, 14),
                button("?Borrar", "&Borrar").with_icon("borrar.ico").at(114, 136, 48, 14),
                button("?Ver", "&Ver").with_icon("ver.ico").at(166, 136, 48, 14),
                button("?Facturar", "Facturar / Remitir").with_icon("facturar.ico").at(222, 136, 72, 14),
                button("?Imprimir", "&Imprimir").with_icon("imprimir.ico").at(298, 136, 48, 14),
                button("?CambiarPeriodo", "Cambiar Periodo").with_icon("calendario.ico").at(350, 136, 64, 14),
                prompt("?Prompt:UltImp", "Ultimo Importe Final Generado:").at(420, 138, 100, 10),
                shows("CONT:ULT_IMP_FINAL", "@n-14.2", 520, 138, 50),
                prompt("?Prompt:Al", "al").at(572, 138, 10, 10),
                shows("CONT:ULT_FECHA_IF_D", "@d6", 584, 138, 44),
                group("?Group:Datos", "Datos del Contrato Seleccionado ").at(10, 154, 620, 130).with({
                    list("?Lineas").with_format(kLinesFormat).at(14, 164, 612, 92),
                    prompt("?Prompt:Total", "Total:").at(14, 262, 24, 10),
                    shows("LOC:TOTAL", "@n-14.2", 40, 262, 56),
                    prompt("?Prompt:PorcBonif", "% Bonif:").at(104, 262, 34, 10),
                    shows("CONT:PORC_BONIF", "@n-7.2", 140, 262, 36),
                    prompt("?Prompt:ImpBonif", "Bonif. Importe:").at(184, 262, 54, 10),
                    shows("CONT:IMP_BONIF", "@n-14.2", 240, 262, 56),
                    prompt("?Prompt:TotalDesc", "Total C/Desc:").at(304, 262, 50, 10),
                    shows("LOC:TOTALCDESC", "@n-14.2", 356, 262, 56),
                    button("?Actualizar", "&Actualizar Pantalla").with_icon("refrescar.ico").at(540, 260, 84, 14),
                }),
                sheet("?CurrentTab").at(10, 290, 400, 40).with({
                    tab("?Tab:Vigencia", "&3) Por Vigencia").with({
                        check("?LOC:SOLOACTIVOS", "Mostrar Solo Contratos Activos").with_use("LOC:SOLOACTIVOS").at(16, 310, 140, 10),
                    }),
                    tab("?Tab:Tipo", "4) Por Tipo").with({
                        button("?ElegirTipo", "Elegir Tipo").with_icon("elegir.ico").at(16, 308, 60, 14),
                        shows("CONTIP:DESCRIPCION", "@s50", 80, 310, 200),
                    }),
                    tab("?Tab:Estado", "&5) Por Estado").with({
                        button("?ElegirEstado", "Elegir Estado").with_icon("elegir.ico").at(16, 308, 60, 14),
                        shows("TME:DESCRIPCION", "@s50", 80, 310, 200),
                    }),
                    tab("?Tab:Descripcion", "&6) Por Descripción").with({
                        entry("?CONT:DESCRIPCION").with_use("CONT:DESCRIPCION").with_picture("@s100").at(16, 310, 200, 10),
                    }),
                }),
                button("?SP1", "Ejectuar Procedimiento 1").with_icon("ejecutar.ico").at(420, 296, 100, 14),
                button("?SP2", "Ejectuar Procedimiento 2").with_icon("ejecutar.ico").at(526, 296, 100, 14),
                button("?GenerarTurnos", "Generar Turnos").with_icon("calendario.ico").at(420, 314, 100, 14),
            }),
            tab("?Tab:Resumen", "&2) Vista Resumida").with({
                list("?Resumen").with_format(kSummaryFormat).at(10, 22, 620, 250),
                button("?ActualizarResumen", "Actualizar").with_icon("refrescar.ico").at(10, 278, 60, 14),
                prompt("?Prompt:TotalGrupo", "Importe Total Grupo:").at(80, 280, 74, 10),
                shows("LOC:IMP_TOTAL_GRUPO", "@n-14.2", 156, 280, 60),
                button("?Reporte", "Reporte").with_icon("imprimir.ico").at(230, 278, 60, 14),
                prompt("?Prompt:FormaPago", "Forma de Pago:").at(10, 300, 56, 10),
                shows("LOC:ID_TARJETA", "@s20", 68, 300, 60),
                shows("LOC:DESCRIPCION_TARJETA", "@s100", 132, 300, 200),
                option("?Loc:Orden", "Ordenado por:").with_use("Loc:Orden").at(10, 316, 240, 24).with({
                    radio("?Orden:S", "NroSocio").with_value("S").at(16, 326, 60, 10),
                    radio("?Orden:N", "Nombre").with_value("N").at(80, 326, 60, 10),
                    radio("?Orden:P", "Producto").with_value("P").at(144, 326, 60, 10),
                }),
                button("?Aplicar", "Aplicar").with_icon("aceptar.ico").at(256, 322, 50, 14),
                check("?Loc:FiltrarCuotaAguinaldo", "No Incluir Cuota Aguinaldo").with_use("Loc:FiltrarCuotaAguinaldo")
                    .at(320, 324, 120, 10),
            }),
        }),
        check("?Loc:Agrupar_GF", "Mostrar Grupo Familiar completo").with_use("Loc:Agrupar_GF").at(8, 402, 150, 10),
        button("?Salir", "Salir").with_icon("salir.ico").at(586, 400, 50, 16),
    },
}; });

}  // namespace contracts
