/*
 * Checks four services: globals reached by name, the list of open windows shared by threads, the
 * audit rows and the check of a user's business units. Globals and the window list outlive a test,
 * so those tests clear the list or set values back themselves. Audit and unit tests get a fresh
 * database from ServicesDb, which lets them drop a table to force a failure. The current user is
 * shared state too: it decides whose id goes in an audit row and who is checked when no user is
 * passed, so the tests that change it put kUnrestrictedUser back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "outside/datos/audit.h"
#include "outside/datos/globals.h"
#include "outside/datos/tests/services_fixture.h"
#include "outside/datos/user_units.h"
#include "outside/datos/windows_list.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/shared.h"

namespace {

// Scripts and the host set globals by their full names.
TEST(Globals, EveryGlobalCanBeReadAndSetByItsName) {
    // The last name repeats GLO:MOTORDB in lower case, so the loop also covers a lookup that
    // ignores case.
    for (const char* name : {"GLO:QUERY", "GLO:FILTRO", "GLO:FILTRO2", "GLO:ORDEN", "GLO:FECHA_DESDE",
                             "GLO:FECHA_HASTA", "GLO:TRANSERRORCODE", "GLO:TRANSERROR", "GLO:MOTORDB",
                             "GLO:BROWSEALTOFILA", "GLO:VENTANAS_AB_ACTUAL", "GLO:VENTANAS_AB_THREAD",
                             "GLO:NAVEGACION_THREAD", "GLO:ID_SUCURSAL", "GLO:FLAG_IMP_FISCAL", "GLO:ID_UNID_NEGOCIO",
                             "GLO:ID_UNID_NEGOCIO_INC", "GLO:ID_PERIODO_CAJA", "GLO:ID_IDIOMA", "glo:motordb"})
        EXPECT_NE(rt::find_shared(name), nullptr) << name;

    rt::find_shared("GLO:MOTORDB")->set_value("FIREBIRD");
    EXPECT_EQ(GLO.MOTORDB.get(), "FIREBIRD");
    // set_value converts text to the global's own type: "12" reads back as the number 12, and
    // "2024-05-01" as a date. FECHA_HASTA takes a date value directly.
    rt::find_shared("GLO:ID_SUCURSAL")->set_value("12");
    EXPECT_EQ(GLO.ID_SUCURSAL.get(), 12);
    rt::find_shared("GLO:FECHA_DESDE")->set_value("2024-05-01");
    EXPECT_EQ(GLO.FECHA_DESDE.get(), rt::date_of(2024, 5, 1));
    rt::find_shared("GLO:FECHA_HASTA")->set_value(rt::date_of(2024, 6, 30));
    EXPECT_EQ(GLO.FECHA_HASTA.get(), rt::date_of(2024, 6, 30));
    GLO.MOTORDB = "";
    GLO.ID_SUCURSAL = 0;
}

TEST(WindowsList, EachThreadRegistersAndUnregistersItsOwnWindows) {
    VENTANASABIERTAS.clear();
    // Formats each window as "thread:title" in list order, so one comparison checks owner, title
    // and position together.
    auto titles = [] {
        std::vector<std::string> out;
        for (const auto& w : VENTANASABIERTAS.snapshot()) out.push_back(std::to_string(w.thread) + ":" + w.title);
        return out;
    };
    // This thread is joined before the next one starts, so its window is sure to hold the first
    // position. It never unregisters, and the entry must outlive the thread.
    std::thread([] {
        datos::set_current_window(5, "Clientes:Ficha", "Ficha del Cliente");
        REGISTRARVENTANA();
    }).join();
    std::thread other([&] {
        datos::set_current_window(7, "Cbtes:Lista", "Comprobantes");
        REGISTRARVENTANA();
        datos::set_current_window(7, "Tab_Paises:Elegir", "Elegir un País");   // a picker over the list
        REGISTRARVENTANA();
        EXPECT_EQ(titles(), (std::vector<std::string>{"5:Ficha del Cliente", "7:Comprobantes", "7:Elegir un País"}));
        // Each call takes away the calling thread's latest window: first the picker, then the list
        // under it.
        DESREGISTRARVENTANA();
        EXPECT_EQ(titles(), (std::vector<std::string>{"5:Ficha del Cliente", "7:Comprobantes"}));
        DESREGISTRARVENTANA();
        DESREGISTRARVENTANA();   // nothing left of this thread: the other thread's window stays
    });
    other.join();
    EXPECT_EQ(titles(), (std::vector<std::string>{"5:Ficha del Cliente"}));
    // Positions count from 1, so with one window left get(1) finds it and get(2) is already past
    // the end.
    ASSERT_TRUE(VENTANASABIERTAS.get(1));
    EXPECT_EQ(VENTANASABIERTAS.get(1)->procedure, "Clientes:Ficha");
    EXPECT_FALSE(VENTANASABIERTAS.get(2)) << "a position past the end reads as absent";
    VENTANASABIERTAS.clear();
}

TEST(WindowsList, ManyThreadsOpeningAndClosingLeaveTheListEmpty) {
    VENTANASABIERTAS.clear();
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t)
        threads.emplace_back([t] {
            datos::set_current_window(t, "P", "T");
            // Each of the four threads makes 200 balanced pairs, 800 registrations and 800
            // removals in all, with snapshots read in between. An entry lost or left over by a
            // race would show in the final count.
            for (int i = 0; i < 200; ++i) {
                REGISTRARVENTANA();
                (void)VENTANASABIERTAS.snapshot();
                DESREGISTRARVENTANA();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(VENTANASABIERTAS.records(), 0u);
}

using AuditTest = ServicesDb;

TEST_F(AuditTest, OpeningWritesARowAndClosingCompletesIt) {
    datos::set_current_user(7);
    // The opening call answers the new row's id, which the caller hands back later to close that
    // same row.
    const std::string id = SEG_AUDITAR("", "Tab_Paises:Elegir", "Elegir un País", 4);
    // A second row stays open, to show at the end that closing finds its row by id.
    const std::string other = SEG_AUDITAR("", "Clientes:Ficha", "Ficha", 2);
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once and user 7
    // would stay set for the tests that follow.
    datos::set_current_user(datos::kUnrestrictedUser);
    ASSERT_EQ(id.size(), 20u);
    EXPECT_NE(id, other);

    auto& c = db::thread_connection();
    db::Row row = c.first_row("SELECT ID_USUARIO, PROCEDIMIENTO, TITULO, SOLICITUD, FECHA_INGRESO, FECHA_EGRESO, "
                              "RESPUESTA, PC FROM SEG_AUDITORIA WHERE ID_AUDITORIA = ?",
                              {id});
    // Stops here when no row was found, before any column is indexed.
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[0].integer(), 7);
    EXPECT_EQ(row[1].text(), "Tab_Paises:Elegir");
    EXPECT_EQ(row[2].text(), "Elegir un País");
    EXPECT_EQ(row[3].integer(), 4);
    EXPECT_FALSE(row[4].is_null());
    EXPECT_TRUE(row[5].is_null());
    EXPECT_EQ(row[7].text(), datos::computer_name());

    // The last argument lands in a different column by kind of call: the 4 given on opening went
    // to SOLICITUD, the 1 given on closing goes to RESPUESTA. The same call fills FECHA_EGRESO,
    // which was null while the row was open.
    EXPECT_EQ(SEG_AUDITAR(id, std::nullopt, std::nullopt, 1), id);
    row = c.first_row("SELECT RESPUESTA, FECHA_EGRESO FROM SEG_AUDITORIA WHERE ID_AUDITORIA = ?", {id});
    EXPECT_EQ(row[0].integer(), 1);
    EXPECT_FALSE(row[1].is_null());
    EXPECT_TRUE(c.first_row("SELECT FECHA_EGRESO FROM SEG_AUDITORIA WHERE ID_AUDITORIA = ?", {other})[0].is_null())
        << "only the closed window's row changes";
}

TEST_F(AuditTest, FailureSetsTheErrorAndStillAnswersAnId) {
    // Without the table neither the opening nor the closing can be stored. The caller still gets a
    // 20-character id, and the closing call answers the id it was given, so auditing trouble shows
    // only in the error code.
    db::thread_connection().execute("DROP TABLE SEG_AUDITORIA");
    const std::string id = SEG_AUDITAR("", "P", "T", 1);
    EXPECT_EQ(id.size(), 20u);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_EQ(SEG_AUDITAR(id, std::nullopt, std::nullopt, 2), id);
    EXPECT_NE(rt::error_code(), 0);
}

using UserUnitsTest = ServicesDb;

TEST_F(UserUnitsTest, UserWithAssignedUnitsMayUseOnlyThose) {
    // User 5 gets two units and user 6 one. User 8 gets no row, which is what gives it every unit.
    db::thread_connection().execute("INSERT INTO Seg_Usuarios_UN (ID_USUARIO, ID_UNID_NEGOCIO) VALUES (5, 'NORTE'), "
                                    "(5, 'SUR'), (6, 'OESTE')");
    struct Case {
        std::int32_t user;
        const char* unit;
        bool allowed;
    } cases[] = {
        {5, "NORTE", true},
        {5, "sur  ", true},       // units compare as the server does: case and trailing blanks aside
        {5, "OESTE", false},
        {5, "", false},
        {8, "NORTE", true},       // no unit assigned: every unit
        {-1, "OESTE", true},      // the unrestricted user
    };
    // An answer of 0 means allowed. Each case runs twice, once with the user passed and once with
    // it left out, where the current user must give the same answer.
    for (const auto& c : cases) {
        EXPECT_EQ(USUARIOS_VALIDAR_UN(c.unit, c.user) == 0, c.allowed) << c.user << " " << c.unit;
        datos::set_current_user(c.user);
        EXPECT_EQ(USUARIOS_VALIDAR_UN(c.unit) == 0, c.allowed) << "current user " << c.user << " " << c.unit;
    }
    datos::set_current_user(datos::kUnrestrictedUser);
}

TEST_F(UserUnitsTest, FailedCheckRefuses) {
    db::thread_connection().execute("DROP TABLE Seg_Usuarios_UN");
    // A query that fails must not be taken for a user with no assigned units, since that would
    // allow every unit.
    EXPECT_NE(USUARIOS_VALIDAR_UN("NORTE", 5), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
}

}  // namespace
