/*
 * Runs a declared window on copies of the caller's two starting values, logging the selected and
 * accepted events. ?Fijar changes the variables from code, ?Cerrar ends the loop, and the final
 * values and the radios that are on are then gathered into Seen.
 */
#include "testing/option_window.h"

#include "testing/event_log.h"

namespace optwin {
namespace {

// These are places in the control order: two options with their four and two radios take 1 to 8,
// so a control added before the buttons shifts both numbers.
constexpr int kFijar = 9, kCerrar = 10;

// The events a radio's choice gives, by name; others are not logged.
const char* event_name(int event) {
    if (event == rt::event::Accepted) return "accepted";
    return event == rt::event::Selected ? "selected" : nullptr;
}

rt::WindowDecl make_decl() {
    rt::WindowDecl d;
    d.label = "OPCIONES$WINDOW";
    d.title = "Opciones";
    d.mdi = false;
    d.controls = {
        rt::option("?LOC:Tipo", "Tipo").with_use("LOC:Tipo").with({
            rt::radio("?Radio:Retencion", "Retención").with_value("R"),
            rt::radio("?Radio:Percepcion", "&Percepción").with_value("P"),
            rt::radio("?Radio:Otro", "&Otro").with_value("O"),
            rt::radio("?Radio:Anulado", "Anulado").with_value("A").as_disabled(),
        }),
        rt::option("?LOC:Orden", "Orden").with_use("LOC:Orden").with({
            rt::radio("?Radio:Asc", "&Ascendente"),
            rt::radio("?Radio:Desc", "&Descendente"),
        }),
        rt::button("?Fijar", "&Fijar"),
        rt::button("?Cerrar", "&Cerrar"),
    };
    return d;
}

}  // namespace

const rt::WindowDecl& decl() {
    static const rt::WindowDecl d = make_decl();
    return d;
}

Seen run_window(std::string tipo, int orden) {
    Seen seen;
    rt::Window w(decl(), "Prueba:Opciones");
    rt::VarUse<std::string> tipo_use(tipo);
    rt::VarUse<int> orden_use(orden);
    w.bind("LOC:Tipo", &tipo_use);
    w.bind("LOC:Orden", &orden_use);
    while (w.accept()) {
        const rt::Event& e = w.current();
        if (const char* name = event_name(e.event)) seen.log.push_back(event_line(name, w, e));
        if (e.event == rt::event::Accepted && e.control == kFijar) {
            // Both variables change before display(), which is what carries them to the radios; 2
            // stands for the second radio of ?LOC:Orden, whose radios have no value texts.
            tipo = "O";
            orden = 2;
            w.display();
        }
        if (e.event == rt::event::Accepted && e.control == kCerrar) {
            w.response = 1;
            w.close();
        }
    }
    seen.tipo = tipo;
    seen.orden = orden;
    // A first control of 0 skips the loop, and a number with no control behind it is passed over.
    for (int n = w.first_control(); n != 0 && n <= w.last_control(); ++n)
        if (const rt::Control* c = w.control(n); c && c->type == rt::ctl::Radio && c->choice) seen.on.push_back(c->label);
    return seen;
}

}  // namespace optwin
