// The client form's buttons to related windows: referenced clients, histories, the photo file.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "clients/calls.h"
#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/kits/image_control.h"

namespace {

using scripted::column;
using scripted::of_kind;
using scripted::run;
namespace fs = std::filesystem;

// Client 7 holds 8 and 9; 9 has a birth date.
class RelatedWindows : public ClientFormTest {
protected:
    // Guards calls, because the hook may be called from a thread other than the test's.
    std::mutex mutex;
    std::vector<std::string> calls;

    void SetUp() override {
        ClientFormTest::SetUp();
        execute("INSERT INTO Clientes_Relaciones (ID_CLI_RELAC, DESCRIPCION) VALUES (2, 'Hijo')");
        // The birth date is 1 January twelve years back, so the birthday has already passed on
        // whatever day the test runs and the age is 12. Client 8 has no birth date at all.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, ID_CLIENTE_REF, ID_TIPO_CLI, "
                "ID_CLI_RELAC, ACTIVO, FECHA_NAC, ID_COBRADOR, TIPO_PERSONA) VALUES "
                "(8, 'Paz, Zoe', 'Z-8', 7, 1, 2, 1, NULL, 'C1', 'F'), (9, 'Paz, Ana', 'A-9', 7, 1, 2, 1, ?, 'C2', 'F')",
                {rt::datetime_to_iso(rt::date_of(rt::ymd_of(rt::today()).year - 12, 1, 1), 1)});
        // Keeps the name of each call with its first argument, as in "CLIENTES:CAMBIAR@Fsb 8", so
        // a test can tell which client was to be opened.
        clients::set_call_hook([this](std::string_view name, std::vector<rt::Value>& args) {
            std::lock_guard lock(mutex);
            calls.push_back(std::string(name) + (args.empty() ? "" : " " + args[0].text()));
            return true;
        });
    }
    void TearDown() override {
        // The hook captures this, so it is removed before the fixture goes away.
        clients::set_call_hook(nullptr);
        ClientFormTest::TearDown();
    }
};

TEST_F(RelatedWindows, AHolderListsItsReferencedClientsByNameAndOpensTheChosenOne) {
    fetch(7);
    // The list is sorted by name, so row 2 is Zoe, client 8, although she was stored first. The
    // snapshot comes before the selection and still shows the first row marked.
    const auto r = run(2, "press ?CLIREF\nsnapshot\nselect ?Q:CLIENTES 2\npress ?CLIREFCAMBIAR\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto s = of_kind(r.events, "snapshot").back();
    // column joins the rows with | and puts > before the selected one.
    EXPECT_EQ(column(s, 2, "?Q:CLIENTES"), ">Paz, Ana|Paz, Zoe");
    EXPECT_EQ(column(s, 8, "?Q:CLIENTES"), ">12|0");   // no birth date: age 0
    EXPECT_EQ(column(s, 9, "?Q:CLIENTES"), ">C2|C1");
    EXPECT_EQ(scripted::control(s, "?CLIENTEREFERENCIADO")["text"], "7        Paz, Tomás");
    EXPECT_EQ(calls, std::vector<std::string>{"CLIENTES:CAMBIAR@Fsb 8"});
}

TEST_F(RelatedWindows, AReferencedClientListsItsHoldersFamilyItselfIncluded) {
    // Client 8 is itself referenced to 7, so the form has to go up to the holder: the heading
    // names 7, and the list holds 8 along with 9.
    fetch(8);
    const auto r = run(2, "press ?CLIREF\nsnapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto s = of_kind(r.events, "snapshot").back();
    EXPECT_EQ(column(s, 2, "?Q:CLIENTES"), ">Paz, Ana|Paz, Zoe");
    EXPECT_EQ(column(s, 9, "?Q:CLIENTES"), ">|");   // that statement has no collector
    EXPECT_EQ(scripted::control(s, "?CLIENTEREFERENCIADO")["text"], "7        Paz, Tomás");
}

TEST_F(RelatedWindows, CambiarWithoutReferencedClientsOpensNothing) {
    // With every reference cleared the list is empty, and pressing the change button has no row to
    // act on.
    execute("UPDATE Clientes SET ID_CLIENTE_REF = 0");
    fetch(7);
    const auto r = run(2, "press ?CLIREF\npress ?CLIREFCAMBIAR\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(RelatedWindows, TheHistoriesOpenForTheClientAndTheFormGoesOn) {
    fetch(7);
    // After each Salir the next step is aimed at the client form again, so the script fails unless
    // the form carries on once the history is closed.
    const auto r = run(2, "press ?VENTASHIST\nsnapshot\npress ?Salir\npress ?CUOTASHIST\nsnapshot\npress ?Salir\npress ?Cancel\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["title"], "Historial de Ventas");
    EXPECT_EQ(scripted::control(shots[0], "?LOC:NOMBRE")["text"], "Paz, Tomás");
    EXPECT_EQ(shots[1]["title"], "Historial de Cuotas");
}

TEST_F(RelatedWindows, OnlyTheClientsOwnPhotoFileGoesToTheDesktop) {
    const fs::path folder = fs::path(db.dir()) / "fotos";
    fs::create_directories(folder);
    // The photo folder lies inside the test database's directory, and the form is told about it
    // through this parameter.
    ASSERT_EQ(core::set_parameter("Cli_Fotos_Dir", folder.string()), "");
    // A 4 by 4 image with three bytes per pixel needs 4 × 4 × 3 = 48 bytes.
    kits::RgbImage image{4, 4, std::vector<std::uint8_t>(48, 0x40)};
    std::string error;
    // The file is named after the client's id, which is how the form recognises the photo as
    // belonging to client 7.
    std::ofstream(folder / "7.jpg", std::ios::binary) << kits::encode_jpeg(image, 80, error);
    // A path that is not the client's photo (the file number gives no name) stays in the record.
    const struct {
        std::string photo, rule;
        bool opened;
    } cases[] = {{(folder / "7.jpg").string(), "0", true}, {"/etc/passwd", "2", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(core::set_parameter("Cli_Foto_Formato", c.rule), "");
        // The path is stored before fetch, so the form opens with the photo of this case and not
        // the previous one.
        execute("UPDATE Clientes SET FOTO = ? WHERE ID_CLIENTE = 7", {c.photo});
        fetch(7);
        const auto r = run(2, "press ?AMPLIARFOTO\npress ?Cancel\n", Clientes_Ficha);
        ASSERT_EQ(r.failure, "") << c.photo;
        std::vector<std::string> opened;
        for (const auto& e : of_kind(r.events, "open_address")) opened.push_back(e["address"].get<std::string>());
        // Comparing the whole list also catches a file opened twice. front() is evaluated only
        // when the check fails, so it is not called on an empty list.
        if (c.opened) EXPECT_EQ(opened, std::vector<std::string>{"file://" + c.photo});
        else EXPECT_TRUE(opened.empty()) << opened.front();
    }
}

}  // namespace
