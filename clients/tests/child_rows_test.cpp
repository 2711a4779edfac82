// The timetable and contact forms edit their buffer and answer; nothing is written.
#include "clients/forms/child_rows.h"

#include "clients/tests/clients_fixture.h"
#include "outside/datos/tables/clients.h"
#include "testing/insert_row.h"

namespace {

using scripted::run;

// Drives the timetable and contact forms with scripted key presses and reads back what they leave
// in the shared record buffers CHC and CADE. Each test loads the buffers the form starts from,
// calls run with a request number (1 adds, 2 changes, 6 views) and checks GlobalResponse, where 1
// is accepted and 2 cancelled. The forms store no row themselves, so the tests that look at the
// tables either expect no rows or insert the answered buffer first. The buffers outlive a run: a
// second run in the same test starts from what the first left, and the fixture clears them
// afterwards.
class ChildRows : public ClientsTest {};

TEST_F(ChildRows, NewTimetableStartsMondayToFridayAtMidnightOnTheFirstOf1950) {
    execute("INSERT INTO TAB_MES_TRAMOS (ID_MES_TRAMO, DESCRIPCION) VALUES (1, 'Primera quincena')");
    CLI.ID_CLIENTE = 40;
    CHC.clear();
    // The two snapshots frame the typed month section: the first shows the defaults the form sets
    // by itself, the second shows the description looked up for section 1.
    const auto r = run(1, "snapshot\ntype ?CHC:ID_MES_TRAMO \"1\"\nsnapshot\npress ?OK:2\n", Clientes_Horarios_Cob_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    const auto first = scripted::of_kind(r.events, "snapshot").front();
    for (const char* day : {"?CHC:LUNES", "?CHC:MARTES", "?CHC:MIERCOLES", "?CHC:JUEVES", "?CHC:VIERNES"})
        EXPECT_TRUE(scripted::control(first, day)["checked"].get<bool>()) << day;
    for (const char* day : {"?CHC:SABADO", "?CHC:DOMINGO"})
        EXPECT_FALSE(scripted::control(first, day)["checked"].get<bool>()) << day;
    // shown reads the last snapshot, taken after the typing, while the day boxes above are read
    // from the first one.
    EXPECT_EQ(shown(r, "?TMT:DESCRIPCION")["text"], "Primera quincena");
    EXPECT_EQ(rt::Date(CHC.DESDE_D), rt::date_of(1950, 1, 1));
    EXPECT_EQ(rt::Date(CHC.HASTA_D), rt::date_of(1950, 1, 1));
    // A time of 1 is midnight, distinct from 0.
    EXPECT_EQ(rt::Time(CHC.DESDE_T), 1);
    EXPECT_EQ(static_cast<std::int32_t>(CHC.ID_CLIENTE), 40);
    EXPECT_EQ(static_cast<int>(CHC.ID_MES_TRAMO), 1);
    EXPECT_EQ(count("Clientes_Horarios_Cob"), 0);
}

// View mode must not apply the defaults of a new timetable: Saturday stays ticked, Monday stays
// unticked and nine o'clock is kept, yet OK still answers 1.
TEST_F(ChildRows, TimetableInViewModeAnswersDoneWithTheBufferAsItWas) {
    CHC.clear();
    CHC.ID_CLIENTE = 7;
    CHC.SABADO = 1;
    CHC.DESDE_D = rt::date_of(1950, 1, 1);
    CHC.DESDE_T = rt::time_of(9, 0, 0);
    const auto r = run(6, "press ?OK:2\n", Clientes_Horarios_Cob_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(static_cast<int>(CHC.SABADO), 1);
    EXPECT_EQ(static_cast<int>(CHC.LUNES), 0);
    EXPECT_EQ(rt::Time(CHC.DESDE_T), rt::time_of(9, 0, 0));
}

// No month section is stored here, so typing 9 finds nothing and the picker opens as the second
// window. ?Cancelar belongs to the picker and ?CANCEL to the form; the snapshot and the second
// press work only if the form survived the first cancel.
TEST_F(ChildRows, AnUnknownMonthSectionOpensItsPickerAndACancelKeepsTheForm) {
    CHC.clear();
    const auto r = run(1, "type ?CHC:ID_MES_TRAMO \"9\"\npress ?Cancelar\nsnapshot\npress ?CANCEL\n",
                       Clientes_Horarios_Cob_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    const auto opened = scripted::of_kind(r.events, "open");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]["title"], "Elegir un Tramo del Mes");
}

// The client's document reaches the first contact whole, on the screen and in the stored row:
// an 11-digit CUIT included.
TEST_F(ChildRows, TheFirstContactKeepsTheClientsDocumentWhole) {
    // The longer documents exceed the 32-bit range (27280335143 against 4294967295), so a narrower
    // integer anywhere between CLI, the screen and the table would show up here.
    struct Case {
        double document;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {23456789.0, "23,456,789", "23456789"},
        {27280335143.0, "27,280,335,143", "27280335143"},
        {99999999999.0, "99,999,999,999", "99999999999"},   // the widest the client holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CLI.clear();
        CLI.APELLIDO = "Pérez";
        CLI.DOC_NRO = c.document;
        const auto r = run(1, "snapshot\npress ?Aceptar\n", [] { Clientes_Adherentes_Ficha(); });
        ASSERT_EQ(r.failure, "");
        const std::string text = shown(r, "?CADE:DOC_NRO")["text"].get<std::string>();
        // The control's text may be padded on the left, so the leading spaces are dropped before
        // comparing.
        EXPECT_EQ(text.substr(text.find_first_not_of(' ')), c.shown);
        // The answer is set apart in its own record because insert_row works on CADE itself; the
        // callback then copies it into the row being inserted.
        CLIENTES_ADHERENTES_Record answered("ANSWERED");
        answered.copy_from(CADE);
        insert_row<CLIENTES_ADHERENTES_Record>(CLIENTES_ADHERENTES, CADE, [&](auto& row) {
            row.copy_from(answered);
            row.ID_CLIENTE = 40;
        });
        EXPECT_EQ(db.connection().first_row("SELECT DOC_NRO FROM CLIENTES_ADHERENTES WHERE ID_CLIENTE = 40")[0].text(),
                  c.stored);
        // Each case reads the first row of client 40, so the previous case's row has to go.
        execute("DELETE FROM CLIENTES_ADHERENTES");
    }
}

// The form's argument numbers the contact: without it the new contact gets 1 and the client's
// data, with 1 it gets 2 and starts blank. The blank one is refused on Aceptar for lack of a name,
// and the form stays open until it is cancelled.
TEST_F(ChildRows, TheFirstContactStartsAsACopyOfTheClientTheSecondEmpty) {
    execute("INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION) VALUES ('96', 'DNI')");
    CLI.RAZON_SOCIAL = "Pérez, Juan";
    CLI.APELLIDO = "Pérez";
    CLI.NOMBRE = "Juan";
    CLI.SEXO = "X";
    CLI.DOC_NRO = 23456789.0;
    CLI.ID_TIPO_DOC = "96";
    auto r = run(1, "press ?Aceptar\n", [] { Clientes_Adherentes_Ficha(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(static_cast<std::int32_t>(CADE.ID_ADHERENTE), 1);
    EXPECT_EQ(std::string_view(CADE.RAZON_SOCIAL), "Pérez, Juan");
    EXPECT_EQ(std::string_view(CADE.SEXO), "X");
    EXPECT_EQ(CADE.DOC_NRO.value().to_string(), "23456789");
    EXPECT_EQ(static_cast<int>(CADE.ACTIVO), 1);
    EXPECT_EQ(rt::Date(CADE.FECHA_ALTA_D), rt::today());

    r = run(1, "press ?Aceptar\nanswer 1\nsnapshot\npress ?Cancelar\n", [] { Clientes_Adherentes_Ficha(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(messages(r), std::vector<std::string>{"Debe ingresar un apellido o razón social."});
    EXPECT_EQ(shown(r, "?CADE:ID_ADHERENTE")["text"].get<std::string>().find('2') != std::string::npos, true);
    EXPECT_EQ(count("Clientes_Adherentes"), 0);
}

// The name is built as surname, space and first name; with no surname the expected value therefore
// begins with the space.
TEST_F(ChildRows, ContactWithOnlyAFirstNameGetsItAsItsName) {
    const auto r = run(1, "type ?CADE:NOMBRE \"Laura\"\npress ?Aceptar\n", [] { Clientes_Adherentes_Ficha(3); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(std::string_view(CADE.RAZON_SOCIAL), " Laura");
}

TEST_F(ChildRows, UntickingActiveFillsTheLeavingDateAndRequiresTheReason) {
    execute("INSERT INTO TAB_MOTIVOS_EST (ID_MOTIVO_EST, DESCRIPCION) VALUES (2, 'Renuncia')");
    // A new contact starts active, so one press on the box unticks it. The reason is typed only
    // after the first Aceptar, which has to be refused for want of it.
    const auto r = run(1,
                       "type ?CADE:APELLIDO \"Gómez\"\npress ?CADE:ACTIVO\nsnapshot\npress ?Aceptar\nsnapshot\n"
                       "type ?CADE:ID_MOTIVO_EST \"2\"\npress ?Aceptar\n",
                       [] { Clientes_Adherentes_Ficha(1); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(rt::Date(CADE.FECHA_BAJA_D), rt::today());
    EXPECT_EQ(rt::Time(CADE.FECHA_BAJA_T), 1);
    EXPECT_EQ(static_cast<int>(CADE.ACTIVO), 0);
    EXPECT_EQ(static_cast<int>(CADE.ID_MOTIVO_EST), 2);
    // The first Aceptar stopped on the empty reason: the form stayed for the second snapshot.
    EXPECT_EQ(scripted::of_kind(r.events, "snapshot").size(), 2u);

    // Ticked again, the leaving date goes.
    const auto back = run(2, "press ?CADE:ACTIVO\npress ?Aceptar\n",
                          [] { Clientes_Adherentes_Ficha(); });
    // This run opened on CADE as the first one left it, inactive and with a leaving date, so its
    // single press ticks the box again.
    ASSERT_EQ(back.failure, "");
    EXPECT_EQ(rt::Date(CADE.FECHA_BAJA_D), 0);
    EXPECT_EQ(static_cast<int>(CADE.ACTIVO), 1);
}

TEST_F(ChildRows, AContactOpenedActiveLosesAStoredLeavingDate) {
    CADE.clear();
    CADE.APELLIDO = "Paz";
    CADE.ACTIVO = 1;
    CADE.FECHA_BAJA_D = rt::date_of(2020, 5, 1);
    // No field is touched: the form itself must drop the date that contradicts the active flag.
    const auto r = run(2, "press ?Aceptar\n", [] { Clientes_Adherentes_Ficha(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(rt::Date(CADE.FECHA_BAJA_D), 0);
}

}  // namespace
