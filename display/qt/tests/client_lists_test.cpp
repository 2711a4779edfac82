// The client's lists, printed forms and photo on the desktop over the demo database, each window
// photographed as a person sees it.
#include <QLabel>
#include <QPixmap>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "clients/forms/printed_forms.h"
#include "clients/photos/photo_window.h"
#include "clients/query_lists/query_lists.h"
#include "core/services/parameters.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/image_control.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

// Each test hands shoot a procedure, which runs on its own thread while the test's thread finds
// the window by title, photographs it and plays the closing steps. The flag in done is the only
// word back from that thread.
class ClientListsOnTheDesktop : public deskwin::DesktopTest {
protected:
    // Built before SetUp runs and destroyed after TearDown, so the rows below can be written at
    // once and outlast the windows.
    TempDb db{host::create_demo_database};

    void SetUp() override {
        DesktopTest::SetUp();
        auto& c = db.connection();
        // The histories shown are these rows, not the demo year's.
        for (const char* table : {"Cbtes_Items", "Cbtes", "Cbtes_Estados", "Cbtes_Tipos", "Productos"})
            c.execute(std::string("DELETE FROM ") + table);
        c.execute("UPDATE Clientes SET ID_CLI_RELAC = 1 WHERE ID_CLIENTE IN (1, 2)");
        // Clients 3 and 4 refer to client 1, the one shoot loads, which gives the
        // referenced-clients window something to list.
        c.execute("UPDATE Clientes SET ID_CLIENTE_REF = 1, ID_CLI_RELAC = 3 WHERE ID_CLIENTE IN (3, 4)");
        c.execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO, TIPO_PERSONA, ID_TIPO_CLI, ACTIVO) "
                  "VALUES (100, 'Velero Don Juan', 'REY-220', 'E', 4, 1)");
        // Boat 100 gets two holders, clients 1 and 2, whose shares of 70 and 30 make up 100.
        c.execute("INSERT INTO Clientes_Titulares (ID_CLIENTE, ITEM, ID_CLIENTE_TIT, TIPO, ACTIVO, PORC, FECHA_ALTA) VALUES "
                  "(100, 0, 1, 'P', 1, 70, '2024-03-01 00:00:00'), (100, 1, 2, 'A', 1, 30, '2024-03-01 00:00:00')");
        c.execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), (2, 'Cancelado')");
        c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, COMPROMETE_FACTURA) VALUES ('FA', 1)");
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION_DETALLADA, ID_FAMILIA, FLAG_MES) VALUES "
                  "('CS', 'Cuota Social', '10', 1), ('RM', 'Remera del club', '30', 0)");
        // One invoice in each state, both for client 2: number 1201 is Cancelado and 1388
        // Pendiente.
        c.execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_CLIENTE, FECHA, ID_ESTADO_CBTE) "
                  "VALUES (1, 'FA', 1201, 2, '2026-03-01 00:00:00', 2), (2, 'FA', 1388, 2, '2026-04-01 00:00:00', 1)");
        // The amounts agree with each other: 9917.36 net plus 2082.64 at 21 % is 12000, and two
        // shirts at 8000 give 16000, which is 13223.14 plus 2776.86. Keep that when changing a
        // price. Only the fee rows carry a FECHA_QA; the shirt's is NULL.
        c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_CLIENTE, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, "
                  "PRECIO, PRECIO_GRAV, IMP_GRAVADO, IMP_FINAL, PORC_IVA, IMP_IVA, FECHA_QA) VALUES "
                  "(1, 1, 2, 'CS', 'Cuota Social', 1, 12000, 9917.36, 9917.36, 12000, 21, 2082.64, '2026-03-01'), "
                  "(2, 1, 2, 'CS', 'Cuota Social', 1, 12000, 9917.36, 9917.36, 12000, 21, 2082.64, '2026-04-01'), "
                  "(2, 2, 2, 'RM', 'Remera del club', 2, 8000, 6611.57, 13223.14, 16000, 21, 2776.86, NULL)");
        c.execute("INSERT INTO TAB_FORMULARIOS_TIPOS (ID_FORM, DESCRIPCION, FLAG_CLIENTES) VALUES "
                  "('ALTA', 'Solicitud de ingreso', 1), ('APTO', 'Apto médico', 1)");
        c.execute("INSERT INTO Clientes_Form (ID_CLIENTE, ORDEN, ID_FORM, FECHA, NOTA) VALUES "
                  "(1, 1, 'ALTA', '2022-05-15 10:30:00', 'Firmada en secretaría')");
        // 10 is the family of product CS; the shirt, in family 30, stays outside it. SalesHistory
        // empties this parameter again.
        ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", "10"), "");
    }

    // Runs the procedure on a thread of its own with client 1 in that thread's buffer (client 1 is
    // the final consumer, whose histories stay empty: they are shown for client 2), photographs
    // its window and plays the closing steps.
    void shoot(const std::function<void()>& procedure, const std::string& title, const std::string& name,
               const std::string& closing, const std::function<void(desktop::WindowView&)>& check = nullptr) {
        // A member and not a local, so that a test whose closing steps leave the procedure running
        // can wait for it after shoot returns.
        done = std::make_shared<std::atomic<bool>>(false);
        // The init-capture copies the shared pointer; naming the member plainly would capture the
        // fixture itself. procedure is copied as well, since shoot can return before the thread
        // ends.
        rt::start([procedure, done = done] {
            CLI.clear();
            CLI.ID_CLIENTE = 1;
            // The table is open for the whole procedure, so a procedure may fetch another client
            // without opening it. done comes after Close, so waiting for it covers the closing
            // too.
            Access_Clientes.Open();
            Access_Clientes.Fetch(CLI_PORID);
            procedure();
            Access_Clientes.Close();
            *done = true;
        });
        desktop::WindowView* v = view(title);
        // A failed ASSERT here leaves shoot but not the test that called it.
        ASSERT_NE(v, nullptr) << title;
        ASSERT_TRUE(rest());
        // Runs on the test's thread with the window at rest and still open, before the closing
        // steps take it away.
        if (check) check(*v);
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), name).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(closing, why)) << why;
        if (closes) {
            ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
        }
    }

    std::shared_ptr<std::atomic<bool>> done;
    bool closes = true;   // the closing steps end the procedure
};

TEST_F(ClientListsOnTheDesktop, FeeHistory) {
    shoot([] { HistorialCuotas_FichaCliente(2, ""); }, "Historial de Cuotas", "client-fee-history", "press ?Salir");
}

TEST_F(ClientListsOnTheDesktop, SalesHistory) {
    // Must come before shoot, while no window is open yet: SetUp has set the parameter to 10.
    ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", ""), "");
    shoot([] { HistorialVenta_FichaCliente(2, ""); }, "Historial de Ventas", "client-sales-history", "press ?Salir");
}

TEST_F(ClientListsOnTheDesktop, ReferencedClientsAndGroup) {
    shoot([] { Clientes_GruposReferencia_Ver(0); }, "Consulta de Clientes Referenciados", "client-referenced",
          "press ?Salir");
}

TEST_F(ClientListsOnTheDesktop, HoldersOfABoatAndTheHolderForm) {
    // Pressing ?AgregarTitular opens a second window on top of the list, so the procedure is still
    // running when shoot returns; waiting for done there would time out.
    closes = false;
    shoot(
        [] {
            // Replaces client 1, which shoot has just loaded, with the boat from SetUp.
            CLI.clear();
            CLI.ID_CLIENTE = 100;
            Access_Clientes.Fetch(CLI_PORID);
            Embarcaciones_Titualres(1);
        },
        "Consulta de Titulares de Embarcaciones", "client-holders", "press ?AgregarTitular",
        nullptr);
    desktop::WindowView* form = view("Agregar Propietarios");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(rest());
    EXPECT_FALSE(deskwin::save_screenshot(form->top(), "client-holder-form").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    // Cancelling the form must lead back to the list, and only from there can ?Salir end the
    // procedure.
    ASSERT_NE(view("Consulta de Titulares de Embarcaciones"), nullptr);
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Salir", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
}

TEST_F(ClientListsOnTheDesktop, PrintedForms) {
    // Needs no lambda, as it is called without arguments. Client 1, loaded by shoot, is the one
    // with a row in Clientes_Form.
    shoot(Cliente_Formularios, "Formularios", "client-printed-forms", "press ?CLOSE");
}

TEST_F(ClientListsOnTheDesktop, ThePhotoWindowShowsTheClientsPictureFitted) {
    const std::filesystem::path folder = std::filesystem::path(db.path()).parent_path() / "fotos";
    std::filesystem::create_directories(folder);
    // 400 by 300 is 4:3, the proportion checked at the end; three bytes a pixel make 360000.
    kits::RgbImage picture{400, 300, {}};
    picture.pixels.resize(400 * 300 * 3);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Rows follow one another without padding: x 10, y 2 is pixel 810 and starts at byte
            // 2430.
            auto* p = &picture.pixels[(static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 3];
            // A filled disc of radius 90 about the centre, despite the name. The shades around it
            // stay within a byte: the first runs from 40 to 139, the third from 120 to 219.
            const bool ring = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 90 * 90;
            p[0] = ring ? 230 : static_cast<unsigned char>(40 + y / 3);
            p[1] = ring ? 190 : 90;
            p[2] = ring ? 150 : static_cast<unsigned char>(120 + x / 4);
        }
    std::string error;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the window opens it.
    std::ofstream(folder / "1.jpg", std::ios::binary) << kits::encode_jpeg(picture, 90, error);
    ASSERT_EQ(core::set_parameter("Cli_Fotos_Dir", folder.string()), "");
    db.connection().execute("UPDATE Clientes SET FOTO = ? WHERE ID_CLIENTE = 1", {(folder / "1.jpg").string()});
    shoot([] { Cliente_Foto(1); }, "Foto de González, María Laura", "client-photo", "press ?CANCELBUTTON",
          [](desktop::WindowView& v) {
              // The number follows the order of the window's controls, so a control added before
              // the picture shifts it; the cast then gives null or another label.
              auto* label = qobject_cast<QLabel*>(v.widget(16));   // ?IMAGECTRL, after the group and buttons
              ASSERT_NE(label, nullptr);
              const QPixmap shown = label->pixmap();
              ASSERT_FALSE(shown.isNull());
              // Fitted: the whole picture in its place, its proportions kept.
              EXPECT_LE(shown.width(), label->width());
              EXPECT_LE(shown.height(), label->height());
              // Whole pixels round the ratio a little: 200 by 148 gives 1.351 and passes, 200 by
              // 147 gives 1.361 and fails.
              EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 400.0 / 300.0, 0.02);
          });
}

}  // namespace
