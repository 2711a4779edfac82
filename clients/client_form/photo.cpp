// The client form's photo: found when the form opens, taken with "Tomar / Editar Foto". Each run
// works on the form's picture control, so the picture shown is the one the routines hold.
#include "clients/client_form/photo.h"
#include "clients/photos/photo_routines.h"

namespace clients::client_form {

namespace {

using photos::PhotoRoutines;

// The routines over the form's picture and its photo locals, which they hand back when done.
template <typename Step>
int with_photo(ClientForm& f, Step step) {
    PhotoRoutines r(photos::Place::Form, f.procedure_window(), "?FOTOIMAGE");
    if (!r.attach()) return 0;
    r.Foto = f.Foto;
    r.CarpetaFoto = f.CarpetaFoto;
    r.CarpetaFotoLocal = f.CarpetaFotoLocal;
    step(r);
    f.Foto = r.Foto;
    f.CarpetaFoto = r.CarpetaFoto;
    f.CarpetaFotoLocal = r.CarpetaFotoLocal;
    return 0;
}

int take_photo(ClientForm& f) {
    f.Update();
    return with_photo(f, [](PhotoRoutines& r) { r.TomarFoto(); });
}

[[maybe_unused]] const bool registered = add_handlers({{"?TOMARFOTO", rt::event::Accepted, take_photo}});

}  // namespace

int LeerFoto(ClientForm& f) {
    return with_photo(f, [&](PhotoRoutines& r) { r.LeerFoto(f.request()); });
}

bool own_photo_file(ClientForm& f, const std::string& path) {
    bool own = false;
    with_photo(f, [&](PhotoRoutines& r) { own = r.own_photo_file(path); });
    return own;
}

}  // namespace clients::client_form
