// The data library's client services, on a small database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/table.h"
#include "reference/families/tests/scripted_run.h"
#include "testing/temp_db.h"

namespace {

// Calls the client services directly and compares their answers, mostly through tables of inputs
// and expected results. The plain calculations and the file helpers run without a database; the
// services that read tables use this fixture, which gives each test its own schema. Answers follow
// one convention in the checks and file calls: 0 means accepted or done, anything else refused or
// failed. The password box and the black list open windows, so they run inside scripted::run and
// hand their answer out through a captured variable. The current user is global state that the
// rights test changes, hence the reset in TearDown.
class DataServices : public ::testing::Test {
protected:
    TempDb db{datos::create_schema};
    void SetUp() override { scripted::quiet_parameters(); }
    void TearDown() override { datos::set_current_user(datos::kUnrestrictedUser); }
    void execute(const std::string& sql, const db::Params& p = {}) { db.connection().execute(sql, p); }
};

// The first ten digits are weighted 5,4,3,2,7,6,5,4,3,2 and the last digit is 11 minus the sum
// modulo 11. For 2012345678 the sum is 148, the remainder 5 and the digit 6. A remainder of 0
// gives 11, written as 0; a remainder of 1 gives 10, which no single digit can hold, so the answer
// is empty. A wrong last digit is corrected rather than refused, so callers detect an error by
// comparing the answer with the input.
TEST(CuitValidar, AnswersTheIdWithItsRightCheckDigit) {
    struct Case {
        const char* input;
        const char* written;
    } cases[] = {
        {"20123456786", "20123456786"},       // right as it stands
        {"20123456780", "20123456786"},       // wrong check digit: the right one in its place
        {"30-71234567-1", "30-71234567-1"},   // dashes kept where they are
        {"30-71234567-5", "30-71234567-1"},
        {"27000000000", "27000000006"},
        {"20000000060", "20000000060"},        // remainder 0 gives 11: the digit is 0
        {"2012345678", ""},                     // ten digits
        {"201234567890", ""},                   // twelve
        {"20A23456786", ""},
        {"", ""},
        {"20000000010", ""},                    // remainder 1: no digit is right
    };
    for (const Case& c : cases) EXPECT_EQ(CUIT_VALIDAR(c.input), c.written) << c.input;
}

// The second argument chooses between a list separated by semicolons (0) and exactly one address
// (1). Blank text passes, but an empty item inside a list does not, so a trailing semicolon is
// refused.
TEST(EmailsValidar, RefusesWhatIsNoAddress) {
    struct Case {
        const char* text;
        int single;
        int refused;
    } cases[] = {
        {"ana@example.com.ar", 0, 0},
        {"Ana.Perez+cobros@mail.example.com", 1, 0},
        {"   ", 0, 0},                                  // nothing to check
        {"ana@example", 0, 1},                          // one label
        {"ana@@example.com", 0, 1},
        {"@example.com", 0, 1},
        {"ana..perez@example.com", 0, 1},
        {"ana perez@example.com", 0, 1},
        {"ana@-example.com", 0, 1},
        {"ana@example.com; bruno@example.com", 0, 0},
        {"ana@example.com; bruno@example.com", 1, 1},   // one address only
        {"ana@example.com;", 0, 1},                     // an empty item
    };
    for (const Case& c : cases) EXPECT_EQ(EMAILS_VALIDAR(c.text, c.single), c.refused) << c.text;
}

TEST(FormulaEdad, CountsWholeYearsToTheDay) {
    const rt::Date at = rt::date_of(2026, 3, 15);
    EXPECT_EQ(FORMULA_EDAD(rt::date_of(2000, 3, 15), at), "26");   // birthday today
    // The birthday falls one day after the reference date, so 26 calendar years count as 25.
    EXPECT_EQ(FORMULA_EDAD(rt::date_of(2000, 3, 16), at), "25");
    // Someone born on 29 February has not completed the year on the 28th: 2026 less 2004 is 22,
    // less one gives 21.
    EXPECT_EQ(FORMULA_EDAD(rt::date_of(2004, 2, 29), rt::date_of(2026, 2, 28)), "21");
    // A date of 0 stands for no birth date; like a birth in the future, it gives zero instead of a
    // negative or huge age.
    EXPECT_EQ(FORMULA_EDAD(0, at), "0");
    EXPECT_EQ(FORMULA_EDAD(rt::date_of(2030, 1, 1), at), "0");
    // Without a second argument the age is taken at today. With a birthday on 1 January the two
    // calls could differ only if the year turned between them.
    EXPECT_EQ(FORMULA_EDAD(rt::date_of(1950, 1, 1)), FORMULA_EDAD(rt::date_of(1950, 1, 1), rt::today()));
}

// The code is the locality number padded to four digits, with the province's letter in front:
// province 06 and locality 1900 give B1900. A province with no letter leaves the digits alone, 950
// becoming 0950. Street 0 and a street not in the table both give an empty code.
TEST_F(DataServices, PostalCodeComesFromTheStreetsProvinceAndLocality) {
    execute("INSERT INTO Tab_Calles (Id_Calle, Id_Pais, Id_Provincia, Id_Localidad, Nombre) VALUES "
            "(10, 'ARG', '06', 1900, 'Calle 7'), (11, 'ARG', '02', 1000, 'Av. Corrientes'), "
            "(12, 'ARG', '99', 950, 'Sin provincia')");
    EXPECT_EQ(CP(10, 450, "3B"), "B1900");
    EXPECT_EQ(CP(11, 1234, ""), "C1000");
    EXPECT_EQ(CP(12, 1, ""), "0950");
    EXPECT_EQ(CP(0, 450, ""), "");
    EXPECT_EQ(CP(99, 450, ""), "");
}

TEST(Files, FileToBlobAndCreateDirectory) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("moltra_cs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    EXPECT_EQ(CREATEDIRECTORY((dir / "a" / "b").string()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(CREATEDIRECTORY((dir / "a").string()), 0);   // already there
    // The length is given because the literal holds a zero byte, at which the string would
    // otherwise end after JPEG. The bytes check that the file is read as binary.
    const std::string bytes("JPEG\0\xff\xd8 data", 12);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is read.
    std::ofstream(dir / "foto.jpg", std::ios::binary) << bytes;
    std::string blob = "before";
    EXPECT_EQ(FILETOBLOB((dir / "foto.jpg").string(), blob), 0);
    EXPECT_EQ(blob, bytes);
    blob = "kept";
    // A failed read must leave the caller's value alone, not empty it.
    EXPECT_NE(FILETOBLOB((dir / "none.jpg").string(), blob), 0);
    EXPECT_EQ(blob, "kept");
    // A record with a blob field exercises the same call with a record's field as the target
    // instead of a plain string.
    struct Photo : datos::Record {
        using Record::Record;
        datos::Blob FOTO{this, "FOTO"};
    } photo{"PHOTO"};
    EXPECT_EQ(FILETOBLOB((dir / "foto.jpg").string(), photo.FOTO), 0);
    EXPECT_EQ(photo.FOTO.bytes(), bytes);
    std::ofstream(dir / "file") << "x";
    EXPECT_NE(CREATEDIRECTORY((dir / "file").string()), 0);   // a file stands there
    std::filesystem::remove_all(dir);
}

// The letters A, C, B and V are checked against the FLAG_ALTA, FLAG_CAMBIO, FLAG_BAJA and FLAG_VER
// columns. User 8 holds all four rights on the same type, so user 7 being refused C and B shows
// that the rights come from the user's own row.
TEST_F(DataServices, ClientTypeRightsByUserAndOperation) {
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_ALTA, FLAG_CAMBIO, FLAG_BAJA, FLAG_VER) "
            "VALUES (5, 7, 1, 0, 0, 1), (5, 8, 1, 1, 1, 1)");
    datos::set_current_user(7);
    EXPECT_EQ(CLIENTES_TIPOS_VERIFICAR_USU(5, "A"), 0);
    EXPECT_NE(CLIENTES_TIPOS_VERIFICAR_USU(5, "C"), 0);
    EXPECT_NE(CLIENTES_TIPOS_VERIFICAR_USU(5, "B"), 0);
    EXPECT_EQ(CLIENTES_TIPOS_VERIFICAR_USU(5, "V"), 0);
    EXPECT_EQ(CLIENTES_TIPOS_VERIFICAR_USU(5, "Z"), 0);   // any other letter is a view
    EXPECT_EQ(CLIENTES_TIPOS_VERIFICAR_USU(6, "B"), 0);   // a type nobody is listed for is open
    datos::set_current_user(9);
    EXPECT_NE(CLIENTES_TIPOS_VERIFICAR_USU(5, "V"), 0);   // listed type, user not listed
    // Type 6 was open a moment ago because nobody is listed for it; with the table gone, the
    // failed read must not be taken for an empty list.
    execute("DROP TABLE CLIENTES_TIPOS_USU");
    EXPECT_NE(CLIENTES_TIPOS_VERIFICAR_USU(6, "V"), 0);   // a failing read refuses
}

TEST_F(DataServices, PasswordBoxAnswersZeroOnlyForTheExpectedPassword) {
    struct Case {
        const char* script;
        int answer;
    } cases[] = {
        {"type ?Clave \"s3creto\"\nsnapshot\npress ?Aceptar\n", 0},
        {"type ?Clave \"otra\"\npress ?Aceptar\nanswer 1\n", 1},
        {"type ?Clave \"s3creto\"\npress ?Cancelar\n", 1},
        {"close\n", 1},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value the box does not answer, so a run that never reaches the
        // assignment fails the comparison.
        int answer = -1;
        const auto r = scripted::run(0, c.script, [&] { answer = CLAVE("Clave de Autorizacón de Dirección", "s3creto"); });
        EXPECT_EQ(r.failure, "") << c.script;
        EXPECT_EQ(answer, c.answer) << c.script;
        // The first script also takes a snapshot after typing, so both the typed text and the
        // control's content are covered.
        EXPECT_EQ(r.events.dump().find("s3creto"), std::string::npos) << "the password shows in the transcript";
    }
    int answer = -1;
    scripted::run(0, "type ?Clave \"\"\npress ?Aceptar\nanswer 1\n", [&] { answer = CLAVE("Clave", ""); });
    EXPECT_EQ(answer, 1) << "an empty expected password lets nobody in";
}

// The loaded fields stay in the shared list behind datos::extra_fields() from one call to the
// next, so the order matters: load, check, edit, check again, store. For client type 3 the load
// takes fields 1 and 2 and leaves out field 3, of type 4, and the field of the other entity.
TEST_F(DataServices, ExtraFieldsLoadCheckStoreAndEdit) {
    execute("INSERT INTO XCAMPOS (ENTIDAD, ID_CAMPO, DESCRIPCION, REQUERIDO, ID_TIPO_CLI) VALUES "
            "('CLIENTE', 1, 'Legajo laboral', 1, 0), ('CLIENTE', 2, 'Club', 0, 3), ('CLIENTE', 3, 'Otro tipo', 1, 4), "
            "('PROVEEDOR', 1, 'Rubro', 1, 0)");
    execute("INSERT INTO XCAMPOS_VALORES (ENTIDAD, ID_ENTIDAD, ID_CAMPO, VALOR) VALUES ('CLIENTE', 40, 2, 'Náutico')");
    ASSERT_EQ(XCAMPOS_CARGAR(2, "CLIENTE", 40, 3), 0);
    ASSERT_EQ(datos::extra_fields().size(), 2u);   // the type's fields and those of every type
    EXPECT_EQ(datos::extra_fields()[1].value, "Náutico");
    EXPECT_NE(XCAMPOS_VALIDAR(2), 0);              // the required one is blank
    // The same blank required field passes on request 6, viewing.
    EXPECT_EQ(XCAMPOS_VALIDAR(6), 0);
    // The window edits the loaded values in place; the check and the storing that follow work on
    // what was typed here.
    const auto r = scripted::run(0, "select ?Campos 1\ntype ?Valor \"L-123\"\npress ?Cambiar\nsnapshot\npress ?Aceptar\n",
                                 [] { EXPECT_EQ(XCAMPOS_DATOS(2, "CLIENTE", 40), 1); });
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(XCAMPOS_VALIDAR(2), 0);
    ASSERT_EQ(XCAMPOS_GUARDAR(1, "CLIENTE", 41), 0);   // a new client's id
    EXPECT_EQ(db.connection().first_row("SELECT VALOR FROM XCAMPOS_VALORES WHERE ID_ENTIDAD = 41 AND ID_CAMPO = 1")[0].text(),
              "L-123");
    // The values were loaded for entity 40 but stored under 41, so 40 must still have just its one
    // original row.
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM XCAMPOS_VALORES WHERE ID_ENTIDAD = 40")[0].integer(), 1);
}

TEST_F(DataServices, BlackListHitIsShownAndAnswered) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, CUIT, DOC_NRO) VALUES "
            "(1, 'Moroso SA', '30712345671', 0), (2, 'Juan Pérez', '', 23456789), (3, 'Limpio', '', 0)");
    execute("INSERT INTO CLIENTES_LISTA_NEGRA (ID_LISTA, CUIT, DOC_NRO, MOTIVO) VALUES "
            "(1, '30712345671', 0, 'Cheques rechazados'), (2, '', 23456789, '')");
    // Client 1 is found by tax id and client 2 by document, the latter from an entry with no
    // reason given; either match is enough for one box and the answer 1.
    for (int client : {1, 2}) {
        int answer = -1;
        const auto r = scripted::run(0, "answer 1\n", [&] { answer = CLIENTE_VERIFLISTANEGRA(client); });
        EXPECT_EQ(answer, 1) << client;
        ASSERT_EQ(scripted::of_kind(r.events, "message").size(), 1u) << client;
    }
    int answer = -1;
    // Each list entry has one of its two keys blank, as client 3 has both, so comparing blanks as
    // equal would report this client.
    const auto r = scripted::run(0, "", [&] { answer = CLIENTE_VERIFLISTANEGRA(3); });
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(scripted::of_kind(r.events, "message").empty());   // blank tax id and document match nothing
}

}  // namespace
