// The traceability-code reader: the rules that make a reading an item, the line-settings text,
// the reader thread on a pseudo-terminal (readings, a scale's reply, a port that goes away) and
// the window, typed at and fed from the port.
#include "products/forms/code_reader_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/services/serial_port.h"
#include "core/services/user_vars.h"
#include "outside/runtime/display.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "products/services/code_reader.h"
#include "products/services/traceability.h"
#include "reference/pickers/tests/pickers_fixture.h"
#include "testing/pty.h"

namespace {

using namespace pickers_test;
using products::ReadingOutcome;

// Ends a GS1 field of variable length, such as batch (10), when another field follows it; GTIN
// (01) and expiry (17) have a fixed length and need no separator.
const std::string GS = "\x1d";

// Adds three products to the pickers' fixture. AGUA can be found by its external code, while P9
// and P2 have none and are found by their own id. AGUA's description has 34 characters, so that
// the cut to 30 shows.
class CodeReader : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("Productos", {"ID_PRODUCTO", "ID_PRODUCTO_EXTERNO", "DESCRIPCION", "ACTIVO"},
               {{"AGUA", "07791234567898", "Agua mineral sin gas de quinientos", "1"},
                {"P9", "", "Jeringa", "1"},
                {"P2", "", "Gasa", "1"}});
    }
    // Saves a variable under the window's procedure name, as if an earlier session had left it;
    // call it before the window opens.
    static void setting(std::string_view name, std::string_view value) {
        UsuarioVar_Grabar(1, 0, "DataMatrix:LeerCom", name, value);
    }
    // Reads the table itself rather than going through the settings functions. A variable with no
    // row and one saved blank both give an empty text.
    std::string stored(std::string_view name) {
        const db::Row row = db.connection().first_row(
            "SELECT Valor FROM Seg_Usuarios_Var WHERE Procedimiento = 'DataMatrix:LeerCom' AND Variable = ?", {std::string(name)});
        return row.empty() ? "" : std::string(rt::clip(row[0].text()));
    }
};

// The steps share one list and run in order, so each depends on the items added before it: the
// second is a duplicate only because of the first, and the last is refused because seven items are
// then held and max is 7.
TEST_F(CodeReader, AReadingBecomesAnItemOnlyWhenItsProductIsKnownWantedAndNew) {
    const struct {
        std::string reading;
        int format;
        const char* wanted;
        int max;
        ReadingOutcome::Kind kind;
        const char* state;   // after "Último Estado: "
        const char* id;      // the item added
    } steps[] = {
        {"0107791234567898" "17261231" "10L1", 1, "", 0, ReadingOutcome::Added, "OK", "AGUA"},
        {"0107791234567898" "17261231" "10L1", 1, "", 0, ReadingOutcome::Refused, "PRODUCTO YA INGRESADO", ""},
        {"]d2" "0107791234567898" "17261231" "10L2", 1, "", 0, ReadingOutcome::Added, "OK", "AGUA"},   // another batch
        {"0107791234567898" "10L3" + GS + "21S1", 1, "", 0, ReadingOutcome::Added, "OK", "AGUA"},
        // No product has the GTIN, but the serial number is a product's code.
        {"0104006381333931" "21P9", 1, "", 0, ReadingOutcome::Added, "OK", "P9"},
        {"0104006381333931" "21NADA", 1, "", 0, ReadingOutcome::Refused, "CÓDIGO DE PRODUCTO NO ENCONTRADO", ""},
        {"0107791234567890" "10L1", 1, "", 0, ReadingOutcome::Refused, "INCORRECTO", ""},   // bad check digit
        {"0107791234567898" "17261301", 1, "", 0, ReadingOutcome::Refused, "INCORRECTO", ""},   // month 13
        {"P2,LOTE,XYZ", 2, "", 0, ReadingOutcome::Added, "OK", "P2"},
        {"07791234567898\rMAS", 2, "", 0, ReadingOutcome::Added, "OK", "AGUA"},
        {"P2\n", 2, "", 0, ReadingOutcome::Refused, "CÓDIGO DE PRODUCTO NO ENCONTRADO", ""},   // the LF stays in the code
        {"P2" + std::string(18, ' ') + "X", 2, "", 0, ReadingOutcome::Refused, "CÓDIGO DE PRODUCTO NO ENCONTRADO", ""},
        {"P9", 3, "", 0, ReadingOutcome::NotParsed, "", ""},
        {"P9,1", 2, "AGUA", 0, ReadingOutcome::Refused, "PRODUCTO NO COINCIDE CON EL SELECCIONADO", ""},
        {"P9,1", 2, "P9 ", 0, ReadingOutcome::Added, "OK", "P9"},   // not the GS1 item: no serial
        {"AGUA", 2, "", 7, ReadingOutcome::Refused, "SUPERA LA CANTIDAD SELECCIONADA", ""},   // even a duplicate
    };
    std::vector<products::TracedItem> items;
    std::size_t expected = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.reading);
        const ReadingOutcome r = products::take_reading(s.reading, static_cast<std::uint8_t>(s.format), s.wanted,
                                                        rt::Decimal(s.max), items);
        EXPECT_EQ(r.kind, s.kind);
        // A reading that was not parsed has no state at all, not even the prefix, so an empty
        // expected text stands for an empty state.
        EXPECT_EQ(r.state, *s.state ? "Último Estado: " + std::string(s.state) : "");
        if (s.kind == ReadingOutcome::Added) ++expected;
        // Checked after every step, so a refused reading that still added an item is caught at
        // once. It stops the test because the later steps and the indexes below rely on the count.
        ASSERT_EQ(items.size(), expected);
        if (s.kind == ReadingOutcome::Added) {
            EXPECT_EQ(items.back().id, s.id);
        }
    }
    EXPECT_EQ(items[0].description, "Agua mineral sin gas de quinie") << "30 characters";
    EXPECT_EQ(items[0].batch, "L1");
    EXPECT_EQ(items[0].expiry, rt::date_of(2026, 12, 31));
    // The indexes count added items, not steps: the refused second step added nothing, so the
    // fourth step's item is items[2].
    EXPECT_EQ(items[2].serial, "S1");
    // The serial number that named the product is kept as the item's serial too.
    EXPECT_EQ(items[3].serial, "P9");
    EXPECT_EQ(items[4].batch, "");
}

// Parity, stop bits and flow are positions in a list, while baud rate and data bits are written as
// they are. Positions outside the lists fall back to N and 1, and an unknown flow adds nothing, so
// the text always has its four first parts.
TEST(CodeReaderSettings, TheLineSettingsTextFollowsTheDropLists) {
    const struct {
        long baud;
        int parity, data, stop, flow;
        const char* text;
    } cases[] = {
        {9600, 0, 8, 0, 0, "9600,N,8,1"},
        {4800, 3, 7, 1, 0, "4800,M,7,1.5"},
        {19200, 4, 8, 2, 2, "19200,S,8,2,X"},
        {1200, 1, 7, 0, 1, "1200,O,7,1,P"},
        {2400, 9, 8, 7, 5, "2400,N,8,1"},   // values no drop list has
        {0, 2, 0, 0, 0, "0,E,0,1"},         // a user with nothing saved
    };
    for (const auto& c : cases) EXPECT_EQ(products::line_settings_text(c.baud, c.parity, c.data, c.stop, c.flow), c.text);
}

// The reader's events as they reach this thread; nullopt after two seconds without one.
std::optional<rt::Posted> next_event() { return rt::take_posted(std::chrono::seconds(2)); }

// Runs the real reader thread against a pseudo-terminal. Each reading is sent only after the one
// before has been taken, so an event can be matched to its text.
TEST(CodeReaderThread, HandsEachReadingOnceInOrderAndStopsAtOnce) {
    Pty pty;
    ASSERT_FALSE(pty.name().empty());
    const long port = Com_Abrir(pty.name());
    ASSERT_GE(port, 0);
    ASSERT_EQ(Com_Estado(port, 0, "9600,N,8,1"), "9600,N,8,1");
    Com_Timeouts(port, 0, "50,150,150,250,250");
    products::CodeReader reader;
    // The events go to this thread, and the 7 comes back as the control of each event, which is
    // checked below.
    ASSERT_TRUE(reader.start(port, 0, rt::thread_number(), 7));
    for (const std::string& reading : {std::string("0107791234567898\r\n"), std::string(5000, 'A'), std::string("P2,1")}) {
        pty.send(reading);
        std::optional<rt::Posted> e = next_event();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->event, products::CodeReader::kReading);
        EXPECT_EQ(e->control, 7);
        // 5000 bytes do not fit one read. The first read takes 4096 and hands over 4095 of them;
        // the remaining 5000 - 4096 = 904 come as a second reading with an event of its own, which
        // has to be awaited before the text is asked for.
        if (reading.size() == 5000) {
            EXPECT_EQ(reader.next_reading(), std::string(4095, 'A')) << "a read of 4096 bytes keeps 4095";
            ASSERT_TRUE(next_event());   // the rest came as a reading of its own
            EXPECT_EQ(reader.next_reading(), std::string(5000 - 4096, 'A'));
        } else {
            EXPECT_EQ(reader.next_reading(), reading);
        }
        // The event only announces a reading and the text waits in the reader. Nothing may be left
        // after it is taken, or the next round would compare against an old text.
        EXPECT_EQ(reader.next_reading(), std::nullopt);
    }
    // No data is on its way here, so the thread sits in a read, and stop has to break that read
    // off rather than wait for it to end.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(reader.stop());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "the idle read waits ten minutes";
    EXPECT_FALSE(reader.running());
    // The port is closed after the thread has stopped, so no read is using it any more.
    EXPECT_EQ(Com_Cerrar(port, 0), 1);
}

TEST(CodeReaderThread, AScalesReplyKeepsItsWeightAndAPortThatGoesAwayIsTold) {
    Pty pty;
    const long port = Com_Abrir(pty.name());
    ASSERT_GE(port, 0);
    ASSERT_EQ(Com_Estado(port, 0, "9600,N,8,1"), "9600,N,8,1");
    Com_Timeouts(port, 0, "100,150,150,250,250");
    products::CodeReader reader;
    // With these option bits the reader hands over the number alone: "  1.250 kg" with its line
    // end becomes "1.250", without the leading blanks, the unit or the CR and LF.
    ASSERT_TRUE(reader.start(port, 0x100 | 0x8 | 0x20 | 0x40, rt::thread_number(), 3));
    pty.send("  1.250 kg\r\n");
    ASSERT_TRUE(next_event());
    EXPECT_EQ(reader.next_reading(), "1.250");
    pty.send(" \r\n");   // nothing of it stays: no reading
    pty.hang_up();
    // The next event has to be the lost port. Had the blank line counted as a reading, its event
    // would have come first and failed the check below.
    std::optional<rt::Posted> e = next_event();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->event, products::CodeReader::kPortLost);
    EXPECT_NE(reader.lost_error(), 0);
    EXPECT_EQ(reader.next_reading(), std::nullopt);
    // The thread has met a lost port by now; stop still has to succeed.
    EXPECT_TRUE(reader.stop());
    Com_Cerrar(port, 0);
}

// Types the same GS1 code twice, switches to the first-field format, types P2 and then deletes the
// first row. The limit of 5 is not reached, so the duplicate is what keeps a row out.
TEST_F(CodeReader, TypedReadingsFillTheListAndTheCallerKeepsThemAfterCancel) {
    // No port saved: the capture that starts by itself cannot open one; typing still works.
    const auto r = scripted::run(0,
                                 "press ?LOC:FORMATO:RADIO1\n"
                                 "type ?LOC:BARCODE \"010779123456789817261231" "10L1\"\n"
                                 "type ?LOC:BARCODE \"010779123456789817261231" "10L1\"\n"
                                 "press ?LOC:FORMATO:RADIO2\n"
                                 "type ?LOC:BARCODE \"P2,LOTE\"\n"
                                 "snapshot\n"
                                 "select ?LIST 1\npress ?BORRAR\nanswer \"Yes\"\n"
                                 "snapshot\npress ?CANCEL\n",
                                 [] { DataMatrix_LeerCom("", rt::Decimal(5)); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    const Shots boxes = messages(r);
    // The two boxes are the port that did not open and the question before the delete. The
    // duplicate reading brings up no box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("Error:", 0), 0u) << boxes[0];
    EXPECT_EQ(of_kind(r.events, "message")[0]["caption"], "Error Opening Device");
    EXPECT_EQ(boxes[1], "Esta seguro que desea borrar el item seleccionado.");
    const auto shots = of_kind(r.events, "snapshot");
    // Three readings give two rows, since the repeated AGUA was refused. The > marks the selected
    // row, here the newest.
    EXPECT_EQ(column(shots[0], 0, "?LIST"), "AGUA|>P2");
    EXPECT_EQ(column(shots[0], 2, "?LIST"), "L1|>");
    // The state line tells of the last reading only: the OK of P2 has replaced the refusal of the
    // duplicate.
    EXPECT_EQ(control(shots[0], "?ULT")["text"], "Último Estado: OK");
    EXPECT_EQ(rt::trim_left(control(shots[0], "?LOC:CANTIDAD")["text"].get<std::string>()), "2");
    // With nothing saved the baud rate and data bits are 0, and positions 0 of parity and stop
    // bits give N and 1.
    EXPECT_EQ(control(shots[0], "?LOC:COMMDCBSTRING")["text"], "0,N,0,1");
    EXPECT_EQ(column(shots[1], 0, "?LIST"), ">P2");
    ASSERT_EQ(products::traced_items().size(), 1u) << "the rows stay for the caller after Cancelar";
    EXPECT_EQ(products::traced_items()[0].id, "P2");
    // The chosen format is saved although the window was left by Cancelar.
    EXPECT_EQ(stored("Loc:Formato"), "2");
    EXPECT_EQ(stored("LOC:SerialPort"), "");
}

// The headless display, with the device's side played between the window's waits: each action
// runs once the window waits, and the next step waits until the reader's event for it came.
class DeviceDisplay final : public rt::Display {
public:
    // Takes the place of the inner display for as long as it lives, and the destructor puts the
    // inner one back. The inner display must therefore outlive it, which the tests ensure by
    // declaring it first.
    DeviceDisplay(headless::HeadlessDisplay& inner, std::vector<std::function<void()>> actions)
        : inner_(inner), actions_(std::move(actions)) {
        rt::install_display(this);
    }
    ~DeviceDisplay() override { rt::install_display(&inner_); }

    // Runs one action and holds the script back until the reader's event for it has arrived. The
    // scripted input starts only when the actions are used up, so with three actions the first
    // snapshot already shows the result of all three.
    rt::Input next_input(rt::Window& w) override {
        if (!waiting_ && next_ < actions_.size()) {
            actions_[next_++]();
            waiting_ = true;
        }
        if (waiting_) {
            std::vector<rt::Posted> all;
            // The first take waits up to five seconds; the loop then gathers whatever else has
            // been posted.
            if (auto p = rt::take_posted(std::chrono::seconds(5))) all.push_back(*p);
            while (auto more = rt::take_posted()) all.push_back(*more);
            EXPECT_FALSE(all.empty()) << "the reader handed nothing over";
            for (const rt::Posted& p : all) {
                // Other events may arrive in between; they are passed on but do not end the wait
                // for the reader.
                if (p.event == products::CodeReader::kReading || p.event == products::CodeReader::kPortLost) waiting_ = false;
                // The events were taken out of the queue just to look at them. Posting them again
                // in the same order lets the window handle them as usual; without this it would
                // miss the reading.
                rt::post(p.event, p.control);
            }
            // On a timeout the expectation above has already failed the test. Ending the wait lets
            // the script go on instead of waiting for the same event again.
            if (all.empty()) waiting_ = false;
            rt::Input in;
            // No key or press, just a reason for the window to look at its posted events.
            in.kind = rt::Input::Wake;
            return in;
        }
        return inner_.next_input(w);
    }
    // Everything but the input goes unchanged to the inner display, so snapshots and messages come
    // out as in a plain scripted run.
    void open(rt::Window& w) override { inner_.open(w); }
    void update(rt::Window& w) override { inner_.update(w); }
    void close(rt::Window& w) override { inner_.close(w); }
    int message(const rt::Message& m) override { return inner_.message(m); }
    std::optional<std::string> file_dialog(const rt::FileDialog& d) override { return inner_.file_dialog(d); }
    bool printer_dialog(std::string& p) override { return inner_.printer_dialog(p); }
    int popup(rt::Window& w, const std::vector<std::string>& items) override { return inner_.popup(w, items); }
    void beep() override { inner_.beep(); }
    std::string name() const override { return "device"; }

private:
    headless::HeadlessDisplay& inner_;
    std::vector<std::function<void()>> actions_;
    std::size_t next_ = 0;
    bool waiting_ = false;
};

// The port and its settings are saved before the window opens, which then starts the capture by
// itself. AGUA is the wanted product, and all three readings carry its GTIN.
TEST_F(CodeReader, ReadingsFromTheSavedPortReachTheListAndAPortLostIsTold) {
    Pty pty;
    ASSERT_FALSE(pty.name().empty());
    setting("LOC:SerialPort", pty.name());
    setting("LOC:BaudRate", "9600");
    setting("LOC:DataBits", "8");
    setting("Loc:Formato", "1");
    std::string error;
    auto steps = headless::parse_script("snapshot\npress ?BUTTON:PESAR\nsnapshot\npress ?ACPETAR\n", error);
    ASSERT_TRUE(steps) << error;
    core::Transcript transcript;
    std::string failure;
    {
        headless::HeadlessDisplay display(std::move(*steps));
        // The second reading repeats the first. It is refused, yet the reader still posts its
        // event, and that event is what lets the third action run.
        DeviceDisplay device(display, {
            [&] { pty.send("0107791234567898" "17261231" "10L1"); },
            [&] { pty.send("0107791234567898" "17261231" "10L1"); },
            [&] { pty.send("0107791234567898" "10L3" + GS + "21S1"); },
        });
        DataMatrix_LeerCom("AGUA");
        failure = display.finish();
    }
    ASSERT_EQ(failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    const auto events = transcript.events();
    const auto shots = of_kind(events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    // Two rows from three readings: L1 once, and L3, which differs in batch and has a serial
    // number.
    EXPECT_EQ(column(shots[0], 2, "?LIST"), "L1|>L3");
    EXPECT_EQ(column(shots[0], 4, "?LIST"), "|>S1");
    EXPECT_EQ(control(shots[0], "?LOC:COMMDCBSTRING")["text"], "9600,N,8,1");
    EXPECT_EQ(control(shots[0], "?BUTTON:WEDGE")["text"], "Parar Captura");
    EXPECT_EQ(of_kind(events, "message").size(), 0u) << "the saved port opened";
    // "Pesar" stopped the capture, reopened the port for weighing and asked the scale.
    EXPECT_EQ(pty.received(), "\r\n\n\f");
    EXPECT_EQ(control(shots[1], "?BUTTON:WEDGE")["text"], "&Parar");
    // Weighing added no item, and accepting keeps both rows for the caller.
    EXPECT_EQ(products::traced_items().size(), 2u);
    EXPECT_EQ(core::serial_open_count(), 0u) << "closing stopped the reader and closed the port";
}

// The device's one action is to hang up, so the port is lost before the first snapshot. The
// reading typed afterwards shows that the window still works without a port.
TEST_F(CodeReader, APortThatGoesAwayMidCaptureIsToldAndTheWindowGoesOnIdle) {
    Pty pty;
    setting("LOC:SerialPort", pty.name());
    setting("LOC:BaudRate", "9600");
    setting("LOC:DataBits", "8");
    setting("Loc:Formato", "2");
    std::string error;
    auto steps = headless::parse_script("snapshot\ntype ?LOC:BARCODE \"P2\"\nsnapshot\npress ?CANCEL\n", error);
    core::Transcript transcript;
    std::string failure;
    {
        headless::HeadlessDisplay display(std::move(*steps));
        DeviceDisplay device(display, {[&] { pty.hang_up(); }});
        DataMatrix_LeerCom();
        failure = display.finish();
    }
    ASSERT_EQ(failure, "");
    const auto events = transcript.events();
    const auto boxes = of_kind(events, "message");
    // A single box: the port opened without complaint, and its loss is told once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["caption"], "Error Reading Device");
    const auto shots = of_kind(events, "snapshot");
    EXPECT_EQ(control(shots[0], "?BUTTON:WEDGE")["text"], "&Comenzar") << "until the next event";
    EXPECT_EQ(control(shots[1], "?BUTTON:WEDGE")["text"], "Comenzar Captura");
    // The typed P2 is listed although the capture has ended.
    EXPECT_EQ(column(shots[1], 0, "?LIST"), ">P2");
    // The lost port is closed as well, so no handle stays open.
    EXPECT_EQ(core::serial_open_count(), 0u);
}

}  // namespace
