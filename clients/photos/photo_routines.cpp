/*
 * Takes, shows, files and stores a client's photo for two hosts, the client form and the photo
 * window, which place_ tells apart. check_folders settles the folders, FormatoFoto then puts the
 * file name in Foto and the full path in CLI.FOTO, and targets joins that name to each folder.
 * LeerFoto brings up an existing photo, while TomarFoto runs the capture program and may pass the
 * result to store for the database. The routines share FotoImage, Foto, the two folder fields and
 * the global CLI and CLIFOT buffers, so CLI must hold the right client before any of them runs.
 */
#include "clients/photos/photo_routines.h"

#include <cstdlib>
#include <filesystem>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/transactions.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/program.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace clients::photos {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kError = "Error";
constexpr std::string_view kFormTrace = "APP: MOLTRA.app. Proc: Clientes:Ficha. Embed: TomarFoto(Button). ";

// A photo file is a regular file at the path itself: a symbolic link is never taken for one.
bool exists(const std::string& path) {
    // With an error code passed in, a path that cannot be examined does not throw; it counts as no
    // photo file.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::symlink_status(path, ec));
}

// Something stands at the path that is not a photo file: a link (even a dangling one), a folder,
// a FIFO.
bool taken_by_non_file(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    return fs::exists(st) && !fs::is_regular_file(st);
}

bool folder_exists(const std::string& path) {
    // Unlike the file tests above, this one follows links, so a folder reached through a link is
    // accepted.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Joining an absolute name would drop the folder altogether: "/fotos" with "/x.jpg" gives
// "/x.jpg". Names must therefore pass safe_photo_name before they come here.
std::string in_folder(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

std::string error_text() {
    const rt::ErrorState& e = rt::error_state();
    return e.file_text.empty() ? e.text : e.text + " " + e.file_text;
}

// Plain digits of the whole number, kept whole however long it is.
std::string digits(double number) { return rt::Value(number).decimal().truncated().to_string(); }

}  // namespace

// Empty when there is no settings manager or no entry for the program.
std::string capture_program() {
    return INIMgr ? std::string(rt::clip(INIMgr->Fetch("Fotos", "Programa"))) : std::string();
}

// The name needs something before the extension, which may be in capitals: "57.jpg" and "57.JPG"
// pass, while ".jpg" fails on its length of 4. Two dots in a row, slashes and control characters
// are refused, so "A/1.jpg" fails.
bool safe_photo_name(const std::string& name) {
    if (name.size() <= 4 || rt::compare_nocase(name.substr(name.size() - 4), ".jpg") != 0) return false;
    if (name.find("..") != std::string::npos) return false;
    // Read as unsigned so that the bytes of accented letters do not turn negative and fall under
    // the control character test.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < ' ' || c == 0x7f) return false;
    return true;
}

PhotoRoutines::PhotoRoutines(Place place, rt::Window& window, std::string image_control, std::string placeholder)
    : place_(place), window_(window), image_control_(std::move(image_control)), placeholder_(std::move(placeholder)) {}

// False when the window lacks the image control or Init answers anything but 1.
bool PhotoRoutines::attach() {
    const rt::Control* c = window_.find(image_control_);
    return c && FotoImage.Init(window_, c->number, place_ == Place::Form ? 0 : 2, 3) == 1;
}

void PhotoRoutines::trace(const std::string& text) const { Dbg_Traza(text); }

bool PhotoRoutines::in_database() const { return XPARAM.Get("Cli_Fotos_Base").real() != 0; }

// Overwrites both folders with the parameters, so a temporary folder chosen by check_folders is
// lost until that method runs again.
void PhotoRoutines::load_folders() {
    CarpetaFoto = std::string(rt::clip(XPARAM.Get("Cli_Fotos_Dir").text()));
    CarpetaFotoLocal = std::string(rt::clip(XPARAM.Get("Cli_Fotos_Dir_Loc").text()));
}

bool PhotoRoutines::check_folders(bool capture) {
    load_folders();
    // With no folder configured the photo window refuses, worded by whether a capture was asked
    // for; the form goes on with a folder of its own.
    if (CarpetaFoto.empty() && CarpetaFotoLocal.empty()) {
        if (place_ == Place::PhotoWindow) {
            rt::message(capture ? "Debe configurar los parámetros de la carpeta para la toma de fotos."
                                : "Debe configurar los parámetros de carpeta para la toma de fotos.",
                        kError, rt::Icon::Exclamation);
            return false;
        }
        // The form always has a folder: the workstation's temporary one.
        const char* temp = std::getenv("TEMP");
        // TEMP comes first, then TMPDIR, then /tmp, and a variable that is set but empty counts as
        // missing. The base is cut to 63 characters before the subfolder is added.
        if (!temp || !*temp) temp = std::getenv("TMPDIR");
        const std::string base(rt::clip(rt::first_chars(temp && *temp ? temp : "/tmp", 63)));
        CarpetaFotoLocal = in_folder(base, "Tavolant");
        CREATEDIRECTORY(CarpetaFotoLocal);
        return true;
    }
    // An empty folder is skipped, but one configured folder that does not exist is enough to
    // refuse, even if the other is good.
    for (const std::string* folder : {&CarpetaFoto, &CarpetaFotoLocal}) {
        if (!folder->empty() && !folder_exists(*folder)) {
            rt::message("La carpeta de fotos es inválida \"" + *folder + "\".", kError, rt::Icon::Exclamation);
            return false;
        }
    }
    return true;
}

// Rule 1 joins document type and number: "DNI" and 30123456 give "DNI 30123456 1.jpg". Rule 2 uses
// LEGAJO, and any other rule the client number, so client 57 gives "57.jpg". An empty result means
// that rule 1 lacks its document data. A blank LEGAJO gives ".jpg", which safe_photo_name later
// refuses.
std::string PhotoRoutines::client_photo_name(long rule) const {
    const std::string type(rt::clip(std::string_view(CLI.ID_TIPO_DOC)));
    const std::string passport(rt::clip(std::string_view(CLI.PASAP_NRO)));
    if (rule == 1) {
        if (!type.empty() && CLI.DOC_NRO != 0) return type + " " + digits(CLI.DOC_NRO) + " 1.jpg";
        // Only the form takes the alphanumeric number.
        if (place_ == Place::Form && !type.empty() && !passport.empty()) return type + " " + passport + " 1.jpg";
        return {};
    }
    if (rule == 2) return std::string(rt::clip(std::string_view(CLI.LEGAJO))) + ".jpg";
    return std::to_string(static_cast<std::int32_t>(CLI.ID_CLIENTE)) + ".jpg";
}

// The return value is 0 in every case; callers learn the outcome from Foto, which is empty after a
// refusal. CLI.FOTO then keeps its earlier path, and targets yields nothing.
int PhotoRoutines::FormatoFoto() {
    const bool form = place_ == Place::Form;
    if (form) trace("FormatoFoto: Ingreso");
    const long rule = static_cast<long>(XPARAM.Get("Cli_Foto_Formato").integer());
    if (form && rule == 2) trace("FormatoFoto: 2");
    if (form && rule != 1 && rule != 2) trace("FormatoFoto: 0");
    const std::string name = client_photo_name(rule);
    if (rule == 1 && name.empty()) {
        rt::message("Debe cargar el tipo y número de documento.", kError, rt::Icon::Exclamation);
        Foto.clear();
        return 0;
    }
    // A name built from the client's data never leaves its folder.
    if (!safe_photo_name(name)) {
        rt::message("El nombre de la foto no es válido: \"" + name + "\"", kError, rt::Icon::Exclamation);
        Foto.clear();
        return 0;
    }
    Foto = name;
    // The record names one path only, in CarpetaFoto when that is set and otherwise in
    // CarpetaFotoLocal, although the photo may be written to both.
    if (!CarpetaFoto.empty()) CLI.FOTO = in_folder(CarpetaFoto, Foto);
    else if (!CarpetaFotoLocal.empty()) CLI.FOTO = in_folder(CarpetaFotoLocal, Foto);
    if (form) trace("FormatoFoto: Salida " + std::string(rt::clip(std::string_view(CLI.FOTO))));
    return 0;
}

// Gives at most two paths, CarpetaFoto's first, and none while Foto is empty.
std::vector<std::string> PhotoRoutines::targets() const {
    std::vector<std::string> out;
    for (const std::string* folder : {&CarpetaFoto, &CarpetaFotoLocal})
        if (!folder->empty() && !Foto.empty()) out.push_back(in_folder(*folder, Foto));
    return out;
}

bool PhotoRoutines::taken_by_other(const std::string& path) const {
    // The path is compared as text with the one stored in other clients' records; the client's own
    // record is left out, so replacing one's own photo is no conflict.
    SQL_.EXEC("SELECT COUNT(*) FROM Clientes WHERE FOTO = ? AND ID_CLIENTE <> ?",
              {path, std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)}});
    const bool taken = SQL_.NEXT() == 0 && std::atoi(SQL_.COL(1).c_str()) != 0;
    SQL_.CLOSE();
    return taken;
}

// The name is worked out afresh from the client's present data, and the path is accepted only if
// it is that very file in one of the photo folders.
bool PhotoRoutines::own_photo_file(const std::string& path) {
    const std::string name = client_photo_name(static_cast<long>(XPARAM.Get("Cli_Foto_Formato").integer()));
    if (!safe_photo_name(name) || !exists(path)) return false;
    load_folders();
    // With nothing configured, the form's temporary folder has to be set again here, or its own
    // photos would not be recognised.
    if (CarpetaFoto.empty() && CarpetaFotoLocal.empty()) check_folders(false);
    std::error_code ec;
    // Both sides are resolved before comparing, so different spellings of one place match:
    // "/fotos/../fotos/57.jpg" equals "/fotos/57.jpg".
    const fs::path wanted = fs::weakly_canonical(path, ec);
    if (ec) return false;
    for (const std::string& folder : {CarpetaFoto, CarpetaFotoLocal}) {
        if (folder.empty()) continue;
        const fs::path own = fs::weakly_canonical(fs::path(folder) / name, ec);
        if (!ec && own == wanted) return true;
    }
    return false;
}

// Only 1 means that the picture is in FotoImage. A picture refused for its size is reported with
// its measures; other failures give no message here, and the caller shows no picture. A stored
// photo has no path, so that part of the text is left out.
bool PhotoRoutines::loaded(int result, const std::string& path) {
    if (result == 1) return true;
    const kits::CFIImageControlClass::Size size = FotoImage.Oversized();
    if (size.width > 0)
        rt::message("La foto es demasiado grande para mostrarla: " + std::to_string(size.width) + " x " +
                        std::to_string(size.height) + " píxeles." + (path.empty() ? "" : "|Foto: " + path),
                    kError, rt::Icon::Exclamation);
    return false;
}

bool PhotoRoutines::load_file(const std::string& path) { return loaded(FotoImage.LoadFile(path), path); }

// Reads the photo from the CLIFOT buffer, so the caller must have fetched the client's row first.
bool PhotoRoutines::load_stored() { return loaded(FotoImage.LoadBlob(std::string(CLIFOT.FOTO.bytes())), {}); }

int PhotoRoutines::MostrarFoto() {
    trace("Entro a Mostrar Foto");
    const std::string path(rt::clip(std::string_view(CLI.FOTO)));
    bool shown = false;
    // Only the form looks in the database, under photo number 1; the photo window shows the file
    // that CLI.FOTO names.
    if (place_ == Place::Form && in_database()) {
        CLIFOT.clear();
        CLIFOT.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
        CLIFOT.NRO = 1;
        if (Access_CLIENTES_FOTOS.TryFetch(CLIFOT_PORID) == 0) shown = load_stored();
        // A client with a photo file and no row yet: the file is shown, as the photo window does.
        else shown = exists(path) && load_file(path);
    } else {
        // A missing or unreadable file shows no picture; the record keeps naming it.
        shown = exists(path) && load_file(path);
    }
    // The zoom needs the picture's measures, so it is set after loading. The area is measured
    // without scroll bars.
    if (shown) {
        kits::Rect area;
        FotoImage.GetClientAreaNoScrollbars(area);
        FotoImage.SetZoom(kits::fit_zoom(area.right, area.bottom, FotoImage.ImageWidth(), FotoImage.ImageHeight()));
    } else {
        // Removes the picture of the client shown before, which would otherwise stay on the
        // screen.
        FotoImage.Clear();
    }
    FotoImage.Draw();
    // The placeholder is the picture's opposite: visible exactly when no photo is shown.
    if (!placeholder_.empty())
        if (rt::Control* p = window_.find(placeholder_)) p->hidden = shown;
    window_.refresh();
    return 0;
}

// Writes the picture now held in FotoImage, not a copy of the file in CLI.FOTO, so a picture has
// to be loaded before the call. FormatoFoto also renews CLI.FOTO on the way.
int PhotoRoutines::GuardarFoto() {
    const bool form = place_ == Place::Form;
    if (form) {
        trace("GuardarFoto: Ingreso");
        load_folders();
        trace("GuardarFoto: Loc:CarpetaFoto " + CarpetaFoto);
        trace("GuardarFoto: Loc:CarpetaFotoLocal " + CarpetaFotoLocal);
    } else {
        trace("Entro a Guardar Foto");
    }
    if (!check_folders(false)) return 0;
    FormatoFoto();
    // Each folder is handled on its own: a refusal or failed write in one does not keep the photo
    // from the other.
    for (const std::string& target : targets()) {
        // The photo window only fills missing files; the form replaces them, but never a file
        // that is another client's photo.
        if (!form && exists(target)) continue;
        if (taken_by_other(target)) {
            rt::message("La foto \"" + target + "\" es de otro cliente.", kError, rt::Icon::Exclamation);
            continue;
        }
        if (FotoImage.SaveAs(target, 2) == 1) {
            if (form) trace("GuardarFoto: cfiObject60.iImage.SaveAs");
            window_.status[1] = "Se guardo la foto en el archivo \"" + target;
            window_.refresh();
        } else {
            rt::display().beep();
            rt::message("No se pudo guardar la foto en la carpeta.|Foto: " + target + "|Error: " +
                            std::to_string(rt::error_code()) + " " + error_text(),
                        kError, rt::Icon::Exclamation);
        }
    }
    return 0;
}

int PhotoRoutines::LeerFoto(int request) {
    const bool form = place_ == Place::Form;
    if (form) {
        trace("LeerFoto: Ingreso");
        // A client being added has no photo to read yet, so the form leaves at once.
        if (request == 1) {
            trace("Salio Leer Foto");
            return 0;
        }
        trace("LeerFoto: ThisWindow.Request <> InsertRecord");
    } else {
        trace("Entro a Leer Foto");
    }
    const std::int32_t client = CLI.ID_CLIENTE;
    if (in_database()) {
        if (form) trace("LeerFoto: Cli_Fotos_Base <> 0");
        // Rows without a picture go first. A row found by the fetch below then holds a photo, and
        // a client who had only an empty row falls through to the search for a file.
        SQL_.EXEC("DELETE FROM Clientes_Fotos WHERE ID_CLIENTE = ? AND FOTO IS NULL", {std::int64_t{client}});
        SQL_.CLOSE();
        CLIFOT.clear();
        CLIFOT.ID_CLIENTE = client;
        CLIFOT.NRO = 1;
        if (Access_CLIENTES_FOTOS.TryFetch(CLIFOT_PORID) == 0) {
            // The stored picture is already in FotoImage, so it can be written to the folders at
            // once. MostrarFoto then draws it again with the zoom fitted and the placeholder
            // hidden.
            if (load_stored()) {
                FotoImage.Draw();
                trace(form ? "LeerFoto: Foto leida de la base existosamente" : "Foto leida de la base existosamente");
                GuardarFoto();
                MostrarFoto();
            }
        } else {
            const std::string path(rt::clip(std::string_view(CLI.FOTO)));
            if (exists(path)) {
                trace("Foto no encontrada en la base pero si en " + path);
            } else {
                trace("Foto no encontrada en la base ni en " + path);
                // The path in the record leads to no file, so the name is built again from the
                // client's data and looked for in CarpetaFoto, then in CarpetaFotoLocal. The first
                // match becomes the record's path.
                FormatoFoto();
                load_folders();
                if (!Foto.empty() && !CarpetaFoto.empty() && exists(in_folder(CarpetaFoto, Foto)))
                    CLI.FOTO = in_folder(CarpetaFoto, Foto);
                else if (!Foto.empty() && !CarpetaFotoLocal.empty() && exists(in_folder(CarpetaFotoLocal, Foto)))
                    CLI.FOTO = in_folder(CarpetaFotoLocal, Foto);
            }
            if (!rt::clip(std::string_view(CLI.FOTO)).empty()) {
                // Here the order is the reverse of the database case: MostrarFoto loads the file
                // into FotoImage, which GuardarFoto then writes out.
                MostrarFoto();
                GuardarFoto();
            }
        }
    } else if (!rt::clip(std::string_view(CLI.FOTO)).empty()) {
        MostrarFoto();
        GuardarFoto();
    }
    window_.display();
    trace("Salio Leer Foto");
    return 0;
}

void PhotoRoutines::TomarFoto() {
    const bool form = place_ == Place::Form;
    if (form) {
        trace(std::string(kFormTrace) + "Ingreso al procedimiento.");
        load_folders();
        trace(std::string(kFormTrace) + "Loc:CarpetaFoto: " + CarpetaFoto + " Loc:CarpetaFotoLocal: " + CarpetaFotoLocal);
    }
    if (!check_folders(true)) return;
    FormatoFoto();
    bool started = true;
    // A refused name leaves Foto empty; the capture is then skipped, but the steps after it still
    // run with the path the record had.
    if (!Foto.empty()) {
        const std::vector<std::string> files = targets();
        // All paths are checked before the program starts, so one refused path stops the whole
        // capture and no folder receives a new photo.
        for (const std::string& f : files) {
            if (taken_by_other(f)) {
                rt::message("La foto \"" + f + "\" es de otro cliente.", kError, rt::Icon::Exclamation);
                return;
            }
            // The capture program would write through a link to wherever it points.
            if (taken_by_non_file(f)) {
                rt::message("La foto \"" + f + "\" no es un archivo común.", kError, rt::Icon::Exclamation);
                return;
            }
        }
        // Each path is one argument of the program: nothing in a name reaches a shell.
        const std::string program = capture_program();
        trace("Captura de foto: " + program);
        // The program gets every target path in one run; any answer but 0 means that it could not
        // be started.
        if (rt::run_program(program, files, true) != 0) {
            trace("No se pudo iniciar la captura de fotos: " + error_text());
            started = false;
        }
    }
    // Read only now because FormatoFoto may have changed CLI.FOTO above.
    const std::string path(rt::clip(std::string_view(CLI.FOTO)));
    if (!form) {
        // After a failed start the photo window leaves everything as it was, while the form goes
        // on and draws the present photo again.
        if (!started) return;
        // Showing comes first because it loads the new file into FotoImage, from which GuardarFoto
        // fills the folder that lacks it. The photo window then stores the file whatever the
        // database parameter says.
        MostrarFoto();
        window_.display();
        GuardarFoto();
        if (exists(path)) store(path, false);
        return;
    }
    // The form stores before it shows: with photos kept in the database MostrarFoto reads the row,
    // and in the other order it would show the former photo.
    if (!path.empty() && in_database() && exists(path)) store(path, true);
    MostrarFoto();
    window_.display();
}

// Replaces the client's photo number 1 with the contents of the file. The date and time are
// written only when stamp is set, which the form asks for and the photo window does not.
void PhotoRoutines::store(const std::string& path, bool stamp) {
    const bool form = place_ == Place::Form;
    const std::string caption = form ? std::string() : std::string(kError);
    std::string bytes;
    if (!exists(path)) {
        rt::message("Imposible leer la foto para guardarla en la base.");
        return;
    }
    // The file is read in full before the transaction opens, so a read error leaves the database
    // untouched.
    if (FILETOBLOB(path, bytes) != 0) {
        rt::message("Error al leer la foto para cargarla en la base." + error_text(), caption);
        return;
    }
    datos::FileManager& photos = Access_CLIENTES_FOTOS;
    // From here on each way out has to close the table again, as the failed transaction below
    // does.
    photos.Open();
    if (TRANS_ABRIR() != 0) {
        rt::message("Error al cargar la foto en la base.|" + std::string(GLO.TRANSERROR.get()), caption);
        photos.Close();
        return;
    }
    // Decides how the transaction ends: TRANS_CERRAR gets 0 to keep the delete and the insert, or
    // 1 to undo both.
    bool ok = true;
    // The old row goes first because the new one takes the same client and photo number.
    if (SQL_.EXEC("DELETE FROM Clientes_Fotos WHERE ID_CLIENTE = ? AND NRO = 1",
                  {std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)}}) != 0) {
        ok = false;
        rt::message("Error al tratar de borrar la foto anterior.", caption);
    } else {
        SQL_.CLOSE();
        CLIFOT.clear();
        CLIFOT.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
        CLIFOT.NRO = 1;
        if (stamp) {
            CLIFOT.FECHA_D = rt::today();
            CLIFOT.FECHA_T = rt::clock();
        }
        // The bytes are moved, not copied, so the local string must not be used after this.
        CLIFOT.FOTO = std::move(bytes);
        if (photos.TryInsert() != 0) {
            ok = false;
            rt::message("Error al cargar la foto en la base.|" + photos.LastError().file_text, caption);
        }
    }
    // Also reached after a failed delete, where the earlier close was passed over. The message
    // after it appears only if no other error was shown, so the user is told once.
    SQL_.CLOSE();
    // Both writes or neither: a failure keeps the photo the client had.
    if (TRANS_CERRAR(ok ? 0 : 1) != 0 && ok) rt::message("Error al cargar la foto en la base.", caption);
    photos.Close();
}

}  // namespace clients::photos
