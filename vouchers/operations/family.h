#pragma once
// VoucherOperationWindow: the family of windows that run one operation on one voucher. The user
// types (or the caller passes) a transaction id, the window reads that voucher and shows its
// header, and the operation's button runs after a confirmation and the member's checks. With an
// argument the transaction cannot be changed and the window closes itself after the operation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/frame.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"

namespace vouchers {

// A transaction id handed over as text; a text that is not a number is transaction 0.
std::int32_t transaction_of(std::string_view text);

// The family's window: the group "Comprobante:" with "Transacción:" and the description, the
// member's header and own controls in "?GROUP2", then its buttons, "?CLOSE" and the result line.
struct OperationWindowDecl {
    std::string label = {};
    std::string title = {};
    int width = 380;
    int height = 200;
    std::vector<rt::ControlDecl> before = {};   // above "Comprobante:", y from 0
    int before_height = 0;
    std::vector<rt::ControlDecl> in_group1 = {};   // after the description, inside "Comprobante:"
    std::vector<rt::ControlDecl> header = {};   // inside ?GROUP2, y from its top
    int header_height = 110;
    std::vector<rt::ControlDecl> buttons = {};  // before ?CLOSE, in the row under the header
    std::string close_text = "&Salir";
    std::string close_icon = "salir.ico";
    int msg_chars = 100;
};
rt::WindowDecl operation_window(const OperationWindowDecl& d);
// The header of the deletion, also shown by the state change: number, group, total, the dates,
// the balance, the periods, the ledger entry and the description, from y `top` of the header.
std::vector<rt::ControlDecl> voucher_header(int top, std::string_view number = "CBT:COMPROBANTE_NRO");

class VoucherOperationWindow : public core::ProcedureFrame {
public:
    // `argument`: the transaction id as text, empty when none was given.
    VoucherOperationWindow(const core::FrameDesc& frame, std::string_view argument);

    int Init() override;
    int TakeAccepted() override;
    int TakeWindowEvent() override;

protected:
    // A control of the member was accepted (after the family's update of the screen values).
    virtual void TakeOperation(int /*control*/) {}
    // Steps of the reading once the voucher, its type, the description and LOC:NRO are in (the
    // state change reads the current state there).
    virtual void AfterVoucherRead() {}

    // Reading a voucher: the voucher of LOC:ID_TRANS and its type, the description, LOC:NRO.
    // False when the voucher could not be read (its message shown).
    bool ReadVoucher();
    // The confirmation question; true on "&Si".
    static bool Confirm(std::string_view question);
    // A refusal: the beep, the box with caption "Error" and the result line with the transaction.
    void Refuse(std::string_view text, std::string_view line);
    // A failure of the operation's writes: the box with why, the result line, nothing kept.
    void TellFailure(std::string_view why);
    // The success protocol: the box with `text` (none when empty), the result line "Transacción N"
    // + `line`, and the window's response 1 (when `completes`); with an argument the window closes.
    void Succeed(std::string_view text, std::string_view line, bool completes = true);
    // The key presses the button wherever the focus is in the window (F10 for the change); with
    // `entry`, only while the focus is on that entry (F3 for its calendar).
    void BindKey(int keycode, std::string_view button, std::string_view entry = {});
    bool has_argument() const { return has_argument_; }
    int control_number(std::string_view label);

    std::int32_t id_trans_ = 0;
    std::string descrip_;
    std::int32_t nro_ = 0;
    std::string msg_;
    std::size_t msg_chars_ = 100;   // the result line's size

private:
    struct KeyBinding {
        int keycode;
        std::string button, entry;
    };
    bool has_argument_ = false;
    std::vector<KeyBinding> keys_;
    rt::VarUse<std::int32_t> id_use_{id_trans_};
    rt::VarUse<std::string> descrip_use_{descrip_};
    rt::VarUse<std::int32_t> nro_use_{nro_};
    rt::VarUse<std::string> msg_use_{msg_};
};

}  // namespace vouchers
