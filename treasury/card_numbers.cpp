// Tarjeta:Validar and Tarjeta_Nro:Editar: the numbers of payment means, checked against their
// means and edited in readable form. The readable number leaves the process only as a bound
// parameter of the conversion or the check, and then the statement log hides it.
#include "treasury/card_numbers.h"

#include <string>

#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace treasury {

// Runs a payment number through a chain of tests, in which the first failure sets the message and
// the result 1 and skips the rest, and lets a user edit such a number in a window. Validation gets
// the readable form from Security_; the window asks the server for it, then asks again to turn the
// typed text back for the caller. ask_server serves both, for the check digit and for the
// conversion. Trace lines that show a number pass it through masked_number, where "12345678"
// becomes "****5678".
std::string masked_number(std::string_view number) {
    const std::size_t chars = rt::char_count(number);
    std::string_view tail = number;
    for (std::size_t skip = chars > 4 ? chars - 4 : 0; skip > 0; --skip) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they go with its first byte
        // and the tail starts on a whole character.
        std::size_t step = 1;
        while (step < tail.size() && (static_cast<unsigned char>(tail[step]) & 0xC0) == 0x80) ++step;
        tail.remove_prefix(step);
    }
    return "****" + std::string(tail);
}

}  // namespace treasury

namespace {

constexpr std::size_t kNumberChars = 25;
constexpr char kNotChecked[] = "No se pudo verificar el N° de Tarjeta / CBU.";

std::string clipped(std::string_view text, std::size_t chars = kNumberChars) {
    return std::string(rt::clip(rt::first_chars(rt::clip(text), chars)));
}

// The server's answer to one function of the number; nullopt when the statement failed (its
// reason in the trace, which never holds the number).
std::optional<std::string> ask_server(std::string_view function, std::string_view number) {
    // Must be alive when the statement runs, as it is what hides the bound number from the
    // statement log.
    const db::HiddenParams hidden;
    if (XRESP("SELECT dbo." + std::string(function) + "(?)", {std::string(number)}) != 0) {
        Dbg_Traza(std::string(function) + " falló: " + rt::error_text());
        return std::nullopt;
    }
    return std::string(rt::clip(std::string_view(XR.COL1)));
}

}  // namespace

std::uint8_t Tarjeta_Validar(std::string_view code_in, std::string_view number, std::string& message) {
    core::SourceProcedure frame({&VALORES_TARJETAS_CRED, &XRESPUESTA});
    const std::string code(rt::clip(code_in));
    Dbg_Traza("Entro a Tarjeta:Validar:  Id= " + code + " Nro: " + treasury::masked_number(rt::clip(number)));
    std::string readable = Security_.EncryptPassword(clipped(number), static_cast<int>(rt::char_count(clipped(number))));
    // An empty result is a failed conversion unless the number was empty to begin with.
    const bool converted = !readable.empty() || clipped(number).empty();
    readable = clipped(readable);
    message = "OK";
    // With no means there is nothing to check against: the answer is 0 and "OK", whatever the
    // conversion gave.
    if (code.empty()) return 0;
    if (!converted) {
        Dbg_Traza("Tarjeta:Validar: " + Security_.conversion_failure());
        message = kNotChecked;
        return 1;
    }
    frame.OpenFiles();
    std::uint8_t result = 0;
    TAR.clear();
    TAR.ID_TARJETA = code;
    if (Access_VALORES_TARJETAS_CRED.TryFetch(TAR_PORID) != 0) {
        message = "Error a leer el archivo de tarjetas. Código de Tarjeta: \"" + code + "\"";
        result = 1;
    }
    const std::size_t length = rt::char_count(readable);
    if (result == 0) {
        // 0 turns the length check off; with 16 wanted, a readable number of 15 characters gives
        // "Error en la cantidad de dígitos. (15)".
        const int wanted = static_cast<std::uint8_t>(TAR.FLAG_VALIDA_LONG);
        Dbg_Traza("Valiando Longitud: TAR:Flag_Valida_Long = " + std::to_string(wanted) +
                  " LEN(CLIP(Nro)): " + std::to_string(length));
        if (wanted != 0 && static_cast<std::size_t>(wanted) != length) {
            message = "Error en la cantidad de dígitos. (" + std::to_string(length) + ")";
            result = 1;
        }
    }
    const std::string leading(rt::clip(std::string_view(TAR.VALIDA_PIMERDIG)));
    if (result == 0 && !leading.empty()) {
        // One matching position is enough; the trace names positions, never the number's characters.
        bool matched = false;
        // Compares byte by byte at the same position: "41" against "5100" differs at 1 but agrees
        // at 2, so it passes. Positions beyond the number's end count as different.
        for (std::size_t i = 0; i < leading.size(); ++i) {
            const bool same = i < readable.size() && readable[i] == leading[i];
            Dbg_Traza("Validando Comienzo Nro[" + std::to_string(i + 1) + "]  TAR:Valida_PimerDig[" +
                      std::to_string(i + 1) + "]: " + (same ? "coincide" : "no coincide"));
            matched = matched || same;
        }
        if (!matched) {
            message = "El nro. no corresponde a la Tarjeta/CBU selecionado.";
            result = 1;
        }
    }
    // 1 asks for the card check and 2 for the CBU check; other values skip this step.
    const int check = static_cast<std::uint8_t>(TAR.VALIDA_DV);
    if (result == 0 && (check == 1 || check == 2)) {
        const char* function = check == 1 ? "SF_Tar_Validar" : "SF_Cbu_Validar";
        Dbg_Traza("Validando Dígito Verificador: dbo." + std::string(function) + "(" + treasury::masked_number(readable) + ")");
        // No answer refuses the number as not checked, "0" refuses it as invalid, and other
        // answers let it pass.
        const std::optional<std::string> answer = ask_server(function, readable);
        if (!answer) {
            message = kNotChecked;
            result = 1;
        } else if (*answer == "0") {
            message = check == 1 ? "Nro. de tarjeta inválido." : "Nro. de CBU inválido.";
            result = 1;
        }
    }
    return result;
}

namespace resources {

using namespace rt;

// EditarWindow looks up the buttons by these labels and binds LOC:NUMERO by name, so a change here
// has to be made there too.
const rt::Lazy<WindowDecl> TARJETA_NRO_EDITAR([] { return WindowDecl{
    .label = "TARJETA_NRO$EDITAR",
    .title = "Editar N° Tarjeta / CBU / Suscripción",
    .icon = {},
    .mdi = false,
    .resizable = false,
    .width = 260,
    .height = 62,
    .controls = {
        control(ctl::Panel, "?PANEL1").at(4, 4, 252, 30),
        prompt("?LOC:NUMERO:Prompt", "Número:").at(10, 14, 36, 10),
        entry("?LOC:NUMERO").with_use("LOC:NUMERO").with_picture("@s50").at(50, 12, 200, 12),
        button("?Aceptar", "Aceptar").with_icon("Aceptar.ico").at(146, 40, 52, 16),
        button("?Cancelar", "Cancelar").with_icon("Cancelar.ico").at(202, 40, 52, 16),
    },
}; });

}  // namespace resources

namespace {

const rt::Lazy<core::FrameDesc> kEditar([] { return core::FrameDesc{
    .procedure = "Tarjeta_Nro:Editar",
    .window = &resources::TARJETA_NRO_EDITAR,
    .first_field = "?LOC:NUMERO",
    .tables = {&XRESPUESTA},
}; });

// The local the entry shows: a typed number keeps its first 25 characters.
class NumberUse final : public rt::Use {
public:
    explicit NumberUse(std::string& text) : text_(text) {}
    rt::Value get() const override { return rt::Value(text_); }
    void set(const rt::Value& v) override { text_ = std::string(rt::first_chars(v.text(), kNumberChars)); }

private:
    std::string& text_;
};

// Keeps the readable number in shown_ while the window is open; the caller's string, held by
// reference, is written on a successful Aceptar and cleared in Kill otherwise.
class EditarWindow final : public core::ProcedureFrame {
public:
    EditarWindow(std::string_view stored, std::string& result) : ProcedureFrame(kEditar), stored_(stored), result_(result) {
        procedure_window().bind("LOC:NUMERO", &number_use_);
    }

    int Init() override {
        const int rc = ProcedureFrame::Init();
        if (rc != classlib::kLevelBenign) return rc;
        // The limit is the text's own byte count, so a stored form longer than 25 characters is
        // converted whole; if the server fails, the entry starts empty.
        if (const std::string stored = clipped(stored_, stored_.size()); !stored.empty())
            if (const std::optional<std::string> readable = ask_server("CF_Cotiza", stored)) shown_ = clipped(*readable);
        // Cancelled is the starting answer, so closing the window without a successful Aceptar
        // counts as a cancel.
        Response = RequestCancelled;
        GlobalResponse = RequestCancelled;
        procedure_window().display();
        return rc;
    }

    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        if (field() == 0) return rc;
        if (field() == procedure_window().find("?Aceptar")->number) {
            Update();
            // The same server function converts in both directions: Init gives it the stored form,
            // and here it gets the typed one.
            const std::optional<std::string> stored = ask_server("CF_Cotiza", std::string(rt::clip(shown_)));
            if (!stored) {
                // Never a blank or partial number in the caller's record as if it were the user's.
                rt::message("No se pudo convertir el N° de Tarjeta / CBU: el número no se cambió.", "Error",
                            rt::Icon::Exclamation);
                // No response is set and result_ is not written, so a failed conversion cannot
                // pass for a completed edit.
                return classlib::kLevelBenign;
            }
            result_ = clipped(*stored);
            SetResponse(RequestCompleted);
            GlobalResponse = RequestCompleted;
        } else if (field() == procedure_window().find("?Cancelar")->number) {
            Update();
            SetResponse(RequestCancelled);
            GlobalResponse = RequestCancelled;
        }
        return rc;
    }

    int Kill() override {
        // An edit that was not completed hands back an empty string, whatever result_ held before.
        if (Response != RequestCompleted) result_.clear();
        return ProcedureFrame::Kill();
    }

private:
    std::string stored_;
    std::string& result_;
    std::string shown_;
    NumberUse number_use_{shown_};
};

}  // namespace

std::string Tarjeta_Nro_Editar(std::string_view stored) {
    // Declared here so that it outlives the window, which writes to it by reference.
    std::string result;
    core::run_window_procedure<EditarWindow>(stored, result);
    return result;
}
