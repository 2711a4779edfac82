// Option groups on the headless display: radios chosen by press, by key and from code; the keys
// that move between tab stops and between the tabs of a sheet.
#include <gtest/gtest.h>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "display/headless/tests/test_window.h"
#include "outside/runtime/keys.h"
#include "testing/event_log.h"
#include "testing/option_window.h"

namespace {

using core::Json;

struct Outcome {
    optwin::Seen seen;
    Json events;
    std::string failure;
};

Outcome run_script(std::string_view text, std::string tipo = {}, int orden = 0) {
    testwin::Watchdog guard;
    core::Transcript transcript;
    headless::HeadlessDisplay display(testwin::script(text));
    Outcome out;
    out.seen = optwin::run_window(tipo, orden);
    out.failure = display.finish();
    out.events = transcript.events();
    return out;
}

using Labels = std::vector<std::string>;

TEST(OptionGroups, ChoosingARadioStoresItsValueAndTurnsItsSiblingsOff) {
    const struct {
        const char* script;
        std::string tipo;
        int orden;
        Labels on;
        Labels log;   // in this order
        std::string start_tipo{};
        int start_orden = 0;
    } cases[] = {
        // By its text as written, then its option: the radio's own Accepted comes first.
        {"press \"&Percepción\"\npress ?Cerrar", "P", 0, {"?Radio:Percepcion"},
         {"selected ?Radio:Percepcion", "accepted ?Radio:Percepcion", "accepted ?LOC:Tipo", "accepted ?Cerrar"}},
        // A number's radios stand for their places.
        {"press ?Radio:Desc\npress ?Cerrar", "", 2, {"?Radio:Desc"}, {"accepted ?Radio:Desc", "accepted ?LOC:Orden"}},
        // The last press wins; the first radio goes off.
        {"press ?Radio:Asc\npress ?Radio:Desc\npress ?Cerrar", "", 2, {"?Radio:Desc"}, {}},
        {"press ?Radio:Retencion\nkey Down\npress ?Cerrar", "P", 0, {"?Radio:Percepcion"},
         {"accepted ?Radio:Retencion", "selected ?Radio:Percepcion", "accepted ?Radio:Percepcion Down",
          "accepted ?LOC:Tipo Down"}},
        // The arrows pass the disabled radio by and go round the group.
        {"press ?Radio:Otro\nkey Right\npress ?Cerrar", "R", 0, {"?Radio:Retencion"}, {"accepted ?LOC:Tipo Right"}},
        {"press ?Radio:Retencion\nkey Up\npress ?Cerrar", "O", 0, {"?Radio:Otro"}, {"accepted ?LOC:Tipo Up"}},
        {"press ?Radio:Desc\nkey Left\npress ?Cerrar", "", 1, {"?Radio:Asc"}, {}},
        // The mnemonic chooses wherever the focus is.
        {"key Alt+D\npress ?Cerrar", "", 2, {"?Radio:Desc"}, {"selected ?Radio:Desc", "accepted ?LOC:Orden Alt+D"}},
        {"key Alt+P\nkey Alt+A\npress ?Cerrar", "P", 1, {"?Radio:Percepcion", "?Radio:Asc"}, {}},
        // From code: the variables change and the window shows the matching radios on.
        {"press ?Radio:Percepcion\npress ?Fijar\npress ?Cerrar", "O", 2, {"?Radio:Otro", "?Radio:Desc"}, {}},
        // The variables' values at opening show as they are; a value no radio has turns none on.
        {"press ?Cerrar", "P", 1, {"?Radio:Percepcion", "?Radio:Asc"}, {}, "P", 1},
        {"press ?Cerrar", "X", 7, {}, {}, "X", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = run_script(c.script, c.start_tipo, c.start_orden);
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(r.seen.tipo, c.tipo);
        EXPECT_EQ(r.seen.orden, c.orden);
        EXPECT_EQ(r.seen.on, c.on);
        EXPECT_TRUE(in_order(r.seen.log, c.log)) << joined(r.seen.log);
    }
}

TEST(OptionGroups, ADisabledRadioCannotBeChosen) {
    Outcome r = run_script("press ?Radio:Percepcion\npress ?Radio:Anulado\npress ?Cerrar");
    EXPECT_NE(r.failure.find("?Radio:Anulado"), std::string::npos) << r.failure;
    EXPECT_EQ(r.seen.tipo, "P");

    // Nor one in a disabled or hidden option, from code either.
    rt::Window w(optwin::decl(), "Prueba:Opciones");
    std::string tipo = "R";
    rt::VarUse<std::string> use(tipo);
    w.bind("LOC:Tipo", &use);
    w.bind_controls();
    w.find("?LOC:Tipo")->disabled = true;
    EXPECT_FALSE(w.choose(w.find("?Radio:Otro")->number));
    w.find("?LOC:Tipo")->disabled = false;
    w.find("?LOC:Tipo")->hidden = true;
    EXPECT_FALSE(w.choose(w.find("?Radio:Otro")->number));
    EXPECT_EQ(tipo, "R");
    w.find("?LOC:Tipo")->hidden = false;
    EXPECT_TRUE(w.choose(w.find("?Radio:Otro")->number));
    EXPECT_EQ(tipo, "O");
}

TEST(OptionGroups, TheSnapshotShowsTheValueAndWhichRadioIsOn) {
    Outcome r = run_script("press \"&Percepción\"\nsnapshot\npress ?Cerrar");
    ASSERT_EQ(r.failure, "");
    const Json* snapshot = nullptr;
    for (const Json& e : r.events)
        if (e["kind"] == "snapshot") snapshot = &e;
    ASSERT_NE(snapshot, nullptr);
    std::map<std::string, Json> by_label;
    for (const Json& c : (*snapshot)["controls"]) by_label[c["label"]] = c;
    EXPECT_EQ(by_label["?LOC:Tipo"]["type"], "option");
    EXPECT_EQ(by_label["?LOC:Tipo"]["value"], "P");
    EXPECT_EQ(by_label["?LOC:Orden"]["value"], "0");
    const struct {
        const char* label;
        const char* value;
        bool on;
    } radios[] = {
        {"?Radio:Retencion", "R", false}, {"?Radio:Percepcion", "P", true}, {"?Radio:Otro", "O", false},
        {"?Radio:Asc", "1", false},       {"?Radio:Desc", "2", false},
    };
    for (const auto& radio : radios) {
        SCOPED_TRACE(radio.label);
        EXPECT_EQ(by_label[radio.label]["type"], "radio");
        EXPECT_EQ(by_label[radio.label]["value"], radio.value);
        EXPECT_EQ(by_label[radio.label]["on"], radio.on);
    }
    EXPECT_EQ((*snapshot)["focus"], 3);
}

}  // namespace

namespace keyboard {

// Two option groups between entries, and a sheet whose second tab holds an entry and a group.
rt::WindowDecl decl() {
    rt::WindowDecl d;
    d.label = "TECLADO$WINDOW";
    d.title = "Teclado";
    d.controls = {
        rt::entry("?Antes"),
        rt::option("?Tipo", "Tipo").with({rt::radio("?Tipo:A", "A").with_value("A"), rt::radio("?Tipo:B", "B").with_value("B"),
                                          rt::radio("?Tipo:C", "C").with_value("C")}),
        rt::option("?Orden", "Orden").with({rt::radio("?Orden:1", "Uno"), rt::radio("?Orden:2", "Dos")}),
        rt::sheet("?Hoja").with({
            rt::tab("?Tab:1", "Uno").with({rt::entry("?EnUno")}),
            rt::tab("?Tab:2", "Dos").with({rt::option("?EnDosGrupo", "").with({rt::radio("?EnDos:1", "X"),
                                                                               rt::radio("?EnDos:2", "Y")}),
                                           rt::entry("?EnDos")}),
            rt::tab("?Tab:3", "Tres").as_hidden(),
        }),
        rt::button("?Cerrar", "&Cerrar"),
    };
    return d;
}

}  // namespace keyboard

TEST(Keyboard, AnOptionGroupIsOneTabStopAndCtrlTabMovesBetweenTheTabsOfASheet) {
    headless::HeadlessDisplay display({});
    const rt::WindowDecl d = keyboard::decl();
    rt::Window w(d, "Prueba:Teclado");
    w.open();
    auto label = [&] { return w.control(w.focus())->label; };
    auto stops = [&](int key, int count) {
        Labels out;
        for (int i = 0; i < count; ++i) {
            w.press_key(key);
            out.push_back(label());
        }
        return out;
    };
    ASSERT_EQ(label(), "?Antes");
    // A group with none on stops at its first radio, one with a radio on at that radio.
    w.control(w.find("?Orden:2")->number)->choice = 1;
    EXPECT_EQ(stops(rt::TabKey, 4), (Labels{"?Tipo:A", "?Orden:2", "?Hoja", "?EnUno"}));
    EXPECT_EQ(stops(rt::ShiftTab, 3), (Labels{"?Hoja", "?Orden:2", "?Tipo:A"}));
    // The arrows move within the group, and Tab leaves it from where the arrows went.
    EXPECT_EQ(stops(rt::RightKey, 2), (Labels{"?Tipo:B", "?Tipo:C"}));
    EXPECT_EQ(stops(rt::TabKey, 1), (Labels{"?Orden:2"}));

    // Ctrl+Tab and Ctrl+PgDn go forward past the hidden tab, round the sheet; the focus goes with
    // the page to its first stop.
    w.select(w.find("?EnUno")->number);
    const int sheet = w.find("?Hoja")->number;
    w.press_key(rt::TabKey | rt::CtrlMask);
    EXPECT_EQ(w.control(sheet)->choice, 2);
    EXPECT_EQ(label(), "?EnDos:1");
    w.press_key(rt::PgDnKey | rt::CtrlMask);
    EXPECT_EQ(w.control(sheet)->choice, 1);
    EXPECT_EQ(label(), "?EnUno");
    w.press_key(rt::PgUpKey | rt::CtrlMask);
    EXPECT_EQ(w.control(sheet)->choice, 2);
    w.press_key(rt::TabKey | rt::ShiftMask | rt::CtrlMask);
    EXPECT_EQ(w.control(sheet)->choice, 1);
    // Off the sheet they do nothing.
    w.select(w.find("?Antes")->number);
    w.press_key(rt::TabKey | rt::CtrlMask);
    EXPECT_EQ(w.control(sheet)->choice, 1);
    EXPECT_EQ(label(), "?Antes");

    // Selecting a control on a tab not showing brings the tab forward.
    w.select(w.find("?EnDos")->number);
    EXPECT_EQ(w.control(sheet)->choice, 2);
    EXPECT_EQ(label(), "?EnDos");
}
