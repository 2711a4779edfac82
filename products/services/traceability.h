#pragma once
// Traceability data of products read from codes: the items captured so far (the data library's
// GCOL:GQ:UBICACION, one for the process) and the rules a reading must pass to become an item.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

namespace products {

struct TracedItem {
    std::string id;            // GQ:Id_Producto, up to 14 characters
    std::string description;   // up to 30
    std::string batch;         // GQ:Lote, up to 25
    rt::Date expiry = 0;       // GQ:Fecha_Vto
    std::string serial;        // GQ:Serie, up to 100
    std::string further;       // up to 100, from a first-field reading only
    // The four fields that identify an item.
    bool same_item(const TracedItem& other) const;
};

// GCOL:GQ:UBICACION: the reader's window publishes its list here after every change; the caller
// reads it once the window has closed.
std::vector<TracedItem> traced_items();
void set_traced_items(std::vector<TracedItem> items);

enum class ReadingFormat : std::uint8_t { Gs1 = 1, FirstField = 2 };

// What became of a reading.
struct ReadingOutcome {
    enum Kind {
        NotParsed,   // no format chosen: the reading stays shown, nothing is added
        Refused,     // state says why
        Failed,      // a look-up statement failed: the error state says why
        Added,
    } kind = NotParsed;
    std::string state;   // "Último Estado: …"
};

// Takes one reading into `items` by the format (any other value: not parsed): a GS1 code is
// looked up by its GTIN, else by its serial number; a first-field code by the text before its
// first comma, else before its first CR, else the whole reading. Refused when no product has the
// code, when it is not `wanted` (unless blank), when `items` already holds `max` items (max > 0)
// or the same item.
ReadingOutcome take_reading(std::string_view reading, std::uint8_t format, std::string_view wanted,
                            const rt::Decimal& max, std::vector<TracedItem>& items);

// The line-settings text of the reader's window: "baud,parity,data,stop" with ",P" or ",X" for
// DTR/DSR or XON/XOFF (parity 0-4 none, odd, even, mark, space; stop bits 0-2 one, 1.5, two).
std::string line_settings_text(long baud, int parity, int data_bits, int stop_bits, int flow);

// The detail of a reading: one line per character, the character, a blank and its code.
std::string reading_detail(std::string_view reading);

}  // namespace products
