/*
 * Builds the window's declaration once and runs it in an accept loop on two local variables. The
 * loop logs the named events as they come, and sets the response and closes the window when
 * ?Cerrar is accepted. The variables are copied into Seen once the loop ends.
 */
#include "testing/mnemonic_window.h"

#include "testing/event_log.h"

namespace mnemwin {
namespace {

// Null means the event is left out of the log; the loop tests the pointer before it builds a line.
const char* event_name(int event) {
    switch (event) {
        case rt::event::Accepted: return "accepted";
        case rt::event::Selected: return "selected";
        case rt::event::NewSelection: return "newselection";
        default: return nullptr;
    }
}

rt::WindowDecl make_decl() {
    rt::WindowDecl d;
    d.label = "MNEMONICOS$WINDOW";
    d.title = "Mnemónicos";
    d.mdi = false;
    // The order of this list gives the control numbers the header lists, so a control added in the
    // middle moves the later ones.
    d.controls = {
        rt::option("?LOC:Tipo", "Tipo de Persona:").with_use("LOC:Tipo").with({
            rt::radio("?Radio:J", "&Jurídica").with_value("J"),
            rt::radio("?Radio:F", "&Humana").with_value("F"),
            rt::radio("?Radio:E", "&Embarcación").with_value("E"),
        }),
        rt::prompt("?Prompt:Nombre", "&Nombre:"),
        rt::entry("?LOC:Nombre").with_picture("@s20"),
        rt::sheet("?Sheet").with({
            rt::tab("?Tab:General", "&General").with({
                rt::check("?LOC:Marca", "&Marca").with_use("LOC:Marca"),
                rt::button("?Emitir", "&Emitir").as_hidden(),
            }),
            rt::tab("?Tab:Emails", "&Emails").with({rt::button("?Enviar", "&Enviar")}),
        }),
        rt::group("?Grupo", "&Datos").with({rt::entry("?LOC:Dato").with_picture("@s20")}),
        rt::button("?Cerrar", "&Cerrar"),
    };
    return d;
}

}  // namespace

const rt::WindowDecl& decl() {
    static const rt::WindowDecl d = make_decl();
    return d;
}

Seen run_window() {
    Seen seen;
    std::string tipo = "F";
    int marca = 0;
    rt::Window w(decl(), "Prueba:Mnemonicos");
    // The uses refer to tipo and marca themselves, so a choice made in the window shows up in
    // these locals.
    rt::VarUse<std::string> tipo_use(tipo);
    rt::VarUse<int> marca_use(marca);
    w.bind("LOC:Tipo", &tipo_use);
    w.bind("LOC:Marca", &marca_use);
    while (w.accept()) {
        const rt::Event& e = w.current();
        if (const char* name = event_name(e.event)) seen.log.push_back(event_line(name, w, e));
        if (e.event == rt::event::Accepted && e.control == w.find("?Cerrar")->number) {
            w.response = 1;
            w.close();
        }
    }
    seen.tipo = tipo;
    seen.marca = marca;
    return seen;
}

}  // namespace mnemwin
