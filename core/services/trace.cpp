#include "core/services/trace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/runtime/clipboard.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/events.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/listeners.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

core::DebugSettings Glo;

namespace core {
namespace {

constexpr std::size_t kMaxLine = 64999;       // the call's text buffers
constexpr std::size_t kMaxRecord = 250;       // one line of the log file
constexpr std::size_t kMaxDebugOutput = 499;  // the debug-output buffer

rt::ListenerList<TraceListener>& listeners() {
    static rt::ListenerList<TraceListener> l;
    return l;
}

rt::ListenerList<DebugOutputListener>& debug_output() {
    static rt::ListenerList<DebugOutputListener> l;
    return l;
}

std::mutex clock_mutex;
std::function<TraceStamp()> trace_clock;

TraceStamp stamp() {
    {
        std::lock_guard lock(clock_mutex);
        if (trace_clock) return trace_clock();
    }
    return {rt::today(), rt::clock()};
}

bool accepts(std::uint8_t setting, std::uint8_t category) { return setting == 255 || setting == category; }

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

std::string yymmdd(rt::Date d) {
    rt::Ymd ymd = rt::ymd_of(d);
    return two(ymd.year) + two(ymd.month) + two(ymd.day);
}

std::string dd_mm_yyyy(rt::Date d) {
    rt::Ymd ymd = rt::ymd_of(d);
    return two(ymd.day) + "-" + two(ymd.month) + "-" + std::to_string(ymd.year);
}

std::string h_mm_ss(rt::Time t) {
    int h = 0, m = 0, s = 0, hs = 0;
    rt::hms_of(t, h, m, s, hs);
    return std::to_string(h) + ":" + two(m) + ":" + two(s);
}

std::string fit(std::string_view text, std::size_t chars) { return std::string(rt::first_chars(text, chars)); }

void replace_all(std::string& text, char from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
}

// ---- The log file ----

// Appends are serialised within the process, and the file is locked against other processes
// while a line goes in, so no line is lost when several writers meet.
std::mutex file_mutex;

std::string errno_text(int e) {
    switch (e) {
        case ENOENT: case ENOTDIR: return rt::error_text_of(3);
        case EACCES: case EPERM: case EROFS: return rt::error_text_of(rt::kAccessDenied);
        case EMFILE: case ENFILE: return rt::error_text_of(4);
        default: return std::strerror(e);
    }
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Lines end in CR LF, as the system's log files always have.
void append_to_file(std::string_view line) {
    const std::string name(rt::clip(Glo.Dbg_NombreArchivo.get()));
    const std::string record = fit(rt::clip(line), kMaxRecord) + "\r\n";
    const char* failure = nullptr;
    int error = 0;
    {
        std::lock_guard lock(file_mutex);
        const std::string path = rt::local_path(name);
        int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) failure = "Error al crear el archivo: ";
        } else if (fd < 0) {
            failure = "Error al abrir el archivo:";
        }
        if (fd < 0) {
            error = errno;
        } else {
            while (::flock(fd, LOCK_EX) < 0 && errno == EINTR) {
            }
            if (!write_all(fd, record)) {
                error = errno;
                failure = "Error al escribir en el archivo: ";
            }
            ::close(fd);
        }
    }
    // The box waits for the user: other writers must not wait with it.
    if (failure)
        rt::message(std::string(failure) + name + "|" + errno_text(error), "ERROR", rt::Icon::Exclamation);
}

// ---- The settings band both windows show ----

std::vector<rt::ControlDecl> settings_band() {
    using rt::check;
    auto spin = [](std::string_view use) {
        return rt::control(rt::ctl::Spin, "?" + std::string(use)).with_use(use).with_picture("@n3");
    };
    auto flag = [](std::string_view use, std::string_view text) {
        return check("?" + std::string(use), text).with_use(use);
    };
    return {
        flag("Glo:Dbg_ActivarDbg", "Activar"),
        spin("Glo:Dbg_Categoria"),
        flag("Glo:Dbg_WinDebug", "Win Debug"),
        flag("Glo:Dbg_Fecha", "Fecha"),
        flag("Glo:Dbg_Hora", "Hora"),
        flag("Glo:Dbg_ErroresRuntime", "Error Runtime"),
        flag("Glo:Dbg_ErroresMotor", "Error Motor"),
        flag("Glo:Dbg_Pantalla", "  Pantalla"),
        spin("Glo:Dbg_CatPantalla"),
        flag("Glo:Dbg_Clip", "Protapapeles"),
        flag("Glo:Dbg_Archivo", "Archivo"),
        rt::entry("?Glo:Dbg_NombreArchivo").with_use("Glo:Dbg_NombreArchivo").with_picture("@s120"),
        spin("Glo:Dbg_CatArchivo"),
    };
}

// A control bound straight to a setting: a change is seen at once by every thread.
class LiveUse final : public rt::Use {
public:
    explicit LiveUse(rt::NamedShared& setting) : setting_(setting) {}
    rt::Value get() const override { return setting_.get_value(); }
    void set(const rt::Value& v) override { setting_.set_value(v); }

private:
    rt::NamedShared& setting_;
};

// A control bound to a copy of a setting, written back only when the user accepts.
class CopyUse final : public rt::Use {
public:
    explicit CopyUse(rt::NamedShared& setting) : setting_(setting), value_(setting.get_value()) {}
    rt::Value get() const override { return value_; }
    void set(const rt::Value& v) override { value_ = v; }
    void apply() const { setting_.set_value(value_); }

private:
    rt::NamedShared& setting_;
    rt::Value value_;
};

template <typename U>
struct BandUses {
    std::vector<std::pair<std::string, std::unique_ptr<U>>> uses;

    BandUses() {
        for (const auto& c : settings_band())
            if (!c.use.empty())
                if (rt::NamedShared* s = rt::find_shared(c.use)) uses.emplace_back(c.use, std::make_unique<U>(*s));
    }
    void bind(rt::Window& w) {
        for (auto& [name, use] : uses) w.bind(name, use.get());
    }
};

// A window of its own (not a child of the frame): the settings band between `before` and `after`.
rt::WindowDecl band_window(std::string_view label, std::string_view title, std::vector<rt::ControlDecl> before,
                           std::vector<rt::ControlDecl> after) {
    rt::WindowDecl w;
    w.label = label;
    w.title = title;
    w.mdi = false;
    w.controls = std::move(before);
    for (auto& c : settings_band()) w.controls.push_back(std::move(c));
    for (auto& c : after) w.controls.push_back(std::move(c));
    return w;
}

const rt::WindowDecl& trace_window() {
    static const rt::WindowDecl decl = band_window(
        "WindowDbg", "Mensaje al Usuario",
        {rt::control(rt::ctl::Image, "?Image1", "Megafono.gif"),
         rt::control(rt::ctl::Text, "?LOC:MSG_PANTALLA").with_use("LOC:MSG_PANTALLA").with_tip("Mensaje Generado")},
        {rt::button("?Continuar", "CONTINUAR")});
    return decl;
}

const rt::WindowDecl& settings_window() {
    static const rt::WindowDecl decl =
        band_window("L_DEBUG_CONFIG", "Configuración de la Depuración", {},
                    {rt::button("?Aceptar", "&Aceptar").as_default(), rt::button("?Cancelar", "&Cancelar")});
    return decl;
}

// Modal to the calling thread; timer events and everything but "CONTINUAR" are ignored.
void show_window(const std::string& text) {
    std::string shown = text;
    rt::VarUse<std::string> text_use(shown);
    BandUses<LiveUse> band;
    rt::Window w(trace_window(), "Dbg:Traza");
    w.bind("LOC:MSG_PANTALLA", &text_use);
    band.bind(w);
    const int continuar = w.find("?Continuar")->number;
    w.select(continuar);
    w.open();
    while (w.accept()) {
        if (w.current().event == rt::event::Accepted && w.current().control == continuar) w.close();
    }
}

// One call's two buffers: what goes to the clipboard, the debug output and the file, and what
// the window shows.
struct Call {
    std::string line;
    std::string window;
    std::uint8_t category = 0;
};

// Emitir: true when the call is to end (the file took the line).
bool emit(const Call& c) {
    if (Glo.Dbg_Clip) rt::set_clipboard(c.line);
    if (Glo.Dbg_WinDebug) DebugTrace(c.line);
    if (Glo.Dbg_Pantalla && accepts(Glo.Dbg_CatPantalla, c.category)) show_window(c.window);
    if (Glo.Dbg_Archivo && accepts(Glo.Dbg_CatArchivo, c.category)) {
        append_to_file(c.line);
        return true;
    }
    return false;
}

}  // namespace

int add_trace_listener(TraceListener listener) { return listeners().add(std::move(listener)); }
void remove_trace_listener(int id) { listeners().remove(id); }

int add_debug_output_listener(DebugOutputListener listener) { return debug_output().add(std::move(listener)); }
void remove_debug_output_listener(int id) { debug_output().remove(id); }

void set_trace_clock(std::function<TraceStamp()> clock) {
    std::lock_guard lock(clock_mutex);
    trace_clock = std::move(clock);
}

}  // namespace core

void Dbg_Traza(std::string_view text, std::uint8_t category) {
    core::listeners().notify(core::TraceLine{std::string(text), category});
    if (!Glo.Dbg_ActivarDbg) return;
    // The error lines report what the caller last ran into, not what the targets do.
    const rt::ErrorState error = rt::error_state();
    const core::TraceStamp now = core::stamp();

    core::Call call;
    call.category = category;
    call.line = core::fit(rt::clip(text), core::kMaxLine);
    if (Glo.Dbg_Archivo && rt::clip(Glo.Dbg_NombreArchivo.get()).empty())
        Glo.Dbg_NombreArchivo = ".\\" + core::yymmdd(now.date) + ".LOG";
    if (Glo.Dbg_Hora) call.line = core::fit(core::h_mm_ss(now.time) + " - " + call.line, core::kMaxLine);
    if (Glo.Dbg_Fecha) call.line = core::fit(core::dd_mm_yyyy(now.date) + " - " + call.line, core::kMaxLine);
    if (Glo.Dbg_Pantalla) call.window = call.line;
    // Only the window text is looked at: with the window off a "|" stays in the line.
    if (call.window.find('|') != std::string::npos) {
        core::replace_all(call.line, '|', " ");
        core::replace_all(call.window, '|', "\r\n");
        call.window = core::fit(call.window, core::kMaxLine);
    }
    if (core::accepts(Glo.Dbg_Categoria, category) && core::emit(call)) return;

    // Neither prefix nor category filter for the error lines.
    if (Glo.Dbg_ErroresRuntime && error.code != 0) {
        call.line = "QZ-Error: " + std::to_string(error.code) + "-" + error.text + "-" + error.file_name + "\r\n";
        if (core::emit(call)) return;
    }
    if (Glo.Dbg_ErroresMotor && error.code == rt::kFileSystemError) {
        call.line = "Motor-Error: " + error.file_code + "-" + error.file_text + "-" + error.text + "\r\n";
        core::emit(call);
    }
}

void DebugTrace(std::string_view text) {
    const std::string out = core::fit(std::string(rt::clip(text)) + "\r\n", core::kMaxDebugOutput);
    core::debug_output().notify(std::string_view(out));
}

void L_DEBUG_CONFIG() {
    core::BandUses<core::CopyUse> band;
    rt::Window w(core::settings_window(), "L_DEBUG_CONFIG");
    band.bind(w);
    const int aceptar = w.find("?Aceptar")->number;
    const int cancelar = w.find("?Cancelar")->number;
    bool accepted = false;
    w.open();
    while (w.accept()) {
        const rt::Event& e = w.current();
        if (e.event != rt::event::Accepted) continue;
        if (e.control == aceptar || e.control == cancelar) {
            accepted = e.control == aceptar;
            w.close();
        }
    }
    if (accepted)
        for (auto& [name, use] : band.uses) use->apply();
}
