#include "reference/pickers/telephones.h"

#include "core/frame/frame.h"
#include "outside/datos/tables/reference.h"

namespace resources {

const rt::WindowDecl P31_QUICKWINDOW{
    .label = "P31$QUICKWINDOW",
    .title = "Elegir tipo telefono",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 220,
    .height = 206,
    .controls = {
        rt::list("?List")
            .with_format("49C(2)|_M~Cód.~@s10@80L(2)|_M~Descripcion~C(0)@s50@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 212, 128),
        rt::button("?Elegir", "&Elegir").with_icon("select.ico").at(116, 186, 48, 14),
        rt::sheet("?CurrentTab").at(4, 136, 212, 46).with({
            rt::tab("?Tab:1", "Por Descripción").with({
                rt::prompt("?Prompt:1", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?TTEL:DESCRIPCION").with_use("TTEL:DESCRIPCION").with_picture("@s50").at(74, 156, 136, 10),
            }),
            rt::tab("?Tab:2", "(+)").with({
                rt::prompt("?Prompt:2", "Búsqueda Rápida :").at(10, 156, 62, 10),
                rt::entry("?TTEL:DESCRIPCION:2").with_use("TTEL:DESCRIPCION").with_picture("@s50").at(74, 156, 136, 10),
            }),
            rt::tab("?Tab:3", "Por Código").with({
                rt::entry("?TTEL:ID_TIPO_TEL")
                    .with_use("TTEL:ID_TIPO_TEL")
                    .with_picture("@s10")
                    .with_tip("Nro Tipo Telefono")
                    .at(74, 156, 44, 10),
            }),
        }),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(168, 186, 48, 14),
    },
};

}  // namespace resources

namespace {

const core::FrameSpec kTelTipos{
    .procedure = "Tab_Tel_Tipos:Elegir",
    .window = &resources::P31_QUICKWINDOW,
    .close_button = "?Cancelar",
    .first_field = "?List",
    .list = "?List",
    .tables = {&TAB_TEL_TIPOS},
    .enter_as_tab = false,
    .resize_strategy = classlib::kResizeSpread,
    .resize_min = true,
    .resize_max = true,
};

}  // namespace

void Tab_Tel_Tipos_Elegir() { core::run_window_procedure<core::ProcedureFrame>(kTelTipos); }
