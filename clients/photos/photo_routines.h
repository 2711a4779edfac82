#pragma once
// The photo routines of a window that shows a client's photo: the client form and the photo
// window each run their own copy, told apart by `Place`.
//
// Files: the photo is "<name>.jpg" in up to two folders (parameters "Cli_Fotos_Dir" shared and
// "Cli_Fotos_Dir_Loc" local); with "Cli_Fotos_Base" not 0 it is also row (client, 1) of
// Clientes_Fotos. Names come from the client (rule "Cli_Foto_Formato": 1 document, 2 file number,
// otherwise client number) and stay inside their folder: a name with a separator, "..", a control
// character or nothing before ".jpg" is refused, no routine writes a file that another client's
// record names as its photo, and a photo file that is a symbolic link is neither read nor written.
#include <cstdint>
#include <string>
#include <vector>

#include "outside/kits/image_control.h"

namespace rt {
class Window;
}

namespace clients::photos {

enum class Place { Form, PhotoWindow };

// The configured capture program: its absolute path under [Fotos] Programa in Ventanas.cfg.
std::string capture_program();

class PhotoRoutines {
public:
    // The picture control and, for the photo window, the placeholder picture shown without a photo.
    PhotoRoutines(Place place, rt::Window& window, std::string image_control, std::string placeholder = {});

    // Binds the image kit to the picture control; false when the window has no such control.
    bool attach();
    int LeerFoto(int request = 0);
    int MostrarFoto();
    int GuardarFoto();
    int FormatoFoto();
    // "Tomar Foto": the capture program fills the photo files, the database gets the new photo.
    void TomarFoto();
    // The client's own photo file (a file under a photo folder named as the client's photo).
    bool own_photo_file(const std::string& path);

    kits::CFIImageControlClass FotoImage;
    std::string Foto, CarpetaFoto, CarpetaFotoLocal;   // Loc:Foto, Loc:CarpetaFoto, Loc:CarpetaFotoLocal

private:
    void load_folders();
    // The folder check before a capture or in GuardarFoto: false stops the step.
    bool check_folders(bool capture);
    std::vector<std::string> targets() const;
    bool taken_by_other(const std::string& path) const;
    // The file name the client's photo has by the rule; empty for rule 1 without a document.
    std::string client_photo_name(long rule) const;
    // Stores the photo file as row (client, 1): the file read first, then the old row replaced in
    // one transaction, so that a failure leaves the old photo.
    void store(const std::string& path, bool stamp);
    // The picture from the photo file or from the photo row's BLOB; a picture too large to show
    // is refused with a message.
    bool load_file(const std::string& path);
    bool load_stored();
    bool loaded(int result, const std::string& path);
    void trace(const std::string& text) const;
    bool in_database() const;

    Place place_;
    rt::Window& window_;
    std::string image_control_, placeholder_;
};

// True when the name stays inside its folder: not empty before ".jpg", no "/" or "\", no "..",
// no control characters.
bool safe_photo_name(const std::string& name);

}  // namespace clients::photos
