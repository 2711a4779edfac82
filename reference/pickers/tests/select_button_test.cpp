// The select button of a picker opened for anything but a pick: hidden as in the family, or only
// disabled where the picker's own description says so.
#include <gtest/gtest.h>

#include "reference/pickers/branch.h"
#include "reference/pickers/company.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/sites.h"
#include "reference/pickers/streets_zones.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

using SelectButtonTest = PickersTest;

// One table drives all the pickers through the same short run, so a new picker needs only a row
// with its name, its function and the expected state of its button.
TEST_F(SelectButtonTest, IsHiddenWhenNotPickingUnlessThePickerOnlyDisablesIt) {
    const struct {
        const char* name;
        void (*picker)();
        // True expects the button hidden and not disabled; false expects it visible and disabled.
        // The two flags are checked as exact opposites, so a button that is both hidden and
        // disabled fails as well.
        bool hidden;
    } cases[] = {
        {"Transportes:Elegir", Transportes_Elegir, true},
        {"Tab_Impresoras:Elegir", Tab_Impresoras_Elegir, true},
        {"Empresas_Sedes:Elegir", Empresas_Sedes_Elegir, true},
        {"Sede_Secotres:Elegir", Sede_Secotres_Elegir, true},
        {"Empresas_Sedes_Sectores:Elegir", Empresas_Sedes_Sectores_Elegir, true},
        {"Ivas:Elegir", Ivas_Elegir, true},
        {"Productos_TasaIva:Elegir", Productos_TasaIva_Elegir, true},
        {"Imp_Internos:Elegir", Imp_Internos_Elegir, true},
        {"Tipo_Domicilio_COT_ARBA:Elegir", Tipo_Domicilio_COT_ARBA_Elegir, true},
        {"Documentos_Tipos_COT_ARBA:Elegir", Documentos_Tipos_COT_ARBA_Elegir, true},
        {"Cbtes_Tipos_COT_ARBA:Elegir", Cbtes_Tipos_COT_ARBA_Elegir, true},
        {"Empresas_Suc:Elegir", Empresas_Suc_Elegir, true},
        // These say that theirs is only disabled.
        {"Tab_Calles:Elegir", Tab_Calles_Elegir, false},
        {"Tab_Zonas", Tab_Zonas, false},
        {"Tab_Puertos:Elegir", Tab_Puertos_Elegir, false},
    };
    for (const auto& c : cases) {
        // Request 0 stands for any opening that is not SelectRecord, the request under which a row
        // can be picked.
        Outcome r = run(c.picker, 0, "snapshot\nclose");
        ASSERT_EQ(r.failure, "") << c.name;
        const Json shot = of_kind(r.events, "snapshot").at(0);
        const Json& select = control(shot, "?Elegir");
        // A label the window lacks comes back as null. Stopping here keeps the next lines from
        // looking up fields in it and names the picker at fault.
        ASSERT_FALSE(select.is_null()) << c.name;
        EXPECT_EQ(select["hidden"], c.hidden) << c.name;
        EXPECT_EQ(select["disabled"], !c.hidden) << c.name;
    }
}

}  // namespace
