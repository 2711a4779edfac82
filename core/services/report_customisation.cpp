/*
 * Carries a report's look between the running report and its two catalogue tables, and writes page
 * numbers into finished page files. Applying copies stored values onto the current target, where
 * many fields use zero or blank for "keep the program's own"; registering goes the other way and
 * adds missing rows before the editor opens. Both work through the shared buffers REP and REPI,
 * which a CatalogueTables object clears again when the call ends. Page numbering does not touch
 * the catalogue: it searches a file backwards for the marker and overwrites it in place.
 */
#include "core/services/report_customisation.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/xventanas_editor.h"
#include "outside/runtime/message.h"
#include "outside/runtime/report.h"
#include "outside/runtime/text.h"

namespace {

// Neither 0, nor "no colour", nor the system's window-text colour.
bool colour_set(std::int32_t c) { return c != 0 && c != -1 && static_cast<std::uint32_t>(c) != 0x80000008u; }

// The letter kept in REP.Unidad, which unit_of reads back. Any unit but points and millimetres is
// stored as 'O' and so comes back as thousandths.
char unit_letter(rt::ReportUnit u) {
    switch (u) {
        case rt::ReportUnit::Points: return 'P';
        case rt::ReportUnit::Millimetres: return 'M';
        default: return 'O';
    }
}

// The match is exact, upper case included; a blank or unknown letter gives nullopt, and
// apply_report then leaves the report's unit alone.
std::optional<rt::ReportUnit> unit_of(std::string_view letter) {
    if (letter == "P") return rt::ReportUnit::Points;
    if (letter == "M") return rt::ReportUnit::Millimetres;
    if (letter == "O") return rt::ReportUnit::Thousandths;
    return std::nullopt;
}

bool same_id(std::string_view a, std::string_view b) { return rt::compare_nocase(rt::clip(a), rt::clip(b)) == 0; }

// Expects the report's row in REP, as fetch_report leaves it.
void apply_report(rt::Report& r) {
    if (colour_set(REP.Color_Fondo)) r.background = REP.Color_Fondo;
    if (colour_set(REP.Font_Color_Orig)) r.font.color = REP.Font_Color_Orig;
    // Comes after the original colour so that it wins when both are set.
    if (colour_set(REP.Font_Color)) r.font.color = REP.Font_Color;
    if (!REP.Font_Nombre.is_blank()) r.font.name = rt::clip(std::string_view(REP.Font_Nombre));
    if (REP.Font_Tamanio != 0) r.font.size = REP.Font_Tamanio;
    if (REP.Font_Estilo != 0) r.font.style = REP.Font_Estilo;
    if (REP.Font_Charset != 0) r.font.charset = REP.Font_Charset;
    // Position and size are taken as stored, zeros included, unlike those of a control in
    // apply_item. A row from xReportes_Registrar starts with the report's own measures.
    r.x = REP.Pos_X;
    r.y = REP.Pos_Y;
    r.width = REP.Ancho;
    r.height = REP.Alto;
    if (REP.Papel != 0) r.paper = REP.Papel;
    // The stored paper measures count only together with the own-size paper code.
    if (REP.Papel == rt::kPaperOwnSize) {
        if (REP.Papel_Alto != 0) r.paper_height = REP.Papel_Alto;
        if (REP.Papel_Ancho != 0) r.paper_width = REP.Papel_Ancho;
    }
    // Works one way: a stored 0 does not turn a landscape report upright.
    if (REP.Apaisado != 0) r.landscape = true;
    if (auto unit = unit_of(rt::clip(std::string_view(REP.Unidad)))) r.unit = *unit;
}

void apply_item(rt::ReportControl& c) {
    // A hidden control skips the rest, so its stored position, text and font are not used.
    if (REPI.Flag_Oculto == 1) {
        c.hidden = true;
        return;
    }
    // 0 means "not set" here, so a row cannot move a control to coordinate 0: the control keeps
    // its own.
    if (REPI.Pos_X != 0) c.x = REPI.Pos_X;
    if (REPI.Pos_Y != 0) c.y = REPI.Pos_Y;
    if (REPI.Ancho != 0) c.width = REPI.Ancho;
    if (REPI.Alto != 0) c.height = REPI.Alto;
    if (!REPI.Texto.is_blank()) c.text = rt::clip(std::string_view(REPI.Texto));
    if (colour_set(REPI.Color_Fondo)) c.background = REPI.Color_Fondo;
    if (colour_set(REPI.Font_Color_Orig)) c.font.color = REPI.Font_Color_Orig;
    if (!REPI.Font_Nombre.is_blank()) c.font.name = rt::clip(std::string_view(REPI.Font_Nombre));
    if (REPI.Font_Tamanio != 0) c.font.size = REPI.Font_Tamanio;
    if (colour_set(REPI.Font_Color)) c.font.color = REPI.Font_Color;
    if (REPI.Font_Estilo != 0) c.font.style = REPI.Font_Estilo;
    // Keeps the low byte: a stored 434 (0x1B2) becomes 178 (0xB2).
    if (REPI.Font_Charset != 0) c.font.charset = REPI.Font_Charset & 0xFF;
}

// The catalogue's buffers are working state of one call: nothing of them stays on the thread.
struct CatalogueTables {
    CatalogueTables() {
        Access_XREPORTES.Open();
        Access_XREPORTES_ITEMS.Open();
    }
    // Runs on every way out of the calling function, early returns included, so REP and REPI must
    // not be relied on once the object is gone.
    ~CatalogueTables() {
        Access_XREPORTES_ITEMS.Close();
        Access_XREPORTES.Close();
        REP.clear();
        REPI.clear();
    }
    // A copy would close the tables and clear the buffers a second time.
    CatalogueTables(const CatalogueTables&) = delete;
    CatalogueTables& operator=(const CatalogueTables&) = delete;
};

// The key is set after the clear, which would otherwise wipe it. On true the row stays in REP for
// the caller.
bool fetch_report(std::string_view id) {
    REP.clear();
    REP.Id_Reporte = rt::clip(id);
    return Access_XREPORTES.TryFetch(REP_PORID) == 0;
}

// The page text in the single-byte characters of the page files: "Página" with á as one byte.
std::string page_text(int page, int pages) {
    return std::string("P\xE1gina ") + std::to_string(page) + " de " + std::to_string(pages);
}

void page_message(std::string_view why, std::string_view what, int page) {
    rt::message("Error: " + std::string(why) + std::string(what) + std::to_string(page), "Preview", rt::Icon::None,
                rt::kButtonOk, rt::kButtonOk);
}

constexpr std::size_t kBlock = 7000;

// Where the marker to number stands: the first one of the last block that holds one (a marker
// that begins in a block belongs to it, even when it runs into the next). -1 when there is none.
long long marker_at(std::fstream& file, std::size_t size) {
    // Also keeps `size - 1` below from wrapping round for an empty file.
    if (size < kPageMarker.size()) return -1;
    std::string block;
    // Blocks are counted from the start of the file: 15000 bytes are searched from 14000, then
    // 7000, then 0. The return at 0 comes before the unsigned start could wrap.
    for (std::size_t start = (size - 1) / kBlock * kBlock;; start -= kBlock) {
        // Reads 17 bytes past the block, one less than the marker's 18, so a marker that begins on
        // the block's last byte is still seen whole.
        std::size_t length = std::min(size - start, kBlock + kPageMarker.size() - 1);
        block.resize(length);
        file.seekg(static_cast<std::streamoff>(start));
        // -2 tells a failed read from -1, a page without a marker: the caller reports the first
        // and passes over the second.
        if (!file.read(block.data(), static_cast<std::streamsize>(length))) return -2;
        std::size_t p = block.find(kPageMarker);
        if (p != std::string::npos && p < kBlock) return static_cast<long long>(start + p);
        if (start == 0) return -1;
    }
}

}  // namespace

void xReportes_Aplicar(std::string_view report_id) {
    rt::Report* report = rt::current_target();
    if (!report) return;
    CatalogueTables tables;
    // The control rows below are looked at whatever the report's own row says.
    if (fetch_report(report_id) && REP.Flag_Modif == 1) apply_report(*report);
    REPI.clear();
    REPI.Id_Reporte = rt::clip(report_id);
    // Control numbers start at 1, so 0 places the reading before the report's first control.
    REPI.Nro_Control = 0;
    if (Access_XREPORTES_ITEMS.Set(REPI_PORID) != 0) return;
    while (Access_XREPORTES_ITEMS.TryNext() == 0) {
        // The rows of this report only: the id given, never a name another thread may have set.
        if (!same_id(std::string_view(REPI.Id_Reporte), report_id)) break;
        // Any value but 0 counts as changed here, whereas the report's row must hold exactly 1.
        if (REPI.Flag_Modif == 0) continue;
        if (rt::ReportControl* c = report->control(REPI.Nro_Control)) apply_item(*c);
    }
}

void xReportes_Registrar(std::string_view report_id) {
    rt::Report* report = rt::current_target();
    if (!report) return;
    CatalogueTables tables;
    // A row already there is left as it is, so earlier customisation survives a new registration.
    if (!fetch_report(report_id)) {
        REP.clear();
        REP.Id_Reporte = rt::clip(report_id);
        REP.Titulo = report->title;
        REP.Font_Nombre = report->font.name;
        REP.Font_Tamanio = report->font.size;
        REP.Font_Color = static_cast<std::int32_t>(report->font.color);
        REP.Font_Estilo = report->font.style;
        REP.Font_Charset = report->font.charset;
        REP.Font_Color_Orig = static_cast<std::int32_t>(report->font.color);
        REP.Color_Fondo = static_cast<std::int32_t>(report->background);
        REP.Pos_X = report->x;
        REP.Pos_Y = report->y;
        REP.Ancho = report->width;
        REP.Alto = report->height;
        REP.Papel = report->paper;
        REP.Papel_Alto = report->paper_height;
        REP.Papel_Ancho = report->paper_width;
        REP.Unidad = std::string(1, unit_letter(report->unit));
        REP.Apaisado = report->landscape ? 1 : 0;
        // Until this becomes 1, xReportes_Aplicar ignores the report's row.
        REP.Flag_Modif = 0;
        if (Access_XREPORTES.Insert() != 0) return;
    }
    // Controls are checked even when the report's row existed, so one added to the report later
    // gets its row on the next call.
    for (int n = 1; n <= report->last_control(); ++n) {
        const rt::ReportControl& c = *report->control(n);
        REPI.clear();
        REPI.Id_Reporte = rt::clip(report_id);
        REPI.Nro_Control = n;
        if (Access_XREPORTES_ITEMS.TryFetch(REPI_PORID) == 0) continue;
        REPI.clear();
        REPI.Id_Reporte = rt::clip(report_id);
        REPI.Nro_Control = n;
        REPI.Nombre = c.label;
        REPI.Texto = c.text;
        REPI.Tipo = static_cast<std::int16_t>(c.type);
        REPI.Font_Nombre = c.font.name;
        REPI.Font_Tamanio = c.font.size;
        REPI.Font_Color = static_cast<std::int32_t>(c.font.color);
        REPI.Font_Estilo = c.font.style;
        REPI.Font_Charset = c.font.charset;
        REPI.Font_Color_Orig = static_cast<std::int32_t>(c.font.color);
        REPI.Color_Fondo = static_cast<std::int32_t>(c.background);
        REPI.Pos_X = c.x;
        REPI.Pos_Y = c.y;
        REPI.Ancho = c.width;
        REPI.Alto = c.height;
        // A row that cannot be written is shown by the table's error object; the others still go in.
        Access_XREPORTES_ITEMS.Insert();
    }
    // Reads the row back so that the editor starts from what the table holds; without a row it is
    // not opened.
    if (fetch_report(report_id)) {
        GlobalRequest = ChangeRecord;
        REPORTES_CONFIG();
    }
}

void Reporte_NumerarPaginas(const std::vector<std::string>& pages, std::int32_t count) {
    // The count is both the limit of the loop and the total printed: 3 files with a count of 5
    // read "de 5".
    const int n = count;
    for (int i = 1; i <= n && i <= static_cast<int>(pages.size()); ++i) {
        // Without a truncating mode the page must already exist and keeps its content; binary
        // makes offsets count bytes.
        std::fstream file(pages[static_cast<std::size_t>(i - 1)], std::ios::in | std::ios::out | std::ios::binary);
        if (!file) {
            page_message(std::strerror(errno), "|No puede abrirse la pagina:", i);
            continue;
        }
        file.seekg(0, std::ios::end);
        const auto end = file.tellg();
        if (end < 0) {
            page_message(std::strerror(errno), "|No se puede Acceder a la pag.:", i);
            continue;
        }
        const auto size = static_cast<std::size_t>(end);
        long long at = marker_at(file, size);
        if (at == -2) {
            page_message(std::strerror(errno), "|No se puede Acceder a la pag.:", i);
            continue;
        }
        if (at < 0) continue;   // a page without a marker stays as it is
        std::string text = page_text(i, n);
        const std::size_t marker_end = static_cast<std::size_t>(at) + kPageMarker.size();
        // "Página 3 de 12" takes 14 bytes and gets 4 blanks, which leaves the file's length alone.
        // The two numbers may have 7 digits together: 1000 of 1000 makes 19 bytes and takes the
        // other branch.
        if (text.size() <= kPageMarker.size()) {
            text.resize(kPageMarker.size(), ' ');
        } else {
            // A count that does not fit is written in full: the rest of the page moves along.
            std::string rest(size - marker_end, '\0');
            file.clear();
            file.seekg(static_cast<std::streamoff>(marker_end));
            // Nothing has been written yet, so a failed read leaves the page as it was.
            if (!rest.empty() && !file.read(rest.data(), static_cast<std::streamsize>(rest.size()))) {
                page_message(std::strerror(errno), "|No se puede Acceder a la pag.:", i);
                continue;
            }
            text += rest;
        }
        file.clear();
        // A file stream needs a seek between reading and writing. The text is at least as long as
        // what it replaces, so no old bytes remain at the end.
        file.seekp(static_cast<std::streamoff>(at));
        // Flushed here so that a write error shows now and not unseen when the stream closes.
        if (!file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush())
            page_message(std::strerror(errno), "No puede Actualizarce la Pagina:", i);
    }
}
