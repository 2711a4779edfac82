/*
 * Lays out and drives the windows that run one operation on one voucher. operation_window turns a
 * short description into the full list of controls, while VoucherOperationWindow takes the
 * transaction from its argument or its entry, reads the voucher and its type into the shared CBT
 * and CBTT buffers, and hands other accepted buttons to the derived window's TakeOperation. The
 * derived window reports back through Refuse, TellFailure or Succeed, which write the message line
 * from id_trans_. Keys have to be bound before Init, which is where they are made alert.
 */
#include "vouchers/operations/family.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/startup/startup.h"
#include "outside/classlib/translator_class.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace vouchers {

namespace {

using namespace rt;

}  // namespace

// Reads a transaction number strictly and answers 0 for whatever is not one: " 1234 " gives 1234,
// while "", "+", "12a" and "2147483648" (one past INT32_MAX) give 0. The ten-character limit
// counts the sign and keeps std::stoll from overflowing.
std::int32_t transaction_of(std::string_view text) {
    // For text that is all blanks find_first_not_of answers npos; std::min turns that into the
    // size, so substr gives an empty view instead of throwing.
    const std::string_view t = rt::clip(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    if (t.empty() || t.size() > 10) return 0;
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size()) return 0;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j]))) return 0;
    const long long n = std::stoll(std::string(t));
    return n > INT32_MAX || n < INT32_MIN ? 0 : static_cast<std::int32_t>(n);
}

namespace {

// The label is the used variable's name with "?" before it, so "CBT:SALDO" becomes the control
// "?CBT:SALDO".
ControlDecl field(std::string_view use, std::string_view picture, int x, int y, int w) {
    return entry(std::string("?") + std::string(use)).with_use(use).with_picture(picture).as_read_only().at(x, y, w, 10);
}

// The control and what it holds, moved down by `dy`.
ControlDecl shifted(ControlDecl c, int dy) {
    c.y += dy;
    // Children hold positions in the same coordinates as their parent, so moving only the parent
    // would leave them behind.
    for (ControlDecl& child : c.children) child = shifted(std::move(child), dy);
    return c;
}

}  // namespace

// Six rows, 14 apart: with top 8 they stand at 8, 22, 36, 50, 64 and 78, and the last ends at 88.
// `number` names the variable shown in the first row, so a window can show one of its own there
// instead of the buffer's field.
std::vector<ControlDecl> voucher_header(int top, std::string_view number) {
    const int y = top;
    return {
        prompt("?" + std::string(number) + ":Prompt", "Nro.:").at(10, y, 50, 10),
        field(number, "@n14", 64, y, 60).with_tip("Numero de Comprobante"),
        prompt("?CBT:CBTE_GRUPO:Prompt", "Hasta / Grupo:").at(190, y, 56, 10),
        field("CBT:CBTE_GRUPO", "@n_14", 250, y, 60).with_tip("Grupo Comprobante"),
        prompt("?CBT:IMP_TOTAL:Prompt", "Total:").at(10, y + 14, 50, 10),
        field("CBT:IMP_TOTAL", "@n-16.2", 64, y + 14, 60),
        prompt("?CBT:FECHA_D:Prompt", "Fecha:").at(190, y + 14, 56, 10),
        field("CBT:FECHA_D", "@d6", 250, y + 14, 60).with_tip("Fecha del Comprobante"),
        prompt("?CBT:FECHA_VENC_D:Prompt", "Fecha Venc.:").at(10, y + 28, 50, 10),
        field("CBT:FECHA_VENC_D", "@d6", 64, y + 28, 60),
        prompt("?CBT:SALDO:Prompt", "Saldo:").at(190, y + 28, 56, 10),
        field("CBT:SALDO", "@n-16.2", 250, y + 28, 60),
        prompt("?CBT:PERIODO_IVA_D:Prompt", "PerÍodo Iva:").at(10, y + 42, 50, 10),
        field("CBT:PERIODO_IVA_D", "@d6", 64, y + 42, 60),
        prompt("?CBT:PERIODO_D:Prompt", "Período Cont.:").at(190, y + 42, 56, 10),
        field("CBT:PERIODO_D", "@d6", 250, y + 42, 60),
        prompt("?CBT:ID_ASIENTO:Prompt", "Código Asiento:").at(10, y + 56, 50, 10),
        field("CBT:ID_ASIENTO", "@n-14", 64, y + 56, 60).with_tip("Código Asiento:"),
        prompt("?CBT:DESTINATARIO:Prompt", "Descripción:").at(10, y + 70, 50, 10),
        field("CBT:DESTINATARIO", "@s100", 64, y + 70, 300),
    };
}

// Stacks the window from top to bottom, each part placed from the one before. With before_height 0
// and header_height 100, the first group starts at 4 and ends at 36, the header starts at 40, the
// buttons at 146 and the message line at 166, and the window is 180 high.
WindowDecl operation_window(const OperationWindowDecl& d) {
    const int g1 = 4 + d.before_height;
    const int header_top = g1 + 36;
    const int buttons_y = header_top + d.header_height + 6;
    std::vector<ControlDecl> controls;
    for (ControlDecl c : d.before) controls.push_back(shifted(std::move(c), 4));
    std::vector<ControlDecl> group1{
        prompt("?LOC:ID_TRANS:Prompt", "Transacción:").at(10, g1 + 12, 50, 10),
        entry("?LOC:ID_TRANS").with_use("LOC:ID_TRANS").with_picture("@n-14").at(64, g1 + 12, 60, 10),
    };
    // The transaction entry ends at 64 + 60 = 124, so extra controls start at 130 and run to the
    // right, 4 apart. The description takes what is left: after one control 14 wide it starts at
    // 148, and in a window 400 wide it gets 242.
    int descrip_x = 130;
    for (ControlDecl c : d.in_group1) {
        group1.push_back(std::move(c.at(descrip_x, g1 + 11, c.width, c.height)));
        descrip_x += c.width + 4;
    }
    group1.push_back(
        string_ctl("?LOC:DESCRIP", "").with_use("LOC:DESCRIP").with_picture("@s50").at(descrip_x, g1 + 12, d.width - descrip_x - 10, 10));
    controls.push_back(group("?G1", "Comprobante:").at(4, g1, d.width - 8, 32).with(std::move(group1)));
    std::vector<ControlDecl> header;
    for (ControlDecl c : d.header) header.push_back(shifted(std::move(c), header_top));
    controls.push_back(group("?GROUP2", "").at(4, header_top, d.width - 8, d.header_height).with(std::move(header)));
    // Buttons are aligned to the right in slots of 58, a 54-wide button and a gap of 4, with one
    // slot more for the close button. In a window 400 wide with one button, that button stands at
    // 280 and the close button at 338.
    int x = d.width - 58 * (static_cast<int>(d.buttons.size()) + 1) - 4;
    for (ControlDecl b : d.buttons) {
        // A button that brings its own width keeps its own position too, but still uses up a slot.
        if (b.width == 0) b.at(x, buttons_y, 54, 16);
        x += 58;
        controls.push_back(std::move(b));
    }
    controls.push_back(button("?CLOSE", d.close_text).with_icon(d.close_icon).with_tip("Salir").at(x, buttons_y, 54, 16));
    controls.push_back(string_ctl("?LOC:MSG", "").with_use("LOC:MSG").with_picture("@s" + std::to_string(d.msg_chars))
                           .at(6, buttons_y + 20, d.width - 12, 10));
    return WindowDecl{.label = d.label, .title = d.title, .icon = {}, .mdi = true, .resizable = false,
                      .width = d.width, .height = buttons_y + 34, .controls = std::move(controls)};
}

// Any argument that is not blank counts as handed over, even one that transaction_of reads as 0,
// so has_argument_ and a nonzero id_trans_ are different conditions.
VoucherOperationWindow::VoucherOperationWindow(const core::FrameDesc& frame, std::string_view argument)
    : ProcedureFrame(frame), has_argument_(!rt::clip(argument).empty()) {
    if (has_argument_) id_trans_ = transaction_of(argument);
    rt::Window& w = procedure_window();
    w.bind("LOC:ID_TRANS", &id_use_);
    w.bind("LOC:DESCRIP", &descrip_use_);
    w.bind("LOC:NRO", &nro_use_);
    w.bind("LOC:MSG", &msg_use_);
}

// Answers -1 for a label the window lacks, not 0, which TakeAccepted takes to mean no field.
int VoucherOperationWindow::control_number(std::string_view label) {
    const rt::Control* c = procedure_window().find(label);
    return c ? c->number : -1;
}

int VoucherOperationWindow::Init() {
    const int rc = ProcedureFrame::Init();
    if (rc != classlib::kLevelBenign) return rc;
    rt::Window& window = procedure_window();
    for (const KeyBinding& k : keys_) {
        // A key bound without an entry is alert in the whole window; one bound to an entry, only
        // while that control has it.
        if (k.entry.empty()) window.alert(k.keycode);
        else if (rt::Control* c = window.control(control_number(k.entry))) c->alerts.insert(k.keycode);
    }
    if (has_argument_) {
        ReadVoucher();
        // The transaction handed over is the one worked on: the whole group goes grey.
        rt::Window& w = procedure_window();
        if (rt::Control* g = w.find("?G1")) g->disabled = true;
        for (const char* label : {"?LOC:ID_TRANS", "?LOC:DESCRIP"})
            if (rt::Control* c = w.find(label)) c->disabled = true;
        w.display();
    }
    return rc;
}

// Only records the binding. Init makes the key alert, so a call after Init has no effect on the
// window.
void VoucherOperationWindow::BindKey(int keycode, std::string_view button, std::string_view entry) {
    keys_.push_back({keycode, std::string(button), std::string(entry)});
}

int VoucherOperationWindow::TakeWindowEvent() {
    const rt::Event& e = event();
    if (e.event == rt::event::AlertKey)
        for (const KeyBinding& k : keys_) {
            // The first binding that matches wins, and the key is then used up even when its
            // button is disabled or hidden.
            if (k.keycode != e.keycode || (!k.entry.empty() && e.control != control_number(k.entry))) continue;
            const int target = control_number(k.button);
            const rt::Control* c = procedure_window().control(target);
            // Posting Accepted sends the key down the same path as a click, and the test keeps it
            // from pressing a button the user could not.
            if (c && !c->disabled && !c->hidden) procedure_window().post(rt::event::Accepted, target);
            return classlib::kLevelNotify;
        }
    return ProcedureFrame::TakeWindowEvent();
}

int VoucherOperationWindow::TakeAccepted() {
    const int rc = ProcedureFrame::TakeAccepted();
    if (field() == 0) return rc;
    if (field() == control_number("?LOC:ID_TRANS")) {
        // Update() brings what was typed into id_trans_, so it has to come before the voucher is
        // read by it.
        Update();
        ReadVoucher();
        return rc;
    }
    if (field() != control_number("?CLOSE")) {
        Update();
        TakeOperation(field());
    }
    return rc;
}

// Answers whether the voucher itself was found. A missing type only shows a message: the
// description, the number and AfterVoucherRead still follow, and the answer stays true.
bool VoucherOperationWindow::ReadVoucher() {
    Access_Cbtes.Open();
    Access_Cbtes_Tipos.Open();
    CBT.clear();
    CBT.ID_TRANS = id_trans_;
    const bool found = Access_Cbtes.TryFetch(CBT_PORCOD) == 0;
    if (!found) {
        rt::message(Translator.Translate("Error al leer el cbte."));
    } else {
        CBTT.clear();
        CBTT.ID_TIPO_CBTE = std::string(rt::first_chars(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)), 4));
        if (Access_Cbtes_Tipos.TryFetch(CBTT_PORID) != 0) rt::message(Translator.Translate("Error al leer el cbte. Tipo."));
        descrip_ = std::string(rt::first_chars(CBTES_DESCRIP(), 50));
        nro_ = static_cast<std::int32_t>(CBT.COMPROBANTE_NRO);
        // The derived window's hook runs with both buffers loaded and before display(), so what it
        // sets is shown at once.
        AfterVoucherRead();
    }
    Access_Cbtes_Tipos.Close();
    Access_Cbtes.Close();
    procedure_window().display();
    return found;
}

// No is the default button, so pressing Enter without reading does not confirm.
bool VoucherOperationWindow::Confirm(std::string_view question) {
    return rt::message(Translator.Translate(question), Translator.Translate("Confirmación de Operación"), rt::Icon::Question,
                       rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) == rt::kButtonYes;
}

// `line` is joined directly to the transaction number, so it must end with its own space. The
// window stays open.
void VoucherOperationWindow::Refuse(std::string_view text, std::string_view line) {
    rt::display().beep();
    rt::message(Translator.Translate(text), Translator.Translate("Error"), rt::Icon::Exclamation);
    msg_ = std::string(rt::first_chars(std::string(line) + std::to_string(id_trans_), msg_chars_));
    procedure_window().display();
}

// The text tells the user that nothing was modified, so call it only when the operation committed
// nothing. `why` is appended untranslated.
void VoucherOperationWindow::TellFailure(std::string_view why) {
    rt::display().beep();
    rt::message(Translator.Translate("No se pudo completar la operación: no se modificó nada.|") + std::string(why),
                Translator.Translate("Error"), rt::Icon::Stop);
    msg_ = std::string(rt::first_chars("Operación fallida. Transacción " + std::to_string(id_trans_), msg_chars_));
    procedure_window().display();
}

void VoucherOperationWindow::Succeed(std::string_view text, std::string_view line, bool completes) {
    if (completes) {
        // Both responses are set before close() below, so the window already carries the result
        // when it ends.
        Response = RequestCompleted;
        procedure_window().response = RequestCompleted;
    }
    if (!text.empty())
        rt::message(Translator.Translate(text), Translator.Translate("Resultado de la Operación"), rt::Icon::Information);
    msg_ = std::string(rt::first_chars("Transacción " + std::to_string(id_trans_) + std::string(line), msg_chars_));
    procedure_window().display();
    // A window opened for one transaction is finished now; one opened without stays for the next
    // number.
    if (has_argument_) procedure_window().close();
}

}  // namespace vouchers
