// Exports of the client records, each under its procedure's name in capitals;
// those the frame's menu offers name their window's title.
#include <array>

#include "clients/client_form/form.h"
#include "clients/forms/addresses.h"
#include "clients/forms/category.h"
#include "clients/forms/child_rows.h"
#include "clients/forms/reduced_forms.h"
#include "clients/pickers/reference_pickers.h"
#include "clients/placeholders.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"

namespace {

using core::adapt::plain;
using core::adapt::with_text;
using core::adapt::with_id;

// The lambda hands ExportTable one std::array with a register_export result per procedure, and the
// array takes its size from the entries, so a new line needs no count changed. The adapter has to
// fit the end of the export's name: "@F" goes with plain, "@Fsb" with with_text, as in
// "CLIENTES:CAMBIAR@Fsb", and "@Fl" with with_id, as in "CLIENTES_SUC:ELEGIR@Fl". Each procedure
// is a template argument, so its header has to be included above. The window title is optional and
// comes after the group "clients"; an entry without one simply ends there. Nothing reads the
// variable by name, hence maybe_unused.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CLIENTES:FICHA@F", plain<Clientes_Ficha>, "clients"}),
    core::register_export({"CLIENTES:CAMBIAR@Fsb", with_text<Clientes_Cambiar>, "clients"}),
    core::register_export({"CLIENTES_ESTADOS:ELEGIR@F", plain<Clientes_Estados_Elegir>, "clients", "Elegir Estados de Clientes"}),
    core::register_export({"TAB_MOTIVOS_EST:ELEGIR@F", plain<Tab_Motivos_Est_Elegir>, "clients", "Elegir el Motivo por Cambio de Estado"}),
    core::register_export({"TAB_MOTIVOS_EST2:ELEGIR@F", plain<Tab_Motivos_Est2_Elegir>, "clients", "Elegir el Motivo por Cambio de Estado"}),
    core::register_export({"CLIENTES_TIPOS:ELEGIR@F", plain<Clientes_Tipos_Elegir>, "clients", "Elegir el Tipo de Cliente"}),
    core::register_export({"CLIENTES_TIPOS2:ELEGIR@F", plain<Clientes_Tipos2_Elegir>, "clients", "Elegir el Tipo de Cliente"}),
    core::register_export({"CLIENTES_TIPOS3:ELEGIR@F", plain<Clientes_Tipos3_Elegir>, "clients", "Elegir el Tipo de Cliente"}),
    core::register_export({"CLIENTES_VENC_TIPOS:ELEGIR@F", plain<Clientes_Venc_Tipos_Elegir>, "clients", "Tipos de Vencimientos"}),
    core::register_export({"CLIENTES_PROMOTORES:ELEGIR@F", plain<Clientes_Promotores_Elegir>, "clients", "Elegir un Promotor / Promoción"}),
    core::register_export({"TAB_FORMULARIOS_TIPOS:ELEGIR@F", plain<Tab_Formularios_Tipos_Elegir>, "clients", "Elegor un Tipo de Formulario"}),
    core::register_export({"CAMPANAS:ELEGIR@F", plain<Campanas_Elegir>, "clients", "Elegir Campaña"}),
    core::register_export({"CLIENTE:FORMULARIOS:ELEGIR@F", plain<Cliente_Formularios_Elegir>, "clients", "Formularios"}),
    core::register_export({"CLIENTE:FORMULARIOS2:ELEGIR@F", plain<Cliente_Formularios2_Elegir>, "clients", "Formularios"}),
    core::register_export({"CLIENTES_SUC:ELEGIR@Fl", with_id<Clientes_Suc_Elegir>, "clients"}),
    core::register_export({"CLIENTES_ADHERENTES:ELEGIR@Fl", with_id<Clientes_Adherentes_Elegir>, "clients"}),
    core::register_export({"TAB_MES_TRAMOS:ELEGIR@F", plain<Tab_Mes_Tramos_Elegir>, "clients", "Elegir un Tramo del Mes"}),
    core::register_export({"CLI:CARGARDIR@F", plain<CLI_CARGARDIR>, "clients"}),
    core::register_export({"CLI2:CARGARDIR@F", plain<CLI2_CARGARDIR>, "clients"}),
    core::register_export({"CLIENTES:FICHA:TIPO@F", plain<Clientes_Ficha_Tipo>, "clients"}),
    core::register_export({"CLIENTES:FICHA:RED@F", plain<Clientes_Ficha_Red>, "clients"}),
    core::register_export({"CLIENTES:FICHA:RED:NUEVO@F", plain<CLIENTES_FICHA_RED_NUEVO>, "clients", "Ficha del Cliente"}),
    core::register_export({"CLIENTES:FICHA:BASEDATOS@F", plain<Clientes_Ficha_BaseDatos>, "clients", "Ficha del Cliente", 1}),
    core::register_export({"CLIENTES_HORARIOS_COB:FICHA@F", plain<Clientes_Horarios_Cob_Ficha>, "clients"}),
}; });

}  // namespace
