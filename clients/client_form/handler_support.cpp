/*
 * Small steps that the button handlers chain together: commit the screen, open a picker, show the
 * record again, or hold the focus. Pickers called as plain functions report through the
 * GlobalRequest and GlobalResponse globals; the numbered ones report through the form's own Run.
 */
#include "clients/client_form/handler_support.h"

#include "outside/datos/globals.h"

namespace clients::client_form {

void commit(ClientForm& f) { f.Update(); }

void redisplay(ClientForm& f, std::string_view label) { f.procedure_window().display(label.empty() ? 0 : f.control(label)); }

bool picked(ClientForm& f, void (*picker)()) {
    if (f.view_only_request()) return false;
    // Set right before the call, because the picker receives no mode argument.
    GlobalRequest = SelectRecord;
    picker();
    return GlobalResponse == RequestCompleted;
}

bool picked(ClientForm& f, void (*picker)(std::int32_t), std::int32_t argument) {
    if (f.view_only_request()) return false;
    GlobalRequest = SelectRecord;
    picker(argument);
    return GlobalResponse == RequestCompleted;
}

bool picked(ClientForm& f, int number) { return f.Run(number, SelectRecord) == RequestCompleted; }

int stay_on(ClientForm& f, std::string_view label) {
    f.procedure_window().select(f.control(label));
    return classlib::kLevelNotify;
}

}  // namespace clients::client_form
