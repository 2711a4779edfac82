// The documents attached to a voucher (Cbtes_Doc), edited in place, a file loaded into a row and a
// row's file opened for viewing; and the attachment-type picker (Tab_Adjuntos_Tipos:Elegir).
#include <filesystem>
#include <string>

#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"
#include "vouchers/windows/document_copies.h"
#include "vouchers/windows/windows.h"

namespace resources {

using namespace rt;
using pickers::on;

// The four columns of the list format stand in the same order as the columns of kCbtesDoc, so a
// change in one has to be made in the other. DocumentsWindow finds the buttons by these labels.
const rt::Lazy<WindowDecl> CBTES_DOC([] { return WindowDecl{
    .label = "CBTES_DOC$WINDOW",
    .title = "Documentos Adjuntos de Cbtes",
    .icon = {},
    .width = 470,
    .height = 200,
    .controls = {
        list("?List")
            .with_format("26R(2)|M~Item~C(0)@n-7@40R(2)|M~Fecha~C(0)@d17@300L(2)|M~Descripción~C(0)@s100@"
                         "80L(2)|M~Extensión~C(0)@s20@")
            .with_msg("Recorriendo Registros")
            .at(4, 4, 462, 170),
        button("?INSERT:2", "&Agregar").with_icon("a.ico").at(4, 180, 50, 16),
        button("?CHANGE:2", "&Cambiar").with_icon("c.ico").at(58, 180, 50, 16),
        button("?DELETE:2", "&Borrar").with_icon("b.ico").at(112, 180, 50, 16),
        button("?CLOSE", "Salir").with_icon("salir.ico").at(416, 180, 50, 16),
        button("?ADJUNTAR", "Adjuntar Documento").with_icon("Attachment.ico").at(220, 180, 90, 16),
        button("?VERDOC", "Ver Documento").with_icon("Ver.ico").at(314, 180, 80, 16),
    },
}; });

const rt::Lazy<WindowDecl> TAB_ADJUNTOS_TIPOS([] { return pickers::quick_window({
    .label = "TAB_ADJUNTOS_TIPOS$QUICKWINDOW",
    .title = "Elegir un Tipos de Documentos Adjuntos",
    .format = "60L(2)|M~Código~C(0)@s10@269L(2)|M~Descripción~C(0)@s100@12C(2)|M~Activo~C(0)@n3B@",
    .select_icon = "elegir.ico",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").entry("TAT:DESCRIPCION", "@s100"),
        on("(+)").entry("TAT:DESCRIPCION", "@s100"),
        on("Por Código (incluye inactivos)").entry("TAT:ID_TIPO_ADJ", "@s10"),
    },
}); });

}  // namespace resources

namespace {

using reference::tab;

// The first two tabs show only active types and differ in contains() on the second. The third has
// no filter, so an inactive type can still be found by its code.
const rt::Lazy<reference::SelectBrowseDesc> kAdjuntosTipos([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Adjuntos_Tipos:Elegir",
    .window = &resources::TAB_ADJUNTOS_TIPOS,
    .table = &TAB_ADJUNTOS_TIPOS,
    .columns = {"TAT:ID_TIPO_ADJ", "TAT:DESCRIPCION", "TAT:ACTIVO"},
    .tabs = {
        tab("Por Descripción").key(TAT_PORDESCRIP).filter_locator("TAT:DESCRIPCION").filter("(TAT:Activo = 1)"),
        tab("(+)").key(TAT_PORDESCRIP).filter_locator("TAT:DESCRIPCION").contains().filter("(TAT:Activo = 1)"),
        tab("Por Código (incluye inactivos)").key(TAT_PORID).entry_locator("TAT:ID_TIPO_ADJ"),
    },
    .remember_tab = true,
}; });

class DocumentsWindow;
// Declared ahead because the descriptor below calls it, while its body needs the complete class.
std::int32_t voucher_of(reference::SelectBrowse& w);

// The condition and prime use the same voucher id: the first limits the list to that voucher, the
// second puts the id into a new row, so that an added document belongs to the list it was added
// from.
const rt::Lazy<reference::SelectBrowseDesc> kCbtesDoc([] { return reference::SelectBrowseDesc{
    .procedure = "Cbtes_Doc",
    .window = &resources::CBTES_DOC,
    .table = &CBTES_DOC,
    .columns = {"CBTD:ITEM", "CBTD:FECHA_D", "CBTD:DESCRIPCION", "CBTD:EXTENSION"},
    .hot_fields = {"CBTD:ID_TRANS"},
    .tabs = {tab("Documentos").key(CBTD_PORID).filter_locator("CBTD:ITEM").without_entry()},
    .select = {},
    .close = "?CLOSE",
    .sheet = {},
    .sql_filter = {.when = reference::SqlFilter::Open,
                   .condition = [](reference::SelectBrowse& w) {
                       // The descriptor is not tied to one window, so the id is asked of the
                       // window when the condition is built, and it travels as a parameter, not as
                       // SQL text.
                       return reference::SqlCondition{"+A.ID_TRANS = ?", {std::int64_t{voucher_of(w)}}};
                   }},
    .edit_in_place = reference::EditInPlaceUpdates{
        .columns = {1, 2, 3},
        .insert = "?INSERT:2",
        .change = "?CHANGE:2",
        .remove = "?DELETE:2",
        .prime = [](reference::SelectBrowse& w) { CBTD.ID_TRANS = voucher_of(w); }},
}; });

// Adds loading and viewing to the browse. Both go through highlighted(), which fills the CBTD
// record, and then work on that record: attach() changes it and saves it, view() only copies from
// it.
class DocumentsWindow final : public reference::SelectBrowse {
public:
    DocumentsWindow(std::int32_t id, std::uint8_t no_change) : SelectBrowse(kCbtesDoc), id_(id), no_change_(no_change) {}

    std::int32_t voucher() const { return id_; }

    int TakeAccepted() override {
        // Read before the base class handles the event, so the comparison below uses the control
        // that raised it. The base result is returned whatever attach() or view() does.
        const int f = field();
        const int rc = SelectBrowse::TakeAccepted();
        if (f != 0 && f == control("?ADJUNTAR")) attach();
        else if (f != 0 && f == control("?VERDOC")) view();
        return rc;
    }

protected:
    void BeforeRegistration() override {
        rt::Window& w = procedure_window();
        // Only the controls that change data are listed, so viewing and closing stay available. A
        // view request disables them and no_change hides them; the two tests are independent and
        // both may apply.
        for (const char* b : {"?INSERT:2", "?CHANGE:2", "?DELETE:2", "?ADJUNTAR"}) {
            rt::Control* c = w.find(b);
            if (!c) continue;
            if (Request == ViewRecord) c->disabled = true;
            if (no_change_ == 1) c->hidden = true;
        }
        SelectBrowse::BeforeRegistration();
    }

private:
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : -1;
    }

    // The highlighted row again, with its document; false when there is none.
    bool highlighted() {
        if (BrowseList.Records() == 0) return false;
        // The fetch is given only a key, so the row's values have to be in the record before it
        // runs.
        BrowseList.UpdateViewRecord();
        return Access_CBTES_DOC.TryFetch(CBTD_PORID) == 0;
    }

    // A cancelled dialog leaves GLO.ARCHIVOASCII empty and the row alone. The document and its
    // extension are first set in the CBTD record and reach the table only through TryUpdate, so a
    // file that is too large or cannot be loaded leaves the stored row as it was.
    void attach() {
        GLO.ARCHIVOASCII = std::string();
        const auto chosen = rt::ask_file(
            rt::FileDialog{.title = "Elegir Archivo", .file = {}, .filter = "JPG|*.JPG|PDF|*.PDF|Todos|*.*", .save = false});
        if (!chosen) return;
        GLO.ARCHIVOASCII = *chosen;
        if (!highlighted()) return;
        const std::string name(rt::clip(*chosen));
        const std::int64_t limit = vouchers::document_size_limit();
        // The size first: a file past the limit is never read into memory.
        std::error_code ec;
        // symlink_status does not follow links. Anything but a regular file skips the size
        // comparison and goes to FILETOBLOB, whose nonzero answer is reported.
        const auto status = std::filesystem::symlink_status(name, ec);
        const bool regular = !ec && std::filesystem::is_regular_file(status);
        const std::uintmax_t size = regular ? std::filesystem::file_size(name, ec) : 0;
        // The limit itself is allowed: with 1,024,000 a file of that size passes and one of
        // 1,024,001 is refused. The cast cannot turn a negative number into a huge one, because
        // the limit is always positive.
        if (regular && !ec && size > static_cast<std::uintmax_t>(limit)) {
            too_large(limit);
        } else if (FILETOBLOB(name, CBTD.DOCUMENTO) != 0) {
            rt::message(name + " no fue copiado -  ERRORCODE: " + std::to_string(rt::error_code()) + "|" +
                        rt::error_state().file_text);
        } else if (static_cast<std::int64_t>(CBTD.DOCUMENTO.size()) > limit) {
            too_large(limit);   // it grew after its size was read
        } else {
            // Replaced only once the document is loaded, so the two stay matched: "scan.jpeg"
            // stores ".JPEG", and a name without an extension clears the old one.
            if (!name.empty()) CBTD.EXTENSION = vouchers::document_extension(name);
            if (Access_CBTES_DOC.TryUpdate() != 0) {
                const rt::ErrorState& e = Access_CBTES_DOC.LastError();
                rt::message("ERROR al Actualizar Cbtes_Doc: " + std::string(rt::clip(e.file_text)) + " - " +
                            std::string(rt::clip(e.text)));
            }
        }
        // Runs after refusals and errors too, since CBTD may by then differ from the stored row.
        BrowseList.ResetFromFile();
    }

    static void too_large(std::int64_t limit) {
        rt::message("El archivo seleccionado no puede superar los " + std::to_string(limit) + " bytes  de tamaño", "ATENCION",
                    rt::Icon::Question);
    }

    // Each call writes a new copy, and nothing is read back from it, so changes made in the viewer
    // do not reach the record. An extension outside the viewable list gives a copy without one,
    // such as "TempDoc-1", which is still handed to the opener.
    void view() {
        if (!highlighted()) return;
        std::string why;
        const std::string copy = copies_.write(std::string_view(CBTD.EXTENSION), CBTD.DOCUMENTO.bytes(), why);
        if (copy.empty()) {
            rt::message("ERROR al copiar el BLOB: " + why);
            return;
        }
        if (!rt::open_own_file(copy)) rt::message("No se pudo abrir el documento.|" + rt::error_state().file_text);
    }

    std::int32_t id_;
    std::uint8_t no_change_;
    vouchers::ViewCopies copies_;   // declared last: the copies go when the window does
};

// The cast is unchecked: kCbtesDoc may only be used by a DocumentsWindow.
std::int32_t voucher_of(reference::SelectBrowse& w) { return static_cast<DocumentsWindow&>(w).voucher(); }

}  // namespace

// View-only use is not an argument here; it is taken from Request while the window is being
// prepared.
void Cbtes_Doc(std::int32_t id_trans, std::uint8_t no_change) {
    core::run_window_procedure<DocumentsWindow>(id_trans, no_change);
}
void Tab_Adjuntos_Tipos_Elegir() { reference::run_select_browse(kAdjuntosTipos); }
