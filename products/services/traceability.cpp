/*
 * Turns a scanned text into a product item with batch, serial number and expiry, and holds the
 * captured list that the process shares. take_reading picks a parser by format; the parser either
 * returns an outcome that ends the reading or fills the item and leaves its product in the PROD3
 * record, which the check against the wanted product then reads. The item joins the caller's list
 * only after the limit and duplicate checks. That list is apart from the published one, which is
 * copied out and replaced whole under a mutex.
 */
#include "products/services/traceability.h"

#include <mutex>
#include <utility>

#include "core/services/trace.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/products.h"
#include "outside/runtime/text.h"
#include "products/services/gs1.h"
#include "products/services/product_code.h"

namespace products {

namespace {

// The mutex is held for the whole copy or replacement of items, so another thread gets the old
// list or the new one, not a mix.
struct Published {
    std::mutex mutex;
    std::vector<TracedItem> items;
};
Published& published() {
    static Published p;
    return p;
}

constexpr std::size_t kFirstFieldChars = 19;

std::string cut(std::string_view text, std::size_t n) { return std::string(rt::first_chars(text, n)); }

// PRODUCTOS3 by its id: the item's description; a product that cannot be read leaves it empty.
void read_product(TracedItem& item) {
    // Opened for the read when the caller has not (the window keeps it open).
    const bool opened = Access_PRODUCTOS3.TryOpen() == 0;
    // Clearing comes before the key is set, since it would wipe the key; it also drops the
    // previous product's fields.
    PROD3.clear();
    PROD3.ID_PRODUCTO = item.id;
    Access_PRODUCTOS3.TryFetch(PROD3_PORID);
    if (opened) Access_PRODUCTOS3.Close();
    item.description = cut(rt::clip(PROD3.DESCRIPCION.get().text()), 30);
}

ReadingOutcome refused(std::string_view state) { return {ReadingOutcome::Refused, "Último Estado: " + std::string(state)}; }
ReadingOutcome failed() { return {ReadingOutcome::Failed, {}}; }

constexpr std::string_view kNotFound = "CÓDIGO DE PRODUCTO NO ENCONTRADO";

// A GS1 code: its GTIN, else its serial number, names the product.
std::optional<ReadingOutcome> gs1_item(std::string_view reading, TracedItem& item) {
    std::string product, batch, serial;
    rt::Date expiry = 0;
    if (CODDATAMATRIX_GS1_DEFORMAT(reading, product, expiry, batch, serial) == 0) return refused("INCORRECTO");
    rt::Decimal quantity;
    item.id = cut(product, 14);
    // 0 is found, 1 not found, 2 a failed statement. When found, item.id becomes the product's own
    // id: 07791234567898 turns into AGUA.
    std::uint8_t found = PRODUC_BUSCARCOD(item.id, quantity);
    // Only a plain not-found tries the serial number; a failed statement goes straight on to be
    // reported as such.
    if (found == 1) {
        item.id = serial;
        found = PRODUC_BUSCARCOD(item.id, quantity);
        if (found == 0) item.id = found_product().id;
    }
    if (found == 2) return failed();
    if (found != 0) return refused(kNotFound);
    item.id = cut(item.id, 14);
    read_product(item);
    item.batch = batch;
    item.serial = serial;
    item.expiry = expiry;
    return std::nullopt;
}

// A QR or bar code whose first field is the product's code.
std::optional<ReadingOutcome> first_field_item(std::string_view reading, TracedItem& item) {
    // The CR counts only when there is no comma at all: "A\rB,C" gives the code "A\rB".
    std::size_t end = reading.find(',');
    if (end == std::string_view::npos) end = reading.find('\r');
    std::string_view field = end == std::string_view::npos ? rt::clip(reading) : reading.substr(0, end);
    // A longer code cut to the field's size could name another product.
    if (rt::char_count(field) > kFirstFieldChars) {
        Dbg_Traza("DataMatrix:LeerCom: código de más de " + std::to_string(kFirstFieldChars) + " caracteres: " +
                  std::string(field));
        return refused(kNotFound);
    }
    std::string code(field);
    rt::Decimal quantity;
    const std::uint8_t found = PRODUC_BUSCARCOD(code, quantity);
    if (found == 2) return failed();
    if (found != 0) return refused(kNotFound);
    const FoundProduct& p = found_product();
    item.id = p.id;
    read_product(item);
    // Batch, serial and expiry come from the look-up, not from the reading: the LOTE of
    // "P2,LOTE,XYZ" is not used.
    item.batch = cut(p.batch, 25);
    item.serial = cut(p.serial, 100);
    item.expiry = p.expiry;
    item.further = cut(p.further, 100);
    return std::nullopt;
}

}  // namespace

bool TracedItem::same_item(const TracedItem& o) const {
    return rt::clip(id) == rt::clip(o.id) && rt::clip(batch) == rt::clip(o.batch) && expiry == o.expiry &&
           rt::clip(serial) == rt::clip(o.serial);
}

std::vector<TracedItem> traced_items() {
    Published& p = published();
    std::lock_guard lock(p.mutex);
    return p.items;
}

void set_traced_items(std::vector<TracedItem> items) {
    Published& p = published();
    std::lock_guard lock(p.mutex);
    p.items = std::move(items);
}

ReadingOutcome take_reading(std::string_view reading, std::uint8_t format, std::string_view wanted,
                            const rt::Decimal& max, std::vector<TracedItem>& items) {
    TracedItem item;
    std::optional<ReadingOutcome> stop;
    if (format == static_cast<std::uint8_t>(ReadingFormat::Gs1)) stop = gs1_item(reading, item);
    else if (format == static_cast<std::uint8_t>(ReadingFormat::FirstField)) stop = first_field_item(reading, item);
    else return {};
    if (stop) return *stop;
    const std::string_view traced = rt::clip(wanted);
    if (!traced.empty() && traced != rt::clip(PROD3.ID_PRODUCTO.get().text()))
        return refused("PRODUCTO NO COINCIDE CON EL SELECCIONADO");
    // A max of 0 or less sets no limit. With max 5 and five items held, 5 < 5 is false and the
    // sixth is refused, before duplicates are looked at.
    if (max > rt::Decimal(0) && !(rt::Decimal(static_cast<long long>(items.size())) < max))
        return refused("SUPERA LA CANTIDAD SELECCIONADA");
    for (const TracedItem& held : items)
        if (held.same_item(item)) return refused("PRODUCTO YA INGRESADO");
    items.push_back(std::move(item));
    return {ReadingOutcome::Added, "Último Estado: OK"};
}

std::string line_settings_text(long baud, int parity, int data_bits, int stop_bits, int flow) {
    static constexpr const char* kParity[] = {"N", "O", "E", "M", "S"};
    static constexpr const char* kStop[] = {"1", "1.5", "2"};
    std::string text = std::to_string(baud) + ",";
    text += parity >= 0 && parity <= 4 ? kParity[parity] : "N";
    text += "," + std::to_string(data_bits) + ",";
    text += stop_bits >= 0 && stop_bits <= 2 ? kStop[stop_bits] : "1";
    if (flow == 1) text += ",P";
    else if (flow == 2) text += ",X";
    return text;
}

std::string reading_detail(std::string_view reading) {
    std::string detail;
    for (std::size_t pos = 0; pos < reading.size();) {
        const std::size_t start = pos;
        const char32_t c = rt::next_char(reading, pos);
        detail += std::string(reading.substr(start, pos - start)) + " " + std::to_string(static_cast<unsigned long>(c)) + "\r\n";
        // The last line may pass the limit and is then cut: each "A" takes 6 characters, so 833 of
        // them give 4998 and the 834th gives 5004, trimmed to 4999.
        if (rt::char_count(detail) >= 4999) break;
    }
    return cut(detail, 4999);
}

}  // namespace products
