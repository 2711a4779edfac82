#pragma once
// What the client form's other themes use of its photo routines.
#include <string>

#include "clients/client_form/form.h"

namespace clients::client_form {

// True when the path is the client's own photo file: the file the client's photo is named as, in
// a photo folder of the installation.
bool own_photo_file(ClientForm& f, const std::string& path);

}  // namespace clients::client_form
