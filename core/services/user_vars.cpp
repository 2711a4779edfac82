#include "core/services/user_vars.h"

#include <functional>

#include "core/startup/startup.h"
#include "outside/datos/field_use.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace {

std::string padded(std::string_view value) { return rt::fit_string(value, kUserVarValueSize); }

std::string failure_text(const rt::ErrorState& e) { return e.file_text.empty() ? e.text : e.file_text; }

// Updates the value of the row whose key `set_key` puts in the buffer, or adds the row; `silent`
// uses the forms that report nothing. Closes the table and leaves the buffer clear: callers read
// the values they are given, never the buffer.
void write_value(datos::FileManager& file, const datos::Key& key, const std::function<void()>& set_key,
                 datos::CString& valor, std::string_view value, bool silent) {
    set_key();
    if (file.TryFetch(key) == 0) {
        valor = value;
        silent ? file.TryUpdate() : file.Update();
    } else {
        set_key();
        valor = value;
        silent ? file.TryInsert() : file.Insert();
    }
    file.Close();
    file.buffer().clear();
}

// ---- Seg_Usuarios_Var ----

// Silent open; a failure is shown once here and the caller goes on with its defaults.
bool open_user_vars() {
    if (Access_SEG_USUARIOS_VAR.TryOpen() == 0) return true;
    rt::message("Error al intentar abrir Seg_Usuarios_Var:" + failure_text(Access_SEG_USUARIOS_VAR.LastError()));
    return false;
}

void set_user_var_key(std::int16_t preset, std::string_view procedure, std::string_view variable) {
    SUV.clear();
    SUV.Id_Usuario = static_cast<std::int16_t>(Security_.CurrentUser(1));
    SUV.Procedimiento = rt::clip(procedure);
    SUV.Id_Preset = preset;
    SUV.Variable = rt::clip(variable);
}

// ---- TAB_PC_VAR ----

void set_pc_var_key(std::string_view module, std::string_view procedure, std::string_view variable) {
    PC.clear();
    PC.Nombre_Pc = NombrePC.get();
    PC.Modulo = rt::clip(module);
    PC.Procedimiento = rt::clip(procedure);
    PC.Variable = rt::clip(variable);
}

// ---- The preset window ----

// A control's USE over a field of a record buffer.
rt::WindowDecl preset_window() {
    rt::WindowDecl w;
    w.label = "GUARDAR$SETEOS";
    w.title = "Guardar Seteos de Variables";
    w.controls = {
        rt::control(rt::control_type::Panel, "?PANEL1"),
        rt::prompt("?SUVP:DESCRIPCION:Prompt", "Descripción:"),
        rt::entry("?SUVP:DESCRIPCION").with_use("SUVP:Descripcion").with_picture("@s200"),
        rt::button("?OKBUTTON", "&Aceptar").with_icon("aceptar.ico"),
        rt::button("?CANCELBUTTON", "&Cancelar").with_icon("cancelar.ico"),
    };
    return w;
}

// The highest preset number the user has for the procedure (0 when none), or -1 after telling the
// user why it could not be read: a guessed number could be one already taken.
int highest_preset(std::int32_t user, const std::string& procedure) {
    const char* sql = "SELECT MAX(Id_Preset) FROM Seg_Usuarios_Var_Preset WHERE Id_Usuario = ? AND Procedimiento = ?";
    if (SQL_.EXEC(sql, {static_cast<std::int64_t>(user), procedure}) != 0 || SQL_.NEXT() != 0) {
        const std::string why = rt::error_code() ? failure_text(rt::error_state()) : "la consulta no devolvió filas";
        SQL_.CLOSE();
        rt::message("No se pudo obtener el número del nuevo seteo de " + procedure + ": " + why, "Error",
                    rt::Icon::Stop);
        return -1;
    }
    const auto highest = static_cast<int>(rt::Value(SQL_.COL(1)).integer());
    SQL_.CLOSE();
    return highest;
}

// Adds the preset typed in the window; its number, or 0 when it was not added.
std::int16_t add_preset(std::string_view procedure) {
    const std::int32_t user = Security_.CurrentUser(1);
    SUVP.Procedimiento = rt::clip(procedure);
    const int highest = highest_preset(user, std::string(std::string_view(SUVP.Procedimiento)));
    if (highest < 0) return 0;
    SUVP.Id_Usuario = static_cast<std::int16_t>(user);
    SUVP.Id_Preset = static_cast<std::int16_t>(highest + 1);
    if (Access_SEG_USUARIOS_VAR_PRESET.Insert() != 0) return 0;   // reported by the table manager
    return SUVP.Id_Preset;
}

}  // namespace

void UsuarioVar_Grabar(std::uint8_t use_table, std::int16_t preset, std::string_view procedure,
                       std::string_view variable, std::string_view value) {
    if (use_table == 0) {
        INIMgr->Update(rt::clip(procedure), rt::clip(variable), rt::Value(std::string(value)));
        return;
    }
    if (!open_user_vars()) return;
    // Silent: a failed write loses the value, as the caller expects of a remembered option.
    write_value(Access_SEG_USUARIOS_VAR, SUV_PORUSUPROCVAR, [&] { set_user_var_key(preset, procedure, variable); },
                SUV.Valor, value, true);
}

std::string UsuarioVar_Leer(std::uint8_t use_table, std::int16_t preset, std::string_view procedure,
                            std::string_view variable) {
    if (use_table == 0) return padded(INIMgr->Fetch(rt::clip(procedure), rt::clip(variable)));
    if (!open_user_vars()) return padded({});
    set_user_var_key(preset, procedure, variable);
    std::string value;
    if (Access_SEG_USUARIOS_VAR.TryFetch(SUV_PORUSUPROCVAR) == 0) {
        value = std::string_view(SUV.Valor);
    } else {
        // The INI file seeds the variable once; from now on the row answers.
        value = INIMgr->Fetch(rt::clip(procedure), rt::clip(variable));
        set_user_var_key(preset, procedure, variable);
        SUV.Valor = value;
        Access_SEG_USUARIOS_VAR.Insert();
        value = std::string_view(SUV.Valor);
    }
    Access_SEG_USUARIOS_VAR.Close();
    SUV.clear();
    return padded(value);
}

std::int16_t Preset_Guardar(std::string_view procedure) {
    if (Access_SEG_USUARIOS_VAR_PRESET.Open() != 0) return 0;
    rt::Window window(preset_window(), "Preset:Guardar");
    // The record is not cleared first: the entry starts with the description last read here.
    datos::FieldUse description(SUVP.Descripcion);
    window.bind("SUVP:Descripcion", &description);
    const int ok = window.find("?OKBUTTON")->number;
    const int cancel = window.find("?CANCELBUTTON")->number;

    std::int16_t result = 0;
    window.open();
    while (window.accept()) {
        const rt::Event& e = window.current();
        if (e.event != rt::event::Accepted) continue;
        if (e.control == cancel) {
            result = 0;
            window.close();
        } else if (e.control == ok) {
            // A preset that could not be added leaves the window open to try again or cancel.
            window.update();
            result = add_preset(procedure);
            if (result != 0) window.close();
        }
    }
    Access_SEG_USUARIOS_VAR_PRESET.Close();
    return result;
}

void PcVar_Grabar(std::string_view module, std::string_view procedure, std::string_view variable,
                  std::string_view value) {
    if (Access_TAB_PC_VAR.Open() != 0) return;
    write_value(Access_TAB_PC_VAR, PC_PORID, [&] { set_pc_var_key(module, procedure, variable); }, PC.Valor, value,
                false);
}

std::string PcVar_Leer(std::string_view module, std::string_view procedure, std::string_view variable) {
    if (Access_TAB_PC_VAR.Open() != 0) return padded({});
    set_pc_var_key(module, procedure, variable);
    std::string value;
    if (Access_TAB_PC_VAR.TryFetch(PC_PORID) == 0) value = std::string_view(PC.Valor);
    Access_TAB_PC_VAR.Close();
    PC.clear();
    return padded(value);
}
