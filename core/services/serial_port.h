#pragma once
// Serial ports and terminal devices opened by name (termios): the line and time-out settings
// from short texts, writes, purges, error texts and the process-wide list of open handles.
//
// Only terminal devices open: a name that is not one is refused (nothing is created), and every
// other function acts only on a handle this list holds, so that no other file of the process can
// be written to or closed through them. Failures leave their code as the calling thread's last
// error, which Com_TextoError(0, 1) turns into text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The device a port name stands for: "COM1" is /dev/ttyS0 (also as "COM1:" or "\\.\COM1"), a
// name with a "/" is a path, any other name is looked for in /dev.
std::string serial_device_path(std::string_view name);

// A line-settings text as the port reads it back ("96,n,8,1" is "9600,N,8,1"); nullopt when the
// device-control rules refuse it. A terminal may still refuse to apply it (a pseudo-terminal
// keeps 8 data bits and no parity).
std::optional<std::string> line_settings(std::string_view text);

// Reads up to `max` bytes as the port's time-outs say (the read the port's reader makes): with
// no total time-out it waits for the first byte; the read interval ends it once bytes have come.
// The bytes read, or an empty text with the last error set when reading failed. A purge that
// aborts reads (flag 2) ends a read that waits, with ECANCELED. `error` (when given) gets 0 when
// the read ended by its time-outs, else the error's code.
std::string Com_Leer(long handle, std::size_t max, int* error = nullptr);

// Every handle still open (the library's unload closes them).
std::size_t serial_open_count();

}  // namespace core

// Handle of the opened device, -1 when it could not be opened.
long Com_Abrir(std::string_view name);
// With all 0: 1 when the handle was closed, 0 when not; with all 1 every listed handle closes.
int Com_Cerrar(long handle, std::uint8_t all);
// With read_back 0 applies "baud,parity,data,stop[,X|,P]" (and the default time-outs) and answers
// the text; with 1 answers the settings in force. Empty on failure.
std::string Com_Estado(long handle, std::uint8_t read_back, std::string_view text);
// The five time-outs in milliseconds, "interval,multiplier,constant,write multiplier,write constant".
std::string Com_Timeouts(long handle, std::uint8_t read_back, std::string_view text);
// Writes `length` bytes of data (-1: its length without trailing blanks), then line feed and form
// feed when line_end is set; the bytes written. Offset and method position disk files only, and
// none can be opened here.
long Com_Escribir(long handle, std::string_view data, std::uint8_t line_end = 1, long length = -1,
                  long offset = 0, int method = 2);
// Flags: 1 abort writes, 2 abort reads, 4 clear the output buffer, 8 clear the input buffer.
void Com_Purgar(long handle, unsigned flags);
// The system's text for an error code (the calling thread's last one when use_last is 1).
std::string Com_TextoError(long code, std::uint8_t use_last);
// Keeps the characters of text whose class has none of the mask's bits; their number. With an
// empty text or a mask of 0 the destination stays as it was.
long Com_FiltrarTexto(std::string& destination, unsigned mask, std::string_view text);
