// Cliente:Foto, the photo of one client with a few identity fields; "Tomar Foto" (F2) takes a new
// one. The window never writes the client record.
#include "clients/photos/photo_window.h"

#include <string>

#include "clients/photos/photo_routines.h"
#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/images.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"

namespace resources {

using namespace rt;

// The two image controls lie on the same rectangle: ?IMAGECTRL takes the photo and ?IMAGE1 stands
// there while there is none, so moving or resizing one means doing the same to the other.
// FotoWindow looks up ?TOMARFOTO and both images by these names as text, and a rename missed there
// still compiles.
const rt::Lazy<WindowDecl> CLIENTE_FOTO([] { return WindowDecl{
    .label = "CLIENTE$FOTO",
    .title = "Foto",
    .icon = {},
    .width = 300,
    .height = 250,
    .controls = {
        group("?Group", "").at(4, 4, 292, 74).with({
            prompt("?Prompt:Codigo", "Código:").at(10, 12, 40, 10),
            entry("?CLI:ID_CLIENTE").with_use("CLI:ID_CLIENTE").with_picture("@n9").with_tip("Nro de Cliente de la Empresa")
                .as_read_only().at(54, 12, 40, 10),
            entry("?CLI:RAZON_SOCIAL").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").with_tip("Nombre del Cliente")
                .as_read_only().at(98, 12, 192, 10),
            option("?CLI:SEXO", "Sexo").with_use("CLI:SEXO").at(10, 26, 180, 20).with({
                radio("?CLI:SEXO:M", "Masculino").with_value("M").at(14, 32, 50, 10),
                radio("?CLI:SEXO:F", "Femenino").with_value("F").at(66, 32, 50, 10),
                radio("?CLI:SEXO:N", "No Especificado").with_value("N").at(118, 32, 70, 10),
            }),
            prompt("?Prompt:Nacimiento", "Fecha Nacimiento:").at(10, 50, 60, 10),
            entry("?CLI:FECHA_NAC_D").with_use("CLI:FECHA_NAC_D").with_picture("@d6b").with_tip("Fecha de Nacimiento")
                .as_read_only().at(74, 50, 50, 10),
            prompt("?Prompt:Anterior", "Código Anterior:").at(130, 50, 56, 10),
            entry("?CLI:ID_CLIENTE_EXTERNO").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").as_read_only()
                .at(190, 50, 60, 10),
            entry("?CLI:FOTO").with_use("CLI:FOTO").with_picture("@s254").as_read_only().at(10, 64, 280, 10),
        }),
        button("?CANCELBUTTON", "&Salir").with_icon("salir.ico").at(246, 230, 50, 16),
        button("?TOMARFOTO", "Tomar Foto").with_icon("foto-tomar.ico").with_tip("Presione [F2] para actualizar la foto.")
            .at(4, 230, 60, 16),
        control(ctl::Image, "?IMAGECTRL").at(4, 82, 292, 144),
        control(ctl::Image, "?IMAGE1", "sin-foto.jpg").at(4, 82, 292, 144),
    },
}; });

}  // namespace resources

namespace {

// The picture that stands where the photo goes while there is none: a plain grey card.
[[maybe_unused]] const bool placeholder = [] {
    // The name must equal the one ?IMAGE1 carries in the window declaration, which is how the
    // control and this picture are linked.
    rt::register_image("sin-foto.jpg", [] {
        kits::RgbImage card;
        card.width = 160;
        card.height = 120;
        // Three bytes for each pixel, 160 × 120 × 3 = 57,600 in all; one value throughout makes
        // red, green and blue equal, hence grey.
        card.pixels.assign(160 * 120 * 3, 0xD8);
        std::string error;
        return kits::encode_jpeg(card, 85, error);
    });
    // The value itself means nothing: initialising the constant is what runs the registration.
    return true;
}();

const rt::Lazy<core::FrameDesc> kFoto([] { return core::FrameDesc{
    .procedure = "Cliente:Foto",
    .window = &resources::CLIENTE_FOTO,
    .close_button = "?CANCELBUTTON",
    .tables = {&Clientes, &CLIENTES_FOTOS},
}; });

// PrepareRecord binds the picture and reads the client, BeforeRegistration then loads the photo,
// and afterwards the button and F2 both end in take_photo.
class FotoWindow final : public core::ProcedureFrame {
public:
    explicit FotoWindow(std::int32_t client) : ProcedureFrame(kFoto), client_(client) {}

    void SetAlerts() override {
        ProcedureFrame::SetAlerts();
        // Without this alert F2 would not arrive as the AlertKey event that TakeWindowEvent waits
        // for.
        procedure_window().alert(rt::F2Key);
    }
    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        // The base class has handled the event first, and its result is returned whatever the
        // capture does. The test for 0 leaves out events that belong to no control.
        if (field() != 0 && field() == procedure_window().find("?TOMARFOTO")->number) take_photo();
        return rc;
    }
    int TakeWindowEvent() override {
        if (event().event == rt::event::AlertKey && keycode() == rt::F2Key) {
            take_photo();
            return classlib::kLevelBenign;
        }
        return ProcedureFrame::TakeWindowEvent();
    }

protected:
    int PrepareRecord() override {
        if (!photos_.attach()) return classlib::kLevelFatal;
        CLI.clear();
        CLI.ID_CLIENTE = client_;
        // The id is the key value, so it is set after clear() and before the fetch; a client that
        // cannot be read ends the preparation with kLevelNotify.
        if (Access_Clientes.Fetch(CLI_PORID) != 0) return classlib::kLevelNotify;
        return classlib::kLevelBenign;
    }
    void BeforeRegistration() override {
        // The record is filled by now, and clip() drops the name's trailing blanks before it goes
        // into the title.
        procedure_window().title = Translator.Translate("Foto de") + " " + std::string(rt::clip(std::string_view(CLI.RAZON_SOCIAL)));
        photos_.LeerFoto();
        procedure_window().refresh();
    }

private:
    void take_photo() {
        Update();
        photos_.TomarFoto();
    }

    std::int32_t client_;
    // The base class is constructed before the members, so procedure_window() can be called here;
    // photos_ keeps a reference to that window.
    clients::photos::PhotoRoutines photos_{clients::photos::Place::PhotoWindow, procedure_window(), "?IMAGECTRL", "?IMAGE1"};
};

}  // namespace

void Cliente_Foto(std::int32_t client) { core::run_window_procedure<FotoWindow>(client); }
