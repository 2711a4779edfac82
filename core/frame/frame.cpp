/*
 * Runs the common life of a procedure, with or without a window. ProcedureFrame::Init takes the
 * caller's request, opens the tables, sets up the connection, opens the window and registers it;
 * Kill undoes this, guided by flags that tell how far Init got. In between, TakeEvent offers each
 * event to the helpers before the window manager, and TakeWindowEvent adds the frame's own keys
 * and focus handling. SourceProcedure keeps just the table and connection part. Both share the
 * global response, the procedure name held by GlobalErrors and the GLO fields.
 */
#include "core/frame/frame.h"

#include <optional>

#include "core/services/customisation.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/audit.h"
#include "outside/datos/relation_manager.h"
#include "outside/datos/table.h"
#include "outside/datos/windows_list.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace core {
namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

constexpr long kRequiredEntryColour = 0xE9FFE9;
constexpr long kListColour = 0xF0F0F0;
constexpr long kOverlayColour = 0x00FFFF;
constexpr int kListRowHeight = 10;
constexpr int kOverlayHeight = 10;
constexpr int kOverlayCharWidth = 5;
// The first control xVentanas_Aplicar is given on the host's thread, as it has always been.
constexpr int kHostFirstControl = -1000;

// What GLO:MOTORDB names, as the system has always read it: only trailing blanks do not count.
bool on_firebird() {
    const std::string engine = GLO.MOTORDB.get();
    return rt::upper(rt::clip(engine)) == "FIREBIRD";
}

std::string procedure_name_held() {
    classlib::ErrorClass* errors = GlobalErrors.get();
    return errors ? errors->GetProcedureName() : std::string();
}

void set_procedure_name(std::string_view name) {
    if (classlib::ErrorClass* errors = GlobalErrors.get()) errors->SetProcedureName(name);
}

void trace_entry() { Dbg_Traza("Ingreso al Procedimiento: " + procedure_name_held()); }

// Zero stands for an empty name or a control the window does not have; callers take it as "no such
// control".
int control_number(rt::Window& w, std::string_view name) {
    if (name.empty()) return 0;
    const rt::Control* c = w.find(name);
    return c ? c->number : 0;
}

void open_tables(const std::vector<const datos::TableDef*>& tables) {
    for (const datos::TableDef* t : tables) t->relate().Open();
}

void close_tables(const std::vector<const datos::TableDef*>& tables) {
    for (const datos::TableDef* t : tables) t->relate().Close();
}

}  // namespace

// ---- Connection settings ----

void LockTimeOut() {
    // A LONG, as the parameter has always been read; the milliseconds are worked out wider.
    std::int32_t lock_timeout = static_cast<std::int32_t>(XPARAM.Get("LockTimeOut").integer());
    if (lock_timeout == 0) lock_timeout = 15;
    // Firebird takes the wait in seconds, the other statement in milliseconds: 15 gives "LOCK
    // TIMEOUT 15" or "LOCK_TIMEOUT 15000". The 64-bit product matters for large settings:
    // 3,000,000 seconds would overflow 32 bits.
    const std::string statement = on_firebird()
                                      ? "SET TRANSACTION LOCK TIMEOUT " + std::to_string(lock_timeout)
                                      : "SET LOCK_TIMEOUT " + std::to_string(std::int64_t{lock_timeout} * 1000);
    if (XRESP(statement) != 0) rt::message("Error al setear el lock time out", "Error", rt::Icon::None, rt::kButtonOk);
}

void DirtyRead() {
    // Firebird has no dirty reads, so READ COMMITTED is requested there.
    const char* statement = on_firebird() ? "SET TRANSACTION ISOLATION LEVEL READ COMMITTED"
                                          : "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED";
    if (XRESP(statement) != 0) rt::message("Error al setear Dirty Read", "Error", rt::Icon::None, rt::kButtonOk);
}

void window_procedure_failed(std::string_view why) {
    // Set before anything that can throw, so the caller sees a cancelled request even if the trace
    // fails.
    GlobalResponse = RequestCancelled;
    try {
        const std::string name = procedure_name_held();
        Dbg_Traza("window procedure " + (name.empty() ? std::string("(unnamed)") : name) +
                  " failed: " + std::string(why));
    } catch (...) {
        // Nothing more can be told: the caller already has its answer.
    }
}

// ---- The resizer ----

void FrameResizer::Init(int strategy, bool set_min_size, bool set_max_size) {
    WindowResizeClass::Init(strategy, set_min_size, set_max_size);
    SetParentDefaults();
}

// ---- The frame ----

ProcedureFrame::ProcedureFrame(const FrameDesc& frame)
    : EnterAsTabOn(frame.enter_as_tab), window_(*frame.window, std::string(frame.procedure)), frame_desc_(frame) {
    // Stays 0 when the frame names no list, and the later list steps are then skipped.
    list_ = control_number(window_, frame_desc_.list);
}

ProcedureFrame::~ProcedureFrame() = default;

int ProcedureFrame::OwnInit() { return WindowManager::Init(); }

int ProcedureFrame::Init() {
    BeforeInit();
    set_procedure_name(frame_desc_.procedure);
    if (TraduccionesCargadas == 0) Idioma_Cargar();
    // Must be read before GlobalRequest is cleared below; the close button, xVentanas_Aplicar and
    // the audit entry all use this copy.
    Request = GlobalRequest;
    // A refusal leaves the caller's request in place: nothing of the window has happened.
    if (const int rc = OwnInit(); rc != kLevelBenign) return rc;

    FirstField = control_number(window_, frame_desc_.first_field);
    // The qualified name picks the global variable, not the member being assigned.
    VCRRequest = &::VCRRequest;
    Errors = GlobalErrors.get();
    GlobalRequest = 0;
    GlobalResponse = 0;
    AddItem(Translator);
    Toolbar.Init();
    AddItem(Toolbar);
    // When the window was called to select a record, its close button means that none was chosen,
    // hence cancelled; otherwise closing counts as completed.
    if (const int close = control_number(window_, frame_desc_.close_button))
        AddItem(close, Request == SelectRecord ? RequestCancelled : RequestCompleted);

    open_tables(frame_desc_.tables);
    FilesOpened = true;
    LockTimeOut();
    DirtyRead();
    InitBrowse();
    // Leaving here keeps the tables open and the window unopened. Kill then closes the tables
    // through FilesOpened and skips BeforeKill and the deregistration.
    if (const int rc = PrepareRecord(); rc != kLevelBenign) return rc;

    Open(window_);
    opened_ = true;
    xVentanas_Aplicar(frame_desc_.procedure, static_cast<std::uint8_t>(Request),
                      rt::thread_number() == 1 ? kHostFirstControl : window_.first_control(), window_.last_control());
    trace_entry();
    Dbg_Traza("Ingreso a la Ventana    : " + window_.title);
    color_required_entries();
    // TakeWindowEvent acts on these: Ctrl+W and Ctrl+3 start the field name overlay, Ctrl+2 and
    // Ctrl+D call L_DEBUG_CONFIG.
    for (int key : {rt::CtrlW, rt::Ctrl3, rt::Ctrl2, rt::CtrlD}) window_.alert(key);
    // A starting height only: set_list_height_and_colour replaces it below when Browse_Alto_Fila
    // is not zero.
    if (rt::Control* list = window_.control(list_)) list->row_height = kListRowHeight;
    ConfigureBrowse();
    Resizer.Init(frame_desc_.resize_strategy, frame_desc_.resize_min, frame_desc_.resize_max);
    AddItem(Resizer);
    AddToolbarTargets();
    SetAlerts();
    set_list_height_and_colour();
    if (list_) {
        AutoSize.Init();
        AutoSize.AddListBox(list_, ListQueue);
    }
    BeforeRegistration();

    datos::set_current_window(rt::thread_number(), frame_desc_.procedure, window_.title);
    REGISTRARVENTANA();
    // The returned id is kept so that Kill can pass it back when the window ends.
    audit_id_ = SEG_AUDITAR({}, procedure_name_held(), window_.title, static_cast<std::uint8_t>(Request));
    registered_ = true;
    Highlight.Init();
    Highlight.SetOSK(0);
    if (EnterAsTabOn) EnterAsTab.Init();
    return kLevelBenign;
}

void ProcedureFrame::color_required_entries() {
    // Numbers in the range may have no control, hence the null check; a first control of 0 ends
    // the loop at once.
    for (int n = window_.first_control(); n && n <= window_.last_control(); ++n) {
        rt::Control* c = window_.control(n);
        if (c && c->type == rt::ctl::Entry && c->required) c->background = kRequiredEntryColour;
    }
    window_.refresh();
}

void ProcedureFrame::set_list_height_and_colour() {
    rt::Control* list = window_.control(list_);
    if (!list) return;
    GLO.BROWSEALTOFILA = static_cast<std::int32_t>(XPARAM.Get("Browse_Alto_Fila").integer());
    if (const std::int32_t height = GLO.BROWSEALTOFILA; height != 0) list->row_height = height;
    list->background = kListColour;
    window_.refresh();
}

int ProcedureFrame::Kill() {
    // Runs ahead of the window manager's own Kill, and only for a window that did open.
    if (opened_) BeforeKill();
    const int rc = WindowManager::Kill();
    // On a refusal the tables, the registration and their flags stay as they were, so a later Kill
    // can still finish the work.
    if (rc != kLevelBenign) return rc;
    if (FilesOpened) {
        close_tables(frame_desc_.tables);
        FilesOpened = false;
    }
    if (list_) AutoSize.Kill();
    // A window that never opened (a record form whose request needed none) was never registered.
    if (registered_) {
        DESREGISTRARVENTANA();
        // Passes the id from Init with no name or title, and the response where Init gave the
        // request.
        audit_id_ = SEG_AUDITAR(audit_id_, std::nullopt, std::nullopt, static_cast<std::uint8_t>(Response));
        registered_ = false;
    }
    set_procedure_name({});
    opened_ = false;
    return rc;
}

void ProcedureFrame::SetAlerts() {
    window_.alert(rt::Ctrl1);
    window_.alert(rt::CtrlI);
    WindowManager::SetAlerts();
}

int ProcedureFrame::TakeCompleted() {
    // Both settings are sent again before the window manager completes the request.
    DirtyRead();
    LockTimeOut();
    return WindowManager::TakeCompleted();
}

int ProcedureFrame::TakeEvent() {
    // Order matters: an event taken by Enter-as-Tab reaches nothing else, and one taken by the
    // list sizing has passed the highlighter but never gets to the window manager.
    if (EnterAsTabOn && EnterAsTab.TakeEvent()) return kLevelNotify;
    Highlight.TakeEvent();
    if (list_ && AutoSize.TakeEvent()) return kLevelNotify;
    return WindowManager::TakeEvent();
}

int ProcedureFrame::TakeWindowEvent() {
    // A copy, because the tests after the window manager's call still need the event as it
    // arrived.
    const rt::Event e = event();
    const bool alert = e.event == rt::event::AlertKey;
    if (alert && (e.keycode == rt::Ctrl1 || e.keycode == rt::CtrlI)) {
        const std::string text = "Procedimiento: " + std::string(frame_desc_.procedure) + " - Aplicación: MOLTRA";
        rt::set_clipboard(text);
        rt::message(text + "|(copiado al portapapeles)", "Datos del procedimiento actual", rt::Icon::Exclamation,
                    rt::kButtonOk);
    }
    if (e.event == rt::event::GainFocus) {
        // The display brings the focused window forward itself; a minimised one comes back first.
        if (window_.minimized) {
            window_.minimized = false;
            window_.refresh();
        }
        // The bars read the open-windows list again and mark this thread's window.
        GLO.VENTANAS_AB_ACTUAL = rt::thread_number();
        // A thread number of 0 means there is no bar to notify. The current window is stored
        // first, so the bars find it when they handle the event.
        if (const std::int32_t bar = GLO.VENTANAS_AB_THREAD; bar != 0) rt::post(rt::event::Notify, 0, bar);
        if (const std::int32_t bar = GLO.NAVEGACION_THREAD; bar != 0) rt::post(rt::event::Notify, 0, bar);
    }
    const int rc = WindowManager::TakeWindowEvent();
    // The display reports the answer as the window closes, unless the window manager told it.
    const bool closing = e.event == rt::event::CloseWindow || e.event == rt::event::CloseDown;
    // Only fills in a response still at 0, and only when the window really is closing. A Response
    // of 0 is reported as cancelled.
    if (closing && window_.closing() && window_.response == 0)
        window_.response = Response == 0 ? RequestCancelled : Response;
    if (!alert) return rc;

    if (e.keycode == rt::Ctrl2 || e.keycode == rt::CtrlD) L_DEBUG_CONFIG();
    if (e.keycode == rt::CtrlW || e.keycode == rt::Ctrl3) start_overlay();
    // Until an overlay has been started, the Ctrl+Shift arrows do nothing here.
    if (overlay_control_ == 0) return rc;
    if (e.keycode == rt::CtrlShiftRight) {
        // May step past the last control; MostrarNombreCampo brings the number back into range.
        ++overlay_current_;
        MostrarNombreCampo();
    } else if (e.keycode == rt::CtrlShiftLeft) {
        --overlay_current_;
        MostrarNombreCampo();
    }
    return rc;
}

void ProcedureFrame::start_overlay() {
    // A second start counts the window's own controls again, without the overlay of the first.
    if (overlay_control_ && window_.control(overlay_control_)) window_.destroy(overlay_control_);
    xVentanas_Registrar(frame_desc_.procedure);
    window_.alert(rt::CtrlShiftRight);
    window_.alert(rt::CtrlShiftLeft);
    // Measured once the old overlay is gone, so that the walk covers the window's own controls and
    // never the overlay.
    overlay_last_ = window_.last_control();
    overlay_current_ = window_.focus();
    // A provisional number, one past the last control, where nothing exists to destroy;
    // MostrarNombreCampo replaces it with the number the created control really gets.
    overlay_control_ = overlay_last_ + 1;
    MostrarNombreCampo();
}

void ProcedureFrame::MostrarNombreCampo() {
    rt::Window& w = window_;
    if (w.control(overlay_control_)) w.destroy(overlay_control_);
    // The walk is circular: with 12 controls, 13 becomes 1 and 0 becomes 12.
    if (overlay_current_ > overlay_last_) overlay_current_ = 1;
    if (overlay_current_ < 1) overlay_current_ = overlay_last_;

    const rt::Control* current = w.control(overlay_current_);
    // Label and position are copied out now, so `current` is not needed once a control has been
    // created. A number without a control gives an empty text at 0,0.
    const std::string text = current ? current->label : std::string();
    const int x = current ? current->x : 0;
    const int y = current ? current->y : 0;
    // The model numbers a created control after every earlier one, destroyed ones included.
    overlay_control_ = w.create(rt::ctl::String);
    rt::Control& overlay = *w.control(overlay_control_);
    overlay.text = text;
    overlay.x = x;
    overlay.y = y;
    // Trailing blanks take no room: "NOMBRE  " counts 6 characters and is 30 wide.
    overlay.width = kOverlayCharWidth * static_cast<int>(rt::char_count(rt::clip(text)));
    overlay.height = kOverlayHeight;
    overlay.background = kOverlayColour;
    // Each step of the walk replaces the clipboard text with the label now shown.
    rt::set_clipboard(text);
    overlay.hidden = false;
    // A string takes no focus: selecting the current control and showing the overlay is all.
    w.select(overlay_current_);
    w.refresh();
}

// ---- Procedures without a window ----

SourceProcedure::SourceProcedure(std::vector<const datos::TableDef*> tables, bool trace)
    : tables_(std::move(tables)) {
    // Traces whatever procedure name is held at that moment; this class sets none of its own.
    if (trace) trace_entry();
}

// Closes the tables on every way out, exceptions included, if CloseFiles was not called before.
SourceProcedure::~SourceProcedure() { CloseFiles(); }

void SourceProcedure::OpenFiles() {
    open_tables(tables_);
    FilesOpened = true;
    LockTimeOut();
    DirtyRead();
}

void SourceProcedure::CloseFiles() {
    // Makes a second call harmless: an explicit CloseFiles followed by the destructor closes the
    // tables once.
    if (!FilesOpened) return;
    close_tables(tables_);
    FilesOpened = false;
}

}  // namespace core
