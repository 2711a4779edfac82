// The telling members of the filtered select-browse, tag multi-select and record-form families on
// the desktop over the demo database: each opens, shows its rows or its record, and leaves a
// screenshot of itself in the artefacts.
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

// Runs exports from the demo database on a runtime thread while the test thread drives the windows
// they open. Each test starts an export, waits for its window by title, checks the rows or fields,
// plays user steps and then compares the export's answer. The two threads meet in one shared
// atomic, which stays at -1 until the export returns. A window therefore has to be closed by the
// played steps before its answer can be awaited.
class FamiliesOnTheDesktop : public deskwin::DesktopTest {
protected:
    // A fresh database for each test, since the test framework builds a new fixture object every
    // time.
    TempDb db{host::create_demo_database};

    // Starts the export on a runtime thread of its own with the request and arguments; its
    // answer lands in the result once the window closes.
    std::shared_ptr<std::atomic<int>> start(const char* export_name, std::uint8_t request, std::vector<rt::Value> args = {}) {
        const core::ExportEntry* e = core::find_export(export_name);
        EXPECT_NE(e, nullptr) << export_name;
        // -1 stands for "still running"; closes_with waits for a value of 0 or more, so a response
        // must never be negative.
        auto done = std::make_shared<std::atomic<int>>(-1);
        if (!e) return done;
        // The lambda owns copies of the arguments and a share of the result, so both outlive this
        // call, which returns while the window is still open.
        rt::start([e, done, request, args]() mutable {
            GlobalRequest = request;
            core::run_export(*e, args);
            *done = GlobalResponse;
        });
        return done;
    }
    // The cast is unchecked: a ?List that is not a table would not come back as null, unlike in
    // entry().
    QTableWidget* list(desktop::WindowView* v) {
        return static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?List")));
    }
    QLineEdit* entry(desktop::WindowView* v, const char* label) {
        return qobject_cast<QLineEdit*>(v->widget(deskwin::find_control(v->shown(), label)));
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next line
    // after a failed step.
    void play(const std::string& steps) {
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(steps, why)) << why;
    }
    void closes_with(const std::shared_ptr<std::atomic<int>>& done, int response) {
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), response);
    }
};

TEST_F(FamiliesOnTheDesktop, TheLogicalWarehousesOfOnePhysicalWarehouse) {
    auto done = start("DEP_LOGICO:ELEGIRCONFILTRO@Fsb", SelectRecord, {rt::Value(std::string("001"))});
    desktop::WindowView* v = view("Elegir un Depósito");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(list(v), nullptr);
    // Without a row the loop below would check nothing and still pass.
    ASSERT_GT(list(v)->rowCount(), 0);
    for (int row = 0; row < list(v)->rowCount(); ++row)
        EXPECT_EQ(list(v)->item(row, 0)->text().toStdString(), "001") << "only the argument's warehouse";
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "filtered-logical-warehouses").empty());
    play("press ?Cancelar");
    closes_with(done, RequestCancelled);
}

TEST_F(FamiliesOnTheDesktop, TheProvincesOfOneCountry) {
    auto done = start("TAB_PROVINCIAS:ELEGIRCONPAIS@Fsb", SelectRecord, {rt::Value(std::string("ARG"))});
    desktop::WindowView* v = view("Elegir una Provincia");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(list(v), nullptr);
    EXPECT_GT(list(v)->rowCount(), 0);
    play("type ?PROV:DESCRIPCION \"San\"");
    // The row count is tested first because item(0, 0) is null while the list is empty.
    ASSERT_TRUE(deskwin::spin_until([&] { return list(v)->rowCount() > 0 && list(v)->item(0, 0)->text().startsWith("San"); }));
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "filtered-provinces-of-a-country").empty());
    play("press \"&Elegir\"");
    closes_with(done, RequestCompleted);
}

// The caller's condition keeps the list's own ("+"): active clients above 10, searched by name.
TEST_F(FamiliesOnTheDesktop, TheClientsOfTheCallersCondition) {
    GLO.ID_UNID_NEGOCIO = "";
    auto done = start("CLIENTES:ELEGIRCONFILTRO@Fsb", SelectRecord, {rt::Value(std::string("+ A.ID_CLIENTE > 10"))});
    desktop::WindowView* v = view("Elegir un Cliente");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(list(v), nullptr);
    ASSERT_GT(list(v)->rowCount(), 0);
    // Column 0 holds the id and column 1 the name; text that is no number converts to 0 and fails
    // the check.
    for (int row = 0; row < list(v)->rowCount(); ++row)
        EXPECT_GT(list(v)->item(row, 0)->text().toInt(), 10) << list(v)->item(row, 1)->text().toStdString();
    play("tab ?CurrentTab 2\ntype ?CLI:RAZON_SOCIAL:2 \"ez\"");
    // The match may stand anywhere in the name, where the province search wants it at the start;
    // it is case-sensitive.
    ASSERT_TRUE(deskwin::spin_until([&] {
        return list(v)->rowCount() > 0 && list(v)->item(0, 1)->text().contains("ez");
    }));
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "filtered-clients").empty());
    play("key F10");
    closes_with(done, RequestCompleted);
}

TEST_F(FamiliesOnTheDesktop, TheZoneMultiSelectMarksRows) {
    NEWTAG_POSM(260);
    auto done = start("TAB_ZONAS:ELEGIRCONTAG@F", SelectRecord);
    desktop::WindowView* v = view("Elegir Zona");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(list(v), nullptr);
    ASSERT_GT(list(v)->rowCount(), 1);
    play("press ?TagOne");
    // Waits for the first mark to show before the click, so that the two actions cannot overlap.
    ASSERT_TRUE(deskwin::spin_until([&] { return list(v)->item(0, 0)->text() == "*"; }));
    // A click on the third row's mark column marks it; the highlight stays there.
    QTableWidget* l = list(v);
    // visualItemRect answers in viewport coordinates, so the click has to go to the viewport and
    // not to the table.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(2, 0)).center());
    ASSERT_TRUE(deskwin::spin_until([&] { return l->item(2, 0)->text() == "*"; }));
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "tag-zones").empty());
    play("press ?Continuar");
    closes_with(done, RequestCompleted);
    // One mark from ?TagOne on row 0 and one from the click on row 2 make 2.
    EXPECT_EQ(CNTTAG_POSM(260), 2);
    NEWTAG_POSM(260);
}

TEST_F(FamiliesOnTheDesktop, TheLocalityFormProposesItsIdAndLooksUpItsCodes) {
    auto done = start("TAB_LOCALIDADES:FICHA@F", InsertRecord);
    desktop::WindowView* v = view("Ficha de Localidades");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(entry(v, "?LOC:ID_LOCALIDAD"), nullptr);
    // Compared as text, so the leading zero counts: 9410 + 1 gives 9411, shown in five digits as
    // 09411.
    EXPECT_EQ(entry(v, "?LOC:ID_LOCALIDAD")->text().toStdString(), "09411") << "the demo's highest id is 9410";
    play("type ?LOC:ID_PAIS \"ARG\"\ntype ?LOC:ID_PROVINCIA \"14\"\ntype ?LOC:DESCRIPCION \"Villa María\"");
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "form-locality").empty());
    play("press ?Cancelar");
    closes_with(done, RequestCancelled);
}

TEST_F(FamiliesOnTheDesktop, TheProvinceFormOpensOnANewProvince) {
    auto done = start("TAB_PROVINCIAS:FICHA@F", InsertRecord);
    desktop::WindowView* v = view("Ficha de Provincias");
    ASSERT_NE(v, nullptr);
    play("type ?PROV:ID_PROVINCIA \"98\"\ntype ?PROV:DESCRIPCION \"Nueva\"\ntype ?PROV:ID_PAIS \"ARG\"");
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "form-province").empty());
    // Accepting, where the locality test cancels, so the answer expected here is RequestCompleted.
    play("press ?Aceptar");
    closes_with(done, RequestCompleted);
}

}  // namespace
