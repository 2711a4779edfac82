#pragma once
// Trace: the library's one diagnostic channel. A line goes, as the debug settings say, to the
// clipboard, the debug output, the trace window and the daily log file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "outside/runtime/date_time.h"
#include "outside/runtime/shared.h"

// Writes the caller's text, with the date and time in front when the settings ask for them, to
// the targets the settings switch on. Every line the system writes carries category 0.
void Dbg_Traza(std::string_view text, std::uint8_t category = 0);

// Sends one text, followed by CR LF, to the debug output (at most 499 characters in all: a longer
// text is cut and loses its CR LF).
void DebugTrace(std::string_view text);

// The window of the trace settings: edits them all at once; "Aceptar" keeps the changes.
void L_DEBUG_CONFIG();

namespace core {

// The trace settings, process-wide and read at every call. A flag is on when non-zero; a category
// setting accepts a line when it is 255 or the line's category.
struct DebugSettings {
    template <typename T>
    using S = rt::Shared<T>;

    S<std::uint8_t> Dbg_ActivarDbg{"Glo:Dbg_ActivarDbg"};          // master switch
    S<std::uint8_t> Dbg_Categoria{"Glo:Dbg_Categoria", 255};       // lines emitted at all
    S<std::uint8_t> Dbg_WinDebug{"Glo:Dbg_WinDebug"};              // debug output
    S<std::uint8_t> Dbg_Fecha{"Glo:Dbg_Fecha"};
    S<std::uint8_t> Dbg_Hora{"Glo:Dbg_Hora"};
    S<std::uint8_t> Dbg_ErroresRuntime{"Glo:Dbg_ErroresRuntime"};  // a line for the last runtime error
    S<std::uint8_t> Dbg_ErroresMotor{"Glo:Dbg_ErroresMotor"};      // a line for the engine's error
    S<std::uint8_t> Dbg_Pantalla{"Glo:Dbg_Pantalla"};              // the trace window
    S<std::uint8_t> Dbg_CatPantalla{"Glo:Dbg_CatPantalla", 255};
    S<std::uint8_t> Dbg_Clip{"Glo:Dbg_Clip"};                      // the clipboard
    S<std::uint8_t> Dbg_Archivo{"Glo:Dbg_Archivo"};                // the log file
    // Blank until the first line goes to the file, which then names it after that day.
    S<std::string> Dbg_NombreArchivo{"Glo:Dbg_NombreArchivo"};
    S<std::uint8_t> Dbg_CatArchivo{"Glo:Dbg_CatArchivo", 255};
};

// What a trace listener is given: the caller's text. Listeners run on the calling thread.
struct TraceLine {
    std::string text;
    std::uint8_t category = 0;
};
using TraceListener = std::function<void(const TraceLine&)>;

// Listeners see every call of every thread, whatever the settings (transcripts keep those of
// their own thread).
int add_trace_listener(TraceListener listener);
void remove_trace_listener(int id);

// The debug output: every text DebugTrace sends, from any thread. With no listener it goes
// nowhere.
using DebugOutputListener = std::function<void(std::string_view)>;
int add_debug_output_listener(DebugOutputListener listener);
void remove_debug_output_listener(int id);

// The date and time a trace line is stamped with; an empty function restores the system clock.
struct TraceStamp {
    rt::Date date = 0;
    rt::Time time = 0;
};
void set_trace_clock(std::function<TraceStamp()> clock);

}  // namespace core

// Glo:Dbg_* of the data library.
extern core::DebugSettings Glo;
