#pragma once
// The identity part of the client form as the user types: reactivation, the previous code as the
// document number, the 2D document reader and the reference removal's notice. Each works on the
// client buffer (CLI); the form's handlers (handlers_identity.cpp) show the result.
namespace clients::client_form {

// A client ticked active again has no reason, date or time of leaving; unticking changes nothing.
void clear_leaving_when_active();

// With the parameter "Grab_cod_ant_doc" at 1, the previous code becomes the document number:
// the text one for an alphanumeric document type, the number for a numeric type when the code is
// a number. True when a number was written. Traces each step; the code itself, being a
// document number, is never written to the trace.
bool previous_code_to_document();

// The personal data of a scanned identity document (DOC:LECTOR2D:DATOS) into the client: true
// when a document was read.
bool read_identity_document();

// The notice of "Eliminar Cliente Referencia": the form does not remove a reference itself.
void tell_reference_removal();

}  // namespace clients::client_form
