#pragma once
// "Importar XML": one client's personal data from an XML file into the form's XmlCliente group,
// then into the client buffer, where the user reviews it before saving.
#include <string>
#include <string_view>
#include <vector>

#include "clients/client_form/form.h"

namespace clients::client_form {

// What reading a file gave: the group, the elements the file held (in the table's order), and,
// when the file could not be read or an element's text has not its form, the step that failed
// ("reading" or "converting") with the reader's error code and why.
struct XmlReading {
    XmlCliente client;
    std::vector<std::string_view> present;
    std::string failed_step;
    int error = 0;
    std::string reason;
};

// Reads a regular file only, never waiting on what is named (a FIFO, a device). A file with a
// DTD, a reference to an entity other than XML's own five, text that is not UTF-8 or a character
// XML does not allow (written as it is or as a reference) fails at "reading". The record is the
// document element when it holds one of the 21 named elements, else the first child element that
// does.
XmlReading read_client_xml(std::string_view path);

// The group into the client buffer by field name: only the elements the file held; a field
// whose element is missing keeps its value.
void copy_into_client(const XmlReading& reading);

// The button: asks for the file, reads it, tells every failure, and copies only a whole reading.
int import_client_xml(ClientForm& f);

}  // namespace clients::client_form
