// The identity handlers of the client form over the client buffer.
#include "clients/client_form/handlers_identity.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"

namespace {

using namespace clients::client_form;

// The handlers work directly on the global CLI buffer, so no form is opened. Each case fills the
// buffer, calls one handler and reads the same fields back.
class IdentityHandlers : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        execute("INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION, FLAG_ALFA) VALUES "
                "('DNI', 'Documento Nacional', 0), ('PAS', 'Pasaporte', 1)");
        // The document type handler looks up its type in this table, which therefore has to be
        // open before a test body runs.
        ASSERT_EQ(Access_DOCUMENTOS_TIPOS.Open(), 0);
    }
    void TearDown() override {
        // Closed before the base fixture is torn down, the reverse of the order in SetUp.
        Access_DOCUMENTOS_TIPOS.Close();
        ClientsTest::TearDown();
    }
};

TEST_F(IdentityHandlers, ThePreviousCodeBecomesTheDocumentNumberOnlyWhenTheParameterAsks) {
    const struct {
        const char *parameter, *type, *code;
        // A numeric type (FLAG_ALFA 0) writes DOC_NRO and an alphanumeric one writes PASAP_NRO.
        // With DNI and "30111222" the number becomes 30111222 and the passport stays "X-1"; with
        // PAS and "AB123" it is the other way round.
        double doc;            // the document number afterwards (it was 99)
        const char* passport;  // the text number afterwards (it was "X-1")
    } cases[] = {
        {"1", "DNI", "30111222", 30111222, "X-1"},
        {"1", "DNI", "AB123", 99, "X-1"},     // letters for a numeric type change nothing
        {"1", "PAS", "AB123", 99, "AB123"},
        {"1", "DNI", "0", 99, "X-1"},         // "0" never overwrites a number
        {"1", "PAS", "", 99, "X-1"},
        {"1", "ZZZ", "30111222", 99, "X-1"},  // a type that is not stored stops the handler
        {"0", "DNI", "30111222", 99, "X-1"},
        {"", "DNI", "30111222", 99, "X-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + c.type + " " + c.code);
        ASSERT_EQ(core::set_parameter("Grab_cod_ant_doc", c.parameter), "");
        CLI.clear();
        // Both targets start with a recognisable value, so a handler that empties a field is told
        // apart from one that leaves it alone.
        CLI.ID_TIPO_DOC = c.type, CLI.ID_CLIENTE_EXTERNO = c.code, CLI.DOC_NRO = 99, CLI.PASAP_NRO = "X-1";
        // The script is empty because the handler needs no answers; run is used here to collect
        // the trace.
        scripted::Outcome r = scripted::run(0, "", [] { previous_code_to_document(); });
        EXPECT_EQ(double(CLI.DOC_NRO), c.doc);
        EXPECT_EQ(std::string(CLI.PASAP_NRO), c.passport);
        const std::string embed = "APP: MOLTRA.APP. Proc: Clientes:Ficha. Embed: CLI:Id_Cliente_Externo(Accepted). ";
        EXPECT_TRUE(scripted::traced(r.events, embed + "Ingreso a Procedimiento"));
        // An empty parameter is traced as "0", the same as one that is switched off.
        EXPECT_TRUE(scripted::traced(r.events, embed + "Grab_cod_ant_doc$: " + (c.parameter[0] ? c.parameter : "0")));
        const auto traces = scripted::of_kind(r.events, "trace");
        // The number of traces shows how far the handler went: 2 when the parameter is not "1", 3
        // when the type is not found, and 4 when it is found, whether or not the code was then
        // used.
        EXPECT_EQ(traces.size(), std::string(c.parameter) == "1" ? (std::string(c.type) == "ZZZ" ? 3u : 4u) : 2u);
        // The code that may be a document number never reaches the trace.
        for (const core::Json& t : traces) {
            // Shorter codes are left out because the check would mean nothing: an empty string is
            // found in every text, and "0" may appear in a trace for other reasons.
            if (std::string_view(c.code).size() > 1) {
                EXPECT_EQ(t["text"].get<std::string>().find(c.code), std::string::npos);
            }
        }
    }
}

TEST_F(IdentityHandlers, TickingActiveEmptiesTheLeaving) {
    for (int active : {1, 0}) {
        CLI.clear();
        CLI.ACTIVO = static_cast<std::uint8_t>(active);
        // Both rounds start with the same leaving data, so the round with ACTIVO at 0 proves that
        // the handler keeps it.
        CLI.ID_MOTIVO_EST = 4, CLI.FECHA_BAJA_D = rt::date_of(2024, 3, 1), CLI.FECHA_BAJA_T = rt::time_of(10, 0, 0);
        clear_leaving_when_active();
        EXPECT_EQ(int{CLI.ID_MOTIVO_EST}, active ? 0 : 4);
        EXPECT_EQ(rt::Date(CLI.FECHA_BAJA_D), active ? 0 : rt::date_of(2024, 3, 1));
        EXPECT_EQ(rt::Time(CLI.FECHA_BAJA_T), active ? 0 : rt::time_of(10, 0, 0));
    }
}

TEST_F(IdentityHandlers, AScannedDocumentFillsThePersonAndACancelledOneLeavesIt) {
    const struct {
        const char* script;
        bool read;
    } cases[] = {
        {"type ?Lectura \"00123456789@GARCIA@JUAN CARLOS@M@12345678@A@15/05/1980@10/03/2015\"", true},
        {"press ?Cancelar", false},
    };
    for (const auto& c : cases) {
        CLI.clear();
        CLI.APELLIDO = "Antes", CLI.SEXO = "N", CLI.DOC_NRO = 5;
        // Starts as the opposite of the expected answer, so the test also fails if the script ends
        // before the handler has returned.
        bool read = !c.read;
        scripted::Outcome r = scripted::run(0, c.script, [&] { read = read_identity_document(); });
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(std::string(CLI.APELLIDO), c.read ? "GARCIA" : "Antes");
        EXPECT_EQ(std::string(CLI.NOMBRE), c.read ? "JUAN CARLOS" : "");
        EXPECT_EQ(std::string(CLI.SEXO), c.read ? "M" : "N");
        EXPECT_EQ(double(CLI.DOC_NRO), c.read ? 12345678 : 5);
        // The reading gives the day first: 15/05/1980 becomes year 1980, month 5, day 15. After a
        // cancel the date is still the 0 left by clear().
        EXPECT_EQ(rt::Date(CLI.FECHA_NAC_D), c.read ? rt::date_of(1980, 5, 15) : 0);
    }
}

}  // namespace
