// The floor-plan picker on the desktop: the plan with a button over each placed sector.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/company.h"
#include "outside/runtime/thread.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

// Opens the floor-plan picker for one site and checks that sectors appear as buttons at their
// stored places and that a click returns the sector's code. The fixture inserts the site and its
// sectors, and the export runs on a runtime thread while the test thread looks at the window and
// clicks. This struct carries the result between them: the plain fields are written first and the
// atomic flag last, so they may be read only once the flag is true.
struct Picked {
    std::atomic<bool> done{false};
    int response = 0;
    std::string filtro;
};

class FloorPlanOnTheDesktop : public deskwin::DesktopTest {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        DesktopTest::SetUp();
        scripted::quiet_parameters();
        // The window title the test waits for, "Plano de Estadio", ends in this description.
        db.connection().execute("INSERT INTO EMPRESAS_SEDES (ID_SEDE, DESCRIPCION, ACTIVO) VALUES (1, 'Estadio', 1)");
        // The first std::tuple fixes the element type for the braced rows after it. Sector 4 has
        // POS_X 0 and is the one expected to get no button.
        for (auto [id, name, code, x, y, w, h] :
             {std::tuple{1, "Platea Norte", "PLN", 40, 20, 90, 30}, {2, "Platea Sur", "PLS", 40, 290, 90, 30},
              {3, "Cabecera", "CAB", 10, 140, 30, 60}, {4, "Sin lugar", "SIN", 0, 50, 40, 20}})
            db.connection().execute(
                "INSERT INTO EMPRESAS_SEDES_SECTORES (ID_SECTOR, ID_SEDE, DESCRIPCION, CODIGO, POS_X, POS_Y, ANCHO, ALTO) "
                "VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
                {std::int64_t{id}, std::string(name), std::string(code), std::int64_t{x}, std::int64_t{y},
                 std::int64_t{w}, std::int64_t{h}});
    }

    // The export on a thread of its own, as another library of the suite starts it.
    std::shared_ptr<Picked> start(std::int32_t site) {
        const core::ExportEntry* e = core::find_export("EMPRESAS_SECTORES:PLANO:ELEGIR@Fl");
        // A missing export gives null, which the test checks before it waits for a window.
        if (!e) return nullptr;
        auto picked = std::make_shared<Picked>();
        rt::start([e, picked, site] {
            std::vector<rt::Value> args{rt::Value(site)};
            core::run_export(*e, args);
            // The globals are read on the thread that ran the export, straight after it returns.
            picked->response = GlobalResponse;
            picked->filtro = GLO.FILTRO.get();
            picked->done = true;
        });
        return picked;
    }

    // Searches all descendants, hidden ones included, for the exact text; null therefore means
    // that no such button exists at all.
    static QPushButton* button(desktop::WindowView* v, const QString& text) {
        for (auto* b : v->top()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

TEST_F(FloorPlanOnTheDesktop, SectorsStandAtTheirPlacesOverThePlanAndAClickPicks) {
    auto picked = start(1);
    ASSERT_NE(picked, nullptr);
    desktop::WindowView* v = view("Plano de Estadio");
    ASSERT_NE(v, nullptr);
    auto* plan = v->top()->findChild<QLabel*>("?IMAGE1");
    ASSERT_NE(plan, nullptr);
    ASSERT_FALSE(plan->pixmap().isNull()) << "the default pitch";
    // Stored positions are in dialog units that depend on the font, so the expected pixels are
    // worked out from the plan's own font.
    desktop::Units units(plan->font());
    EXPECT_EQ(plan->geometry(), QRect(0, 0, units.x(458), units.y(344)));

    const struct {
        const char* text;
        int x, y, w, h;
    } sectors[] = {{"Platea Norte", 40, 20, 90, 30}, {"Platea Sur", 40, 290, 90, 30}, {"Cabecera", 10, 140, 30, 60}};
    for (const auto& s : sectors) {
        SCOPED_TRACE(s.text);
        QPushButton* b = button(v, QString::fromUtf8(s.text));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        // Cabecera, stored as 10, 140, 30, 60, is expected at x(10), y(140) with a size of x(30)
        // by y(60).
        EXPECT_EQ(b->geometry(), QRect(units.x(s.x), units.y(s.y), units.x(s.w), units.y(s.h)));
    }
    EXPECT_EQ(button(v, "Sin lugar"), nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "floor-plan").empty());

    QTest::mouseClick(button(v, "Cabecera"), Qt::LeftButton);
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
    EXPECT_EQ(picked->response, 1);
    // The code comes back padded with blanks, and the comparison counts them.
    EXPECT_EQ(picked->filtro, "CAB       ");
}

}  // namespace
