#include "core/services/customisation.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/xventanas_editor.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "outside/runtime/window.h"

rt::Shared<std::uint8_t> TraduccionesCargadas{"TraduccionesCargadas"};

namespace {

namespace ctl = rt::control_type;

// Controls whose text, as the catalogue keeps it, is their display picture.
bool text_is_picture(int type) {
    switch (type) {
        case ctl::Entry: case ctl::Spin: case ctl::Combo: case ctl::DropList: case ctl::DropCombo:
            return true;
        default:
            return false;
    }
}

std::string control_text(const rt::Control& c) { return text_is_picture(c.type) ? c.picture : c.text; }

void set_control_text(rt::Control& c, std::string_view text) {
    (text_is_picture(c.type) ? c.picture : c.text) = text;
}

// The catalogue's buffers are working state of one call: nothing of them stays behind on the
// thread, where the next reader of those buffers would take it for its own.
class ClearedOnExit {
public:
    ClearedOnExit(std::initializer_list<datos::Record*> records) : records_(records) {}
    ClearedOnExit(const ClearedOnExit&) = delete;
    ClearedOnExit& operator=(const ClearedOnExit&) = delete;
    ~ClearedOnExit() {
        for (datos::Record* r : records_) r->clear();
    }

private:
    std::vector<datos::Record*> records_;
};

bool is_justification(char j) { return j == 'L' || j == 'R' || j == 'C' || j == 'D'; }

// The failed operation's reason as the database layer gave it, else the runtime's text.
std::string failure_text(const rt::ErrorState& e) { return e.file_text.empty() ? e.text : e.file_text; }

// The labels of the controls that have some change in the catalogue; compared as the catalogue's
// keys are (case ignored), so a label matches however the editor wrote it.
class ChangedLabels {
public:
    // Adds the first column of every row; false (after telling the user) when the query failed.
    bool load(std::string_view sql, const db::Params& params) {
        if (SQL_.EXEC(sql, params) != 0) {
            rt::stop("Error a cargar la lista de controles de la ventana. " + failure_text(rt::error_state()));
            return false;
        }
        while (SQL_.NEXT() == 0) labels_.emplace_back(rt::clip(SQL_.COL(1)));
        SQL_.CLOSE();
        return true;
    }
    void sort() { std::sort(labels_.begin(), labels_.end(), less); }
    bool contains(std::string_view label) const {
        return std::binary_search(labels_.begin(), labels_.end(), std::string(rt::clip(label)), less);
    }
    std::size_t size() const { return labels_.size(); }

private:
    static bool less(const std::string& a, const std::string& b) { return rt::compare_nocase(a, b) < 0; }
    std::vector<std::string> labels_;
};

// Both control tables carry the same change fields; a row of either applies the same way.
template <typename Row>
bool applies_to(const Row& row, std::uint8_t request) {
    return row.Flag_Req_Siempre || (request == InsertRecord && row.Flag_Req_Alta) ||
           (request == ChangeRecord && row.Flag_Req_Cambio) || (request == DeleteRecord && row.Flag_Req_Baja) ||
           (request == ViewRecord && row.Flag_Req_Ver);
}

template <typename Row>
void apply_attributes(rt::Window& window, rt::Control& c, const Row& row, std::uint8_t request) {
    c.hidden = row.Flag_Oculto != 0;
    c.required = row.Flag_Requerido != 0;
    c.disabled = row.Flag_Deshabilitado != 0;
    set_control_text(c, std::string_view(row.Texto));
    if (request == InsertRecord && !row.Valor_Defecto.is_blank()) {
        // As if the user had typed it: the field gets the value too.
        c.screen = std::string_view(row.Valor_Defecto);
        window.update(c.number);
    }
}

template <typename Row>
void apply_position(rt::Control& c, const Row& row) {
    c.x = row.Pos_X;
    c.y = row.Pos_Y;
    c.width = row.Ancho;
    c.height = row.Alto;
    const char j = std::string_view(row.Justificacion).front();
    if (is_justification(j)) c.justify = j;
}

// The current user's groups, in the order the server gives them.
std::vector<std::int32_t> user_groups(std::int32_t user) {
    std::vector<std::int32_t> groups;
    if (SQL_.EXEC("SELECT UGrpNo FROM Seg_UserInGroup WHERE UserNo = ?", {static_cast<std::int64_t>(user)}) != 0) {
        Dbg_Traza("No se pudieron leer los grupos del usuario " + std::to_string(user) + ": " +
                  failure_text(rt::error_state()));
        return groups;
    }
    while (SQL_.NEXT() == 0) groups.push_back(static_cast<std::int32_t>(rt::Value(SQL_.COL(1)).integer()));
    SQL_.CLOSE();
    return groups;
}

bool fetch_user_row(const std::string& window_id, std::int32_t user_or_group, const std::string& label) {
    XVNIU.clear();
    XVNIU.Id_Ventana = window_id;
    XVNIU.Id_Usuario = static_cast<std::int16_t>(user_or_group);
    XVNIU.Nombre = label;
    return Access_XVENTANAS_ITEMS_USERS.TryFetch(XVNIU_PORID) == 0;
}

// One catalogue row on its control. `kind` names the row in the trace ("global", "por grupo");
// gated rows change the attributes only under the request flags they carry.
template <typename Row>
void apply_row(rt::Window& window, rt::Control& c, const Row& row, std::uint8_t request, const std::string& kind,
               bool gated) {
    if (row.Flag_Modif == 1) {
        Dbg_Traza("Se encontro una modificación " + kind + ".");
        if (!gated || applies_to(row, request)) apply_attributes(window, c, row, request);
    }
    if (row.Flag_Modif_Pos == 1) {
        Dbg_Traza("Se encontro una modificación de la posición " + kind + ".");
        apply_position(c, row);
    }
}

void customise_control(rt::Window& window, rt::Control& c, const std::string& window_id, std::uint8_t request) {
    const std::string& label = c.label;
    Dbg_Traza("Se va a modificar el control: " + label + " id:" + std::to_string(c.number));

    XVNI.clear();
    XVNI.Id_Ventana = window_id;
    XVNI.Nombre = label;
    if (Access_XVENTANAS_ITEMS.TryFetch(XVNI_PORID) == 0) apply_row(window, c, XVNI, request, "global", true);

    const std::int32_t user = Security_.CurrentUser(1);
    for (std::int32_t group : user_groups(user)) {
        Dbg_Traza("Buscando modificaciones del usuario: " + std::to_string(user) + " por el grupo: " +
                  std::to_string(group));
        if (fetch_user_row(window_id, group, label)) apply_row(window, c, XVNIU, request, "por grupo", true);
    }
    // A user's own row holds whatever the request.
    if (fetch_user_row(window_id, user, label)) apply_row(window, c, XVNIU, request, "por usuario", false);
}

// What an opening takes of a window's catalogue row, kept per connection while nothing could
// have changed the table: every opening of every window asks for it.
struct KeptWindowRow {
    db::ChangeStamp stamp;
    bool found = false;
    std::string title;
};
constexpr std::size_t kKeptWindowRows = 256;
thread_local std::unordered_map<std::string, KeptWindowRow> t_window_rows;

// The window's title from its row; empty when it has no row or the row could not be read.
std::optional<std::string> window_row_title(const std::string& id) {
    const std::optional<db::ChangeStamp> stamp = db::thread_connection().change_stamp(XVENTANAS.sql_name());
    if (auto it = t_window_rows.find(id); stamp && it != t_window_rows.end() && it->second.stamp == *stamp) {
        if (!it->second.found) {
            rt::set_error(rt::kRecordNotFound);
            return std::nullopt;
        }
        rt::clear_error();
        return it->second.title;
    }
    XVN.clear();
    XVN.Id_Ventana = id;
    const int rc = Access_XVENTANAS.TryFetch(XVN_PORID);
    if (rc != 0 && rc != rt::kRecordNotFound) return std::nullopt;
    std::optional<std::string> title;
    if (rc == 0) title = std::string(std::string_view(XVN.Titulo));
    if (stamp) {
        if (t_window_rows.size() >= kKeptWindowRows) t_window_rows.clear();
        t_window_rows[id] = KeptWindowRow{*stamp, title.has_value(), title.value_or("")};
    }
    return title;
}

}  // namespace

void xVentanas_Aplicar(std::string_view window_id, std::uint8_t request, std::int32_t first_control,
                       std::int32_t last_control) {
    rt::Window* window = rt::current_window();
    if (!window) return;
    const std::string id(rt::clip(window_id));
    const ClearedOnExit scratch{&XVN, &XVNI, &XVNIU};

    if (Access_XVENTANAS.Open() != 0) return;
    const std::optional<std::string> title = window_row_title(id);
    if (!title) {
        // Without a window row nothing of the window changes, whatever its control rows say.
        Access_XVENTANAS.Close();
        return;
    }
    window->title = *title;

    Access_XVENTANAS_ITEMS.Open();
    Access_XVENTANAS_ITEMS_USERS.Open();
    Dbg_Traza("Antes de buscar los controles que se modificaron para la el procedimiento: " + id);

    ChangedLabels labels;
    labels.load("SELECT Nombre FROM xVentanas_Items WHERE Id_Ventana = ? AND (Flag_Modif = 1 OR Flag_Modif_Pos = 1) ",
                {id});
    Dbg_Traza("se cargaron " + std::to_string(labels.size()) + " controles para modificar del tipo globales.");
    // The users table keeps shorter ids: look for the id as it would have been stored there.
    XVNIU.Id_Ventana = id;
    labels.load(
        "SELECT Nombre FROM xVentanas_Items_Users WHERE Id_Ventana = ? AND (Flag_Modif = 1 OR Flag_Modif_Pos = 1) ",
        {XVNIU.Id_Ventana.param()});
    labels.sort();
    Dbg_Traza("se cargaron en total con los controles del usuario: " + std::to_string(labels.size()) +
              " para modificar. PrimerCampo: " + std::to_string(first_control) +
              " UltimoCampo: " + std::to_string(last_control));

    for (std::int32_t n = first_control; n <= last_control; ++n) {
        if (n == 0) continue;
        rt::Control* c = window->control(n);
        const int type = c ? c->type : 0;
        Dbg_Traza("Control: " + std::to_string(n) + " Tipo: " + std::to_string(type));
        if (type == 0 || !labels.contains(c->label)) continue;
        customise_control(*window, *c, id, request);
    }

    Access_XVENTANAS_ITEMS_USERS.Close();
    Access_XVENTANAS_ITEMS.Close();
    Access_XVENTANAS.Close();
    window->refresh();
}

namespace {

// The window's own row; false when it is not there and could not be added.
bool register_window(const rt::Window& window, const std::string& id) {
    XVN.clear();
    XVN.Id_Ventana = id;
    const int found = Access_XVENTANAS.TryFetch(XVN_PORID);
    if (found == 0) return true;
    if (found != rt::kRecordNotFound) {
        Dbg_Traza("No se pudo buscar la ventana " + id + " en XVENTANAS: " + failure_text(rt::error_state()));
        return false;
    }
    XVN.clear();
    XVN.Id_Ventana = id;
    XVN.Titulo = window.title;
    return Access_XVENTANAS.Insert() == 0;
}

// A control's row, when it has none yet; false when it could not be looked up or added.
bool register_control(const rt::Control& c, const std::string& id) {
    XVNI.clear();
    XVNI.Id_Ventana = id;
    XVNI.Nombre = c.label;
    const int found = Access_XVENTANAS_ITEMS.TryFetch(XVNI_PORID);
    if (found == 0) return true;   // registered before: left as it is
    if (found != rt::kRecordNotFound) {
        Dbg_Traza("No se pudo buscar el control " + c.label + " en xVentanas_Items: " +
                  failure_text(rt::error_state()));
        return false;
    }
    const std::string colour = std::to_string(c.font_color);
    XVNI.clear();
    XVNI.Id_Ventana = id;
    XVNI.Nro_Control = c.number;
    XVNI.Nombre = c.label;
    XVNI.Texto = control_text(c);
    XVNI.Tipo = static_cast<std::int16_t>(c.type);
    XVNI.Font_Nombre = c.font_name;
    XVNI.Font_Tamanio = c.font_size;
    XVNI.Font_Color = colour;
    XVNI.Font_Estilo = c.font_style;
    XVNI.Font_Color_Orig = colour;
    XVNI.Color_Fondo = static_cast<std::int32_t>(c.background);
    XVNI.Pos_X = c.x;
    XVNI.Pos_Y = c.y;
    XVNI.Ancho = c.width;
    XVNI.Alto = c.height;
    if (is_justification(c.justify)) XVNI.Justificacion = std::string(1, c.justify);
    XVNI.Valor_Defecto = rt::clip(c.screen);
    XVNI.Flag_Oculto = c.hidden ? 1 : 0;
    XVNI.Flag_Requerido = c.required ? 1 : 0;
    XVNI.Flag_Deshabilitado = c.disabled ? 1 : 0;
    // The change flags stay 0: a new row changes nothing until the editor says so.
    return Access_XVENTANAS_ITEMS.Insert() == 0;
}

}  // namespace

void xVentanas_Registrar(std::string_view window_id) {
    rt::Window* window = rt::current_window();
    if (!window) return;
    const std::string id(rt::clip(window_id));
    const ClearedOnExit scratch{&XVN, &XVNI};

    if (Access_XVENTANAS.Open() != 0) return;
    if (register_window(*window, id) && Access_XVENTANAS_ITEMS.Open() == 0) {
        bool all_registered = true;
        const int first = rt::thread_number() == 1 ? -1000 : window->first_control();
        for (int n = first; n <= window->last_control(); ++n) {
            const rt::Control* c = n == 0 ? nullptr : window->control(n);
            // A control without a label cannot be found again by it.
            if (!c || c->type == 0 || c->label.empty()) continue;
            if (!register_control(*c, id)) all_registered = false;
        }
        if (all_registered) rt::start([id] { XVENTANAS_CONFIG_CALL(id); });
        Access_XVENTANAS_ITEMS.Close();
    }
    Access_XVENTANAS.Close();
}

void Idioma_Cargar() {
    {
        // Marked before anything else, so that a failure below is not retried by the next window.
        static std::mutex guard;
        std::lock_guard lock(guard);
        if (TraduccionesCargadas == 1) return;
        TraduccionesCargadas = 1;
    }
    const auto language = static_cast<std::uint8_t>(XPARAM.Get("Idioma").integer());
    GLO.ID_IDIOMA = language;
    if (language == 0) return;

    if (Access_TAB_IDIOMAS_TRAD.Open() != 0) return;
    TIDIT.clear();
    TIDIT.Id_Idioma = language;
    if (Access_TAB_IDIOMAS_TRAD.Set(TIDIT_PORID) == 0) {
        while (Access_TAB_IDIOMAS_TRAD.TryNext() == 0 && TIDIT.Id_Idioma == language)
            Translator.AddTranslation(rt::clip(std::string_view(TIDIT.Texto)),
                                      rt::clip(std::string_view(TIDIT.Traduccion)));
    }
    Access_TAB_IDIOMAS_TRAD.Close();
    TIDIT.clear();
}
