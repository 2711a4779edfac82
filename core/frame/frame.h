#pragma once
// The frame every window procedure carries: the entry, the set-up and tear-down around its window
// (connection settings, customisation, trace lines, registration, audit, hot keys, focus
// highlight, list row height and column auto-size), and the frame of procedures without a window.
//
//   const core::FrameDesc kTelTipos{.procedure = "Tab_Tel_Tipos:Elegir", .window = &P31_QUICKWINDOW, …};
//   void Tab_Tel_Tipos_Elegir() { core::run_window_procedure<core::ProcedureFrame>(kTelTipos); }
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/controls/autosize.h"
#include "core/controls/focus_highlight.h"
#include "core/controls/next_tab_stop.h"
#include "outside/classlib/toolbar.h"
#include "outside/classlib/window_manager.h"
#include "outside/classlib/window_resize.h"
#include "outside/datos/globals.h"
#include "outside/runtime/window.h"

namespace datos {
class TableDef;
}

namespace core {

// What a window procedure tells its frame. Controls are named as rt::Window::find takes them.
struct FrameDesc {
    std::string_view procedure{};             // its own name: traced, audited, the window's id
    rt::LazyPtr<rt::WindowDecl> window = nullptr;   // its window in its module's resources
    std::string_view close_button{};          // closes with 2 when picking, else 1
    std::string_view first_field{};           // focused when the window opens
    std::string_view list{};                  // list windows: their list; empty in other windows
    std::vector<const datos::TableDef*> tables{};   // opened with their related tables
    bool enter_as_tab = false;                // Enter and the arrows move between controls
    int resize_strategy = classlib::kResizeNone;
    bool resize_min = false;                  // the window's size as designed is its least
    bool resize_max = false;                  // … and its largest
};

// The frame's resizer: the class's own set-up, then children of containers follow them.
class FrameResizer : public classlib::WindowResizeClass {
public:
    void Init(int strategy, bool set_min_size, bool set_max_size);
};

// ThisWindow of a window procedure. Families and members derive from it and override the class
// library's operations; each override calls the frame's at the point its family needs.
class ProcedureFrame : public classlib::WindowManager {
public:
    explicit ProcedureFrame(const FrameDesc& frame);
    ~ProcedureFrame() override;

    int Init() override;
    int Kill() override;
    void SetAlerts() override;
    int TakeCompleted() override;
    int TakeEvent() override;
    int TakeWindowEvent() override;

    // The field-name overlay: a yellow label with the current control's field label.
    void MostrarNombreCampo();

    std::string_view procedure() const { return frame_desc_.procedure; }
    // A local of the procedure (LOC:…) as the variable its window's controls use.
    template <typename T>
    void bind_local(std::string_view name, T& variable) {
        locals_.push_back(std::make_unique<rt::VarUse<T>>(variable));
        window_.bind(name, locals_.back().get());
    }
    // The procedure's window, built at entry and bound to its variables when it opens.
    rt::Window& procedure_window() { return window_; }
    // The list of a list window; 0 in other windows.
    int list_control() const { return list_; }
    const std::string& audit_id() const { return audit_id_; }

protected:
    // The window manager's own Init, which may refuse the window.
    virtual int OwnInit();
    // Places where a family or member adds its own steps to Init and Kill.
    virtual void BeforeInit() {}             // before anything else (per-user locals)
    virtual void InitBrowse() {}             // the list's browse, once the tables are open
    // Record forms: the record made ready for the request, once the tables are open; an answer
    // other than kLevelBenign ends Init there and the window never opens.
    virtual int PrepareRecord() { return classlib::kLevelBenign; }
    virtual void ConfigureBrowse() {}        // sort orders, locators, filters, ranges, fields
    virtual void AddToolbarTargets() {}      // once the resizer is in place
    virtual void BeforeRegistration() {}     // the window is complete (the last tab chosen)
    virtual void BeforeKill() {}             // settings kept when the window closes

    // The procedure's objects, in the order they are built; they go in the reverse order.
    FocusHighlightClass Highlight;
    NextTabStopClass EnterAsTab;
    bool EnterAsTabOn = false;
    rt::Window window_;
    AutoSizeListBoxClass AutoSize;            // list windows
    classlib::ToolbarClass Toolbar;
    FrameResizer Resizer;
    // The rows the auto-size object measures (the browse's queue); null: the list's own rows.
    const ListRows* ListQueue = nullptr;

private:
    void color_required_entries();
    void set_list_height_and_colour();
    void start_overlay();

    FrameDesc frame_desc_;
    std::vector<std::unique_ptr<rt::Use>> locals_;
    int list_ = 0;
    bool opened_ = false;                     // Init opened the window; Kill undoes it
    bool registered_ = false;                 // the window is registered and audited
    std::string audit_id_;
    // The field-name overlay: the window's last control when it started, the control it names
    // and its own control (0 until Ctrl+W or Ctrl+3 first shows it).
    int overlay_last_ = 0;
    int overlay_current_ = 0;
    int overlay_control_ = 0;
};

// The connection's lock time-out from the parameter "LockTimeOut" (15 when 0 or empty): seconds
// on Firebird, milliseconds elsewhere. A refused statement is reported and the window goes on.
void LockTimeOut();
// Dirty reads on the server (read committed on Firebird), for the lists' sake.
void DirtyRead();

// A window procedure that could not run (its frame threw): the caller gets "cancelled" and the
// trace says why.
void window_procedure_failed(std::string_view why);

// The entry of a window procedure: builds its locals, objects and window, runs its window manager
// and answers the caller in GlobalResponse; the objects go in the reverse order on return.
template <typename Frame, typename... Args>
void run_window_procedure(Args&&... args) noexcept {
    try {
        Frame ThisWindow(std::forward<Args>(args)...);
        GlobalResponse = static_cast<std::uint8_t>(ThisWindow.Run());
    } catch (const std::exception& e) {
        window_procedure_failed(e.what());
    } catch (...) {
        window_procedure_failed("unknown exception");
    }
}

// The frame of a procedure without a window. It sets no procedure name, so its entry line names
// the procedure of the window that called it.
class SourceProcedure {
public:
    explicit SourceProcedure(std::vector<const datos::TableDef*> tables = {}, bool trace_entry = true);
    ~SourceProcedure();
    SourceProcedure(const SourceProcedure&) = delete;
    SourceProcedure& operator=(const SourceProcedure&) = delete;

    // Opens each table with its related tables, then makes the connection settings.
    void OpenFiles();
    // Closes what OpenFiles opened; also done on destruction.
    void CloseFiles();
    bool FilesOpened = false;

private:
    std::vector<const datos::TableDef*> tables_;
};

}  // namespace core
