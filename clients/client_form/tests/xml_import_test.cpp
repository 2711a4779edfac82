// "Importar XML": a client's data from a file into the form.
#include "clients/client_form/xml_import.h"

#include <sys/stat.h>

#include <fstream>

#include "clients/client_form/tests/client_form_fixture.h"
#include "testing/shell_run.h"

namespace {

using namespace clients::client_form;

// The direct tests hand a file to read_client_xml and check the XmlReading it returns before, or
// instead of, letting copy_into_client put it into CLI. CLI is a global record, so the tests that
// judge what was copied call typed_client() first; otherwise values left by an earlier case could
// pass for imported ones.
class XmlImport : public ClientFormTest {
protected:
    // A file of the test's folder holding that text.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = (std::filesystem::current_path() / name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned. The string is written by its length, so a zero
        // byte inside it reaches the file, as the "nulo" case further down needs.
        std::ofstream(path) << text;
        return path;
    }
    // The inner text goes in unescaped, so a case can pass an unclosed tag, a loose reference or
    // raw bytes and have them sit where the client's own fields are.
    static std::string record(const std::string& inner) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Clientes><Cliente>" + inner + "</Cliente></Clientes>\n";
    }
    // The client as a caller left it before the import.
    static void typed_client() {
        // Clearing first leaves APELLIDO and NOMBRE blank, while the fields set next hold
        // recognisable values. After a refused import a test can then tell two faults apart: a
        // surname that arrived from the file, or an "Antes" that was lost from RAZON_SOCIAL.
        CLI.clear();
        CLI.ID_CLIENTE = 7, CLI.RAZON_SOCIAL = "Antes", CLI.TEL_MOVIL = "+5491100000000", CLI.EMAIL = "antes@correo.com";
    }
};

// Twenty-one elements, none repeated. The next test expects exactly that many in
// XmlReading::present, so adding or removing one here means changing its count. The button test
// imports the same text and looks for the surname.
const char* const kAll =
    "<Razon_Social>García, Juan</Razon_Social><Apellido>García</Apellido><Nombre>Juan Carlos</Nombre>"
    "<Fecha_Nac_D>19800515</Fecha_Nac_D><Sexo>M</Sexo><Doc_Nro>30111222</Doc_Nro><Estado_Civil>C</Estado_Civil>"
    "<Direccion>Calle 7 450</Direccion><Entre_Calle_1>8</Entre_Calle_1><Entre_Calle_2>9</Entre_Calle_2>"
    "<Localidad_Descrip>La Plata</Localidad_Descrip><Provincia_Descrip>Buenos Aires</Provincia_Descrip>"
    "<Id_Pais>ARG</Id_Pais><Id_Nacionalidad>ARG</Id_Nacionalidad><Cp>B1900</Cp><Telefono>221 421-0000</Telefono>"
    "<Email>juan@correo.com.ar</Email><Id_Tipo_Doc>96</Id_Tipo_Doc><Legajo>L-0042</Legajo>"
    "<Id_Tipo_Cli>1</Id_Tipo_Cli><Tel_Movil>+5492214445555</Tel_Movil>";

TEST_F(XmlImport, AFileWithEveryElementFillsThePersonAddressPhonesAndEmail) {
    typed_client();
    XmlReading r = read_client_xml(file("todo.xml", record(kAll)));
    ASSERT_EQ(r.failed_step, "") << r.reason;
    EXPECT_EQ(r.present.size(), 21u);
    copy_into_client(r);
    EXPECT_EQ(std::string(CLI.RAZON_SOCIAL), "García, Juan");
    EXPECT_EQ(std::string(CLI.NOMBRE), "Juan Carlos");
    EXPECT_EQ(rt::Date(CLI.FECHA_NAC_D), rt::date_of(1980, 5, 15));
    EXPECT_EQ(double(CLI.DOC_NRO), 30111222);
    EXPECT_EQ(std::string(CLI.LOCALIDAD_DESCRIP), "La Plata");
    EXPECT_EQ(std::string(CLI.CP), "B1900");
    EXPECT_EQ(std::string(CLI.LEGAJO), "L-0042");
    EXPECT_EQ(int{CLI.ID_TIPO_CLI}, 1);
    EXPECT_EQ(std::string(CLI.TEL_MOVIL), "+5492214445555");
    EXPECT_EQ(std::string(CLI.EMAIL), "juan@correo.com.ar");
}

// Absent and empty are different answers. The file has only Apellido and Email, so the phone and
// RAZON_SOCIAL keep the values of typed_client(), while the email is emptied. A copy that wrote
// the whole of r.client, whatever elements the file had, would wipe the phone too.
TEST_F(XmlImport, AMissingElementLeavesItsFieldAlone) {
    typed_client();
    XmlReading r = read_client_xml(file("sin_movil.xml", record("<Apellido>García</Apellido><Email></Email>")));
    ASSERT_EQ(r.failed_step, "");
    copy_into_client(r);
    EXPECT_EQ(std::string(CLI.APELLIDO), "García");
    EXPECT_EQ(std::string(CLI.TEL_MOVIL), "+5491100000000");   // no Tel_Movil in the file
    EXPECT_EQ(std::string(CLI.RAZON_SOCIAL), "Antes");
    EXPECT_EQ(std::string(CLI.EMAIL), "");                      // an empty element empties its field
}

TEST_F(XmlImport, AFileThatCannotBeReadWholeCopiesNothing) {
    const struct {
        const char* name;
        std::string text;
        const char* step;
    } cases[] = {
        {"roto.xml", record("<Apellido>García</Apellido><Nombre>Juan"), "reading"},
        {"vacio.xml", "", "reading"},
        {"otro.xml", "<Factura><Numero>12</Numero></Factura>", "reading"},
        {"fecha.xml", record("<Apellido>García</Apellido><Fecha_Nac_D>15/05/1980</Fecha_Nac_D>"), "converting"},
        {"dia.xml", record("<Apellido>García</Apellido><Fecha_Nac_D>19800231</Fecha_Nac_D>"), "converting"},
        {"doc.xml", record("<Apellido>García</Apellido><Doc_Nro>30.111.222</Doc_Nro>"), "converting"},
        {"tipo.xml", record("<Apellido>García</Apellido><Id_Tipo_Cli>socio</Id_Tipo_Cli>"), "converting"},
        {"movil.xml", record("<Apellido>García</Apellido><Tel_Movil>+54911222233334444555</Tel_Movil>"), "converting"},
    };
    // In the five "converting" cases a good Apellido stands before the bad value, so a copy made
    // field by field would already have put García into CLI. The bad values are near misses:
    // 19800231 has eight digits, but February has no day 31; the mobile number is a plus sign and
    // 20 digits, 21 characters in all, where window_test.cpp imports one of 20 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typed_client();
        XmlReading r = read_client_xml(file(c.name, c.text));
        EXPECT_EQ(r.failed_step, c.step);
        EXPECT_NE(r.error, 0);
        // Called although the reading failed: copy_into_client itself has to leave CLI alone then,
        // whether or not its caller looked at failed_step.
        copy_into_client(r);
        EXPECT_EQ(std::string(CLI.APELLIDO), "");
        EXPECT_EQ(std::string(CLI.RAZON_SOCIAL), "Antes");
    }
    XmlReading none = read_client_xml((std::filesystem::current_path() / "no_existe.xml").string());
    EXPECT_EQ(none.failed_step, "reading");
}

TEST_F(XmlImport, AFileWithADtdOrAnEntityReferenceIsRefusedWhole) {
    // The file exists and has text, so a parser that resolved the external entity would really
    // have something to put into Apellido. With a missing file the test could pass for the wrong
    // reason.
    const std::string secret = file("secreto.txt", "CLAVE-SECRETA");
    const struct {
        const char* name;
        std::string text;
        const char* why;   // the start of the reason given
    } cases[] = {
        {"externa.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Cliente [<!ENTITY leak SYSTEM \"file://" + secret + "\">]>\n"
         "<Cliente><Apellido>&leak;</Apellido><Nombre>Juan</Nombre></Cliente>\n",
         "el archivo declara un DTD"},
        {"bomba.xml",
         "<!DOCTYPE Cliente [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
         "<Cliente><Nombre>&b;</Nombre></Cliente>",
         "el archivo declara un DTD"},
        {"doctype.xml", "<!DOCTYPE Clientes SYSTEM \"clientes.dtd\">" + record("<Apellido>García</Apellido>"),
         "el archivo declara un DTD"},
        // No DTD at all: the reference would be copied as it is written.
        {"suelta.xml", record("<Apellido>&xxe;</Apellido><Nombre>Juan</Nombre>"), "referencia a la entidad \"xxe\" en Apellido"},
        {"atributo.xml", "<Clientes><Cliente origen=\"&xxe;\"><Apellido>García</Apellido></Cliente></Clientes>",
         "referencia a la entidad \"xxe\" en Cliente"},
        {"sin_fin.xml", record("<Apellido>García &xxe y Cía</Apellido>"), "referencia sin terminar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typed_client();
        XmlReading r = read_client_xml(file(c.name, c.text));
        EXPECT_EQ(r.failed_step, "reading");
        EXPECT_NE(r.error, 0);
        // With position 0, rfind can match only at the start, so this asks whether the reason
        // begins with c.why. What follows is left open, and the whole reason is printed when the
        // check fails.
        EXPECT_EQ(r.reason.rfind(c.why, 0), 0u) << r.reason;
        EXPECT_TRUE(r.present.empty());
        copy_into_client(r);
        EXPECT_EQ(std::string(CLI.APELLIDO), "");
        EXPECT_EQ(std::string(CLI.NOMBRE), "");
        EXPECT_EQ(std::string(CLI.RAZON_SOCIAL), "Antes");
    }
}

TEST_F(XmlImport, TextThatIsNotValidUtf8IsRefusedAndXmlsOwnReferencesAreRead) {
    const struct {
        const char* name;
        std::string surname;   // as written in the file
        const char* read;      // the surname read; null when the file is refused
    } cases[] = {
        {"propias", "Paz &amp; Cía. &lt;&gt;&quot;&apos;", "Paz & Cía. <>\"'"},
        {"caracteres", "Mu&#xF1;oz &#241; &#128512;", "Muñoz ñ \U0001F600"},
        {"latin1", "Mu\xF1oz", nullptr},                // a Latin-1 byte
        {"continuacion", "Mu\x80oz", nullptr},
        {"larga", "Mu\xC0\xAFoz", nullptr},             // an overlong "/"
        {"surrogate_crudo", "Mu\xED\xA0\x80oz", nullptr},
        {"fuera_crudo", "Mu\xF4\x90\x80\x80oz", nullptr},
        {"cortado", "Muñoz\xC3", nullptr},
        {"nulo", std::string("Mu\0oz", 5), nullptr},
        {"control", "Mu\x01oz", nullptr},
        {"surrogate", "Mu&#xD800;oz", nullptr},
        {"surrogate_decimal", "Mu&#56320;oz", nullptr},
        {"fuera", "Mu&#x110000;oz", nullptr},
        {"enorme", "Mu&#99999999999999999999999;oz", nullptr},
        {"cero", "Mu&#0;oz", nullptr},
        {"vacia", "Mu&#x;oz", nullptr},
    };
    // A null c.read marks a refusal. Of the good references, &#xF1; and &#241; are both 241, ñ,
    // and &#128512; is U+1F600. Among the refused, 56320 is DC00 in hexadecimal, a surrogate like
    // D800; the raw bytes F4 90 80 80 would decode to 110000, one past the last code point; and
    // "nulo" gives its length, 5, because a plain literal would end at the zero byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlReading r = read_client_xml(file(std::string(c.name) + ".xml", record("<Apellido>" + c.surname + "</Apellido>")));
        if (c.read) {
            ASSERT_EQ(r.failed_step, "") << r.reason;
            EXPECT_EQ(r.client.APELLIDO, c.read);
        } else {
            EXPECT_EQ(r.failed_step, "reading");
            EXPECT_TRUE(r.present.empty());
            EXPECT_EQ(r.client.APELLIDO, "");
        }
    }
    // The byte-order mark some editors write is not text of the client.
    XmlReading bom = read_client_xml(file("bom.xml", "\xEF\xBB\xBF" + record("<Apellido>Muñoz</Apellido>")));
    ASSERT_EQ(bom.failed_step, "") << bom.reason;
    EXPECT_EQ(bom.client.APELLIDO, "Muñoz");
}

TEST_F(XmlImport, OnlyARegularFileIsReadAndNothingElseIsWaitedOn) {
    // An ordinary open of a FIFO for reading waits until some process opens it for writing, and
    // nothing here does. A reader that opened first and asked afterwards what the path was would
    // hang the test instead of failing it.
    const std::filesystem::path fifo = std::filesystem::current_path() / "tubo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(std::filesystem::current_path() / "carpeta.xml");
    // A FIFO, a directory and a character device. Since /dev/null reads as an empty file, which
    // also fails in "reading", the reason is checked as well as the step.
    for (const std::string& path : {fifo.string(), (std::filesystem::current_path() / "carpeta.xml").string(),
                                   std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        XmlReading r = read_client_xml(path);
        EXPECT_EQ(r.failed_step, "reading");
        EXPECT_NE(r.reason.find("no es un archivo común"), std::string::npos) << r.reason;
    }
    // A link to a file the user chose is that file.
    const std::string real = file("real.xml", record("<Apellido>García</Apellido>"));
    std::filesystem::create_symlink(real, std::filesystem::current_path() / "enlace.xml");
    EXPECT_EQ(read_client_xml((std::filesystem::current_path() / "enlace.xml").string()).client.APELLIDO, "García");
}

TEST_F(XmlImport, TheButtonImportsTheChosenFileAndTellsWhatWentWrong) {
    const std::string good = file("alta.xml", record(kAll));
    const std::string broken = file("roto.xml", record("<Apellido>García"));
    const std::string dtd = file("dtd.xml", "<!DOCTYPE Clientes [<!ENTITY xxe \"x\">]>" +
                                                record("<Apellido>&xxe;</Apellido><Nombre>Juan</Nombre>"));
    const std::string fifo = (std::filesystem::current_path() / "tubo.xml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string step;       // the file step answering the dialog
        std::string message;    // the box shown, empty for none
        const char* surname;    // in the form afterwards
    } cases[] = {
        {"file \"" + good + "\"", "", "García"},
        {"file \"\"", "An input file is required", "Paz"},
        {"file \"" + broken + "\"", "An Error Occurred while reading the XML file.  The error returned was: ", "Paz"},
        {"file \"" + dtd + "\"", "An Error Occurred while reading the XML file.  The error returned was: 9 (el archivo declara un DTD)", "Paz"},
        {"file \"" + fifo + "\"", "An Error Occurred while reading the XML file.  The error returned was: ", "Paz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        fetch(7);
        // The snapshot comes after the file dialog and before Cancel, so it shows the form as the
        // import left it.
        const auto r = scripted::run(2, "press ?XMLIMPORT\n" + c.step + "\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                                     Clientes_Ficha);
        const auto boxes = messages(r);
        if (c.message.empty()) {
            EXPECT_EQ(r.failure, "");
            EXPECT_EQ(boxes.size(), 1u);   // only the question on cancelling
        } else {
            // The import's own box comes before the question on cancelling, so it is box 0. Only
            // as many characters as c.message has are compared: the DTD case includes the error
            // number and the reason, the others stop just before them.
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].substr(0, c.message.size()), c.message);
        }
        const auto dialogs = scripted::of_kind(r.events, "file_dialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]["title"], "Select file to import");
        EXPECT_EQ(dialogs[0]["filter"], "XML|*.XML");
        const auto shots = scripted::of_kind(r.events, "snapshot");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(core::Json(scripted::control(shots[0], "?CLI:APELLIDO:2"))["text"], c.surname);
    }
}

TEST_F(XmlImport, FromTheShellTheScriptAnswersTheFileDialog) {
    if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
    for (const char* p : {"Idioma", "Browse_Alto_Fila"}) ASSERT_EQ(core::set_parameter(p, p[0] == 'I' ? "0" : ""), "");
    const std::string xml = file("alta.xml", record("<Apellido>García</Apellido><Email>juan@correo.com.ar</Email>"));
    const std::string script = file("importar.txt", "press ?XMLIMPORT\nfile \"" + xml +
                                                        "\"\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n");
    // The program runs as another process, so the CLI of this one does not reach it: the client
    // comes from the database file and the steps from the script file, both named by path.
    const ShellRun run = run_moltra({"call", "CLIENTES:FICHA@F", "--request", "2", "--fetch", "CLI:ID_CLIENTE=7", "--db",
                                     db.path(), "--script", script});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const core::Json transcript = core::Json::parse(run.out);
    core::Json shot;
    for (const core::Json& e : transcript["events"])
        if (e["kind"] == "snapshot") shot = e;
    EXPECT_EQ(core::Json(scripted::control(shot, "?CLI:APELLIDO:2"))["text"], "García");
    EXPECT_EQ(core::Json(scripted::control(shot, "?CLI:NOMBRE:2"))["text"], "Tomás");   // no Nombre in the file
    EXPECT_EQ(stored("APELLIDO"), "Paz");   // cancelled: nothing saved
}

}  // namespace
