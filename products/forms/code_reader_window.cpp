/*
 * Captures traceability codes from a serial port, or typed into the reading field, and turns them
 * into a list of items shown in the window. The reader signals each reading as an event; the
 * window pulls the text from it, hands it to the products service together with the item list, and
 * shows and publishes the list again when it changed. Port handle, reader and line settings are
 * shared state: the settings text is built before the port opens, the port opens before the reader
 * starts, and the reader stops before the port closes. Weighing uses the same port and reader with
 * other time-outs and a filter.
 */
#include "products/forms/code_reader_window.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/frame/frame.h"
#include "core/services/serial_port.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/products.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "products/services/code_reader.h"
#include "products/services/traceability.h"
#include "reference/families/query_list_window.h"

namespace resources {

// The number between # signs picks the value a column shows, counted from 1: #6# is row[5] and
// #10# is row[9] of the rows show_items() fills. A column moved here needs the same change there.
constexpr const char* kItemsFormat =
    "[56L(2)|_M~Código~C(0)@s14@#1#120L(2)|_M~Descripción~C(0)@s30@#6#](207)|M~Producto~76L(2)|_M~Lote~C(0)@s19@#10#"
    "47R(2)|_M~Fecha Vto.~C(0)@d6@#11#100L(2)|_M~N° Serie~C(0)@s100@#12#";

// The use name is the label without its question mark, so "?LOC:PARITY" works on "LOC:PARITY", the
// name OwnInit() binds. A label without the leading mark would lose its first letter and find no
// variable.
rt::ControlDecl drop(std::string_view label, std::string_view items, int x, int y) {
    return rt::control(rt::ctl::DropList, label).with_use(std::string(label.substr(1))).with_from(items).at(x, y, 70, 12);
}

// Each with_use name has to match a name bound in OwnInit(), and each label is looked up by text
// in the class below, so a renamed control has to be renamed in both places. The two radio values,
// 1 and 2, arrive in formato_ and go from there to the reading service.
const rt::Lazy<rt::WindowDecl> MOLTRA017_MENUWINDOW([] { return rt::WindowDecl{
    .label = "MOLTRA017$MENUWINDOW",
    .title = "Captura con Lector",
    .icon = {},
    .mdi = true,
    .resizable = false,
    .width = 424,
    .height = 298,
    .controls = {
        rt::sheet("?SHEET1").at(4, 4, 416, 196).with({
            rt::tab("?TAB1", "&1) Datos").with({
                rt::prompt("?PROMPT8", "Datos Leidos:").at(10, 22, 50, 10),
                rt::entry("?LOC:BARCODE").with_use("LOC:BARCODE").at(64, 22, 348, 10),
                rt::list("?LIST").with_format(kItemsFormat).at(10, 36, 402, 120),
                rt::button("?BORRAR", "Borrar").at(10, 160, 40, 14),
                rt::prompt("?LOC:ID_PRODUCTO:PROMPT", "Producto a Trazar:").at(60, 162, 64, 10),
                rt::entry("?LOC:ID_PRODUCTO").with_use("LOC:ID_PRODUCTO").with_picture("@s14").at(126, 162, 80, 10),
                rt::prompt("?LOC:CANTIDAD_MAX:PROMPT", "Cantidad Máxima:").at(218, 162, 60, 10),
                rt::entry("?LOC:CANTIDAD_MAX").with_use("LOC:CANTIDAD_MAX").with_picture("@n-17.2").at(280, 162, 70, 10),
            }),
            rt::tab("?TAB2", "&2) Configuración").with({
                rt::group("?GROUP2", "Puerto Serial").at(10, 22, 240, 124).with({
                    rt::prompt("?PROMPT7", "Puerto (ejemplo: \\\\.\\COM1):").at(16, 34, 90, 10),
                    rt::entry("?LOC:SERIALPORT").with_use("LOC:SERIALPORT").with_picture("@s32").at(110, 34, 130, 10),
                    rt::prompt("?LOC:BAUDRATE:PROMPT", "Baud Rate:").at(16, 50, 90, 10),
                    drop("?LOC:BAUDRATE",
                         "75|110|134|150|300|600|1200|1800|2400|4800|7200|9600|14400|19200|38400|57600|115200|128000",
                         110, 50),
                    rt::prompt("?LOC:DATABITS:PROMPT", "Data Bits:").at(16, 66, 90, 10),
                    drop("?LOC:DATABITS", "4|5|6|7|8", 110, 66),
                    rt::prompt("?LOC:PARITY:PROMPT", "Parity:").at(16, 82, 90, 10),
                    drop("?LOC:PARITY", "Ninguno|Impar|Par|Marca|Espacio", 110, 82),
                    rt::prompt("?LOC:STOPBITS:PROMPT", "Stop Bits:").at(16, 98, 90, 10),
                    drop("?LOC:STOPBITS", "1|1.5|2", 110, 98),
                    rt::prompt("?LOC:FLOWCONTROL:PROMPT", "Flow Control:").at(16, 114, 90, 10),
                    drop("?LOC:FLOWCONTROL", "Ninguno|DTR/DSR|XON/XOFF", 110, 114),
                    rt::prompt("?LOC:COMMDCBSTRING:PROMPT", "Comm DCB String:").at(16, 130, 90, 10),
                    rt::entry("?LOC:COMMDCBSTRING").with_use("LOC:COMMDCBSTRING").with_picture("@s64").at(110, 130, 130, 10),
                }),
                rt::prompt("?PROMPT9", "Detalle de lo Capturado:").at(256, 22, 100, 10),
                rt::control(rt::ctl::Text, "?LOC:TEXT").with_use("LOC:TEXT").as_read_only().at(256, 34, 156, 112),
                rt::button("?BUTTON:PESAR", "Pesar").at(10, 152, 50, 14),
            }),
        }),
        rt::control(rt::ctl::Box, "?BOX1").at(4, 204, 416, 92),
        rt::string_ctl("?STRING1", "Cantidad:").at(10, 208, 40, 10),
        rt::string_ctl("?LOC:CANTIDAD", "").with_use("LOC:CANTIDAD").with_picture("@n-14").at(52, 208, 60, 10),
        rt::button("?ACPETAR", "&Aceptar").with_icon("aceptar.ico").at(300, 276, 54, 16),
        rt::string_ctl("?ULTDAT", "Últimos Datos Leidos:").at(10, 222, 404, 10),
        rt::string_ctl("?ULT", "Último Estado:").at(10, 236, 404, 10),
        rt::button("?CANCEL", "Cancelar").with_icon("cancelar.ico").at(358, 276, 54, 16),
        rt::button("?BUTTON:WEDGE", "&Comenzar").at(10, 276, 90, 16),
        rt::option("?LOC:FORMATO", "").with_use("LOC:FORMATO").at(104, 250, 190, 44).with({
            rt::string_ctl("?STRING5", "Formato:").at(108, 252, 40, 10),
            rt::radio("?LOC:FORMATO:RADIO1", "Data Matrix GS1").with_value("1").at(108, 262, 180, 10),
            rt::radio("?LOC:FORMATO:RADIO2", "QR o Cod Barra separdo por comas (,) o Enter (Lee el primer campo)")
                .with_value("2").at(108, 274, 180, 10),
        }),
    },
}; });

}  // namespace resources

namespace {

// Also the key under which the port settings are kept, so another name here would lose sight of
// the values already stored.
constexpr std::string_view kProcedure = "DataMatrix:LeerCom";
constexpr std::string_view kReadingTimeouts = "50,150,150,250,250";
// Differs from the reading time-outs in its first value alone, 100 against 50. Time-outs are given
// only when the port is opened, which is why weigh() stops a running capture first.
constexpr std::string_view kWeighingTimeouts = "100,150,150,250,250";
// Of a scale's reply the weight stays: letters, blanks, spaces and control characters go
// (alphabetic, space, control and blank classes).
constexpr unsigned kWeighingMask = 0x100 | 0x8 | 0x20 | 0x40;
// Longest reading taken from the reader, in characters; the rest is dropped before parsing.
constexpr std::size_t kReadingChars = 4999;

// A drop list's number shown as its item: item i stands for values[i]; a number no item stands
// for shows as itself.
class ItemUse final : public rt::Use {
public:
    // Keeps a reference to the variable, so the variable has to outlive this object. Items and
    // values go in pairs by position and need the same length, since both loops index one list by
    // the other's size.
    ItemUse(std::int32_t& var, std::vector<std::string> items, std::vector<std::int32_t> values)
        : var_(var), items_(std::move(items)), values_(std::move(values)) {}
    rt::Value get() const override {
        // With stop bits {"1", "1.5", "2"} for {0, 1, 2}, a stored 1 shows as "1.5" and a stored 0
        // as "1".
        for (std::size_t i = 0; i < values_.size(); ++i)
            if (values_[i] == var_) return rt::Value(items_[i]);
        return rt::Value(std::to_string(var_));
    }
    void set(const rt::Value& v) override {
        // Trailing blanks are cut first, because the comparison with the items is exact.
        const std::string text(rt::clip(v.text()));
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == text) {
                var_ = values_[i];
                return;
            }
        // Text that matches no item is read as a number, the counterpart of what get() shows:
        // 56000 is in no list of rates, shows as "56000" and is read back as 56000.
        var_ = static_cast<std::int32_t>(rt::Value(text).integer());
    }

private:
    std::int32_t& var_;
    std::vector<std::string> items_;
    std::vector<std::int32_t> values_;
};

// Items that are their own numbers.
ItemUse numbers(std::int32_t& var, std::vector<std::int32_t> values) {
    std::vector<std::string> items;
    // The texts are made before the values are moved into the result; the other way round the list
    // would be empty here.
    for (std::int32_t v : values) items.push_back(std::to_string(v));
    return ItemUse(var, std::move(items), std::move(values));
}

const rt::Lazy<core::FrameDesc> kFrame([] { return core::FrameDesc{
    .procedure = kProcedure,
    .window = &resources::MOLTRA017_MENUWINDOW,
    .first_field = "?PROMPT8",
    .list = "?LIST",
    .tables = {&PRODUCTOS3},
}; });

class CodeReaderWindow final : public core::ProcedureFrame {
public:
    // The product is cut to 19 characters. It and the maximum are only starting values, as both
    // can be edited in the window before the next reading.
    CodeReaderWindow(std::string product, rt::Decimal max)
        : ProcedureFrame(*kFrame), id_producto_(rt::first_chars(product, 19)), cantidad_max_(max) {}

    int TakeEvent() override {
        // Done at every event, so the button follows the reader's real state even when the capture
        // ended without the button being pressed.
        show_wedge_caption(reader_.running() ? "Parar Captura" : "Comenzar Captura");
        const int e = event().event;
        if (e == products::CodeReader::kReading) {
            // The event carries no text; the reading is fetched from the reader. When none is
            // waiting the event is simply used up.
            if (auto reading = reader_.next_reading()) {
                barcode_ = std::string(rt::first_chars(*reading, kReadingChars));
                // The field shows the raw reading before it is parsed, so a reading that can't be
                // parsed is still there to be seen.
                procedure_window().display();
                take_reading();
            }
            // The reader's own events end here and don't reach the base class.
            return classlib::kLevelBenign;
        }
        if (e == products::CodeReader::kPortLost) {
            port_lost();
            return classlib::kLevelBenign;
        }
        return ProcedureFrame::TakeEvent();
    }

    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        const int at = field();
        // control() gives 0 for a label it can't find, so an event without a field has to leave
        // before the comparisons, or it would match a missing control.
        if (at == 0) return rc;
        if (at == control("?LOC:BARCODE")) {
            // Moves the typed text into barcode_ first; from there a typed code takes the same
            // path as one from the port.
            procedure_window().update(at);
            take_reading();
        } else if (at == control("?BORRAR")) {
            remove_item();
        } else if (at == control("?BUTTON:WEDGE")) {
            start_or_stop();
        } else if (at == control("?BUTTON:PESAR")) {
            weigh();
        } else if (at == control("?ACPETAR")) {
            Update();
            SetResponse(1);
        } else if (at == control("?CANCEL")) {
            SetResponse(2);
        } else {
            // Changing a line setting rebuilds the settings text only. An open port keeps its old
            // settings until it is closed and opened again, since open_port() is the one place
            // that applies them.
            for (std::string_view setting : {"?LOC:BAUDRATE", "?LOC:DATABITS", "?LOC:PARITY", "?LOC:STOPBITS", "?LOC:FLOWCONTROL"})
                if (at == control(setting)) {
                    procedure_window().update(at);
                    build_line_settings();
                }
        }
        return rc;
    }

    int TakeWindowEvent() override {
        if (event().event == rt::event::GainFocus) Update();
        return ProcedureFrame::TakeWindowEvent();
    }

protected:
    void BeforeInit() override {
        // The setting names are spelled as in BeforeKill(), which writes them back. This runs
        // before OwnInit() binds the variables, so the window opens with the stored values.
        port_name_ = read_setting("LOC:SerialPort");
        baud_ = static_cast<std::int32_t>(rt::Value(read_setting("LOC:BaudRate")).integer());
        data_bits_ = static_cast<std::int32_t>(rt::Value(read_setting("LOC:DataBits")).integer());
        parity_ = static_cast<std::int32_t>(rt::Value(read_setting("LOC:Parity")).integer());
        stop_bits_ = static_cast<std::int32_t>(rt::Value(read_setting("LOC:StopBits")).integer());
        flow_ = static_cast<std::int32_t>(rt::Value(read_setting("LOC:FlowControl")).integer());
        formato_ = static_cast<std::int32_t>(rt::Value(read_setting("Loc:Formato")).integer());
        // Empties the published list, so items of an earlier capture don't mix with this one.
        products::set_traced_items({});
    }

    int OwnInit() override {
        const int rc = ProcedureFrame::OwnInit();
        // The base class goes first, then each use name of the window gets its variable. The bound
        // objects are members, so they live as long as the frame.
        rt::Window& w = procedure_window();
        w.bind("LOC:BARCODE", &barcode_use_);
        w.bind("LOC:TEXT", &text_use_);
        w.bind("LOC:ID_PRODUCTO", &id_producto_use_);
        w.bind("LOC:CANTIDAD_MAX", &cantidad_max_use_);
        w.bind("LOC:CANTIDAD", &cantidad_use_);
        w.bind("LOC:SERIALPORT", &port_name_use_);
        w.bind("LOC:BAUDRATE", &baud_use_);
        w.bind("LOC:DATABITS", &data_bits_use_);
        w.bind("LOC:PARITY", &parity_use_);
        w.bind("LOC:STOPBITS", &stop_bits_use_);
        w.bind("LOC:FLOWCONTROL", &flow_use_);
        w.bind("LOC:COMMDCBSTRING", &dcb_use_);
        w.bind("LOC:FORMATO", &formato_use_);
        return rc;
    }

    void BeforeRegistration() override {
        // Has to come before the button event is handled, because open_port() passes this text to
        // the port.
        build_line_settings();
        // The capture starts by itself, as if "&Comenzar" had been pressed.
        procedure_window().post(rt::event::Accepted, control("?BUTTON:WEDGE"));
    }

    void BeforeKill() override {
        // The settings are stored however the window is left, after "Cancelar" too.
        write_setting("LOC:SerialPort", port_name_);
        write_setting("LOC:BaudRate", std::to_string(baud_));
        write_setting("LOC:DataBits", std::to_string(data_bits_));
        write_setting("LOC:Parity", std::to_string(parity_));
        write_setting("LOC:StopBits", std::to_string(stop_bits_));
        write_setting("LOC:FlowControl", std::to_string(flow_));
        write_setting("Loc:Formato", std::to_string(formato_));
        // The port can be open without a reader running, for instance after a failed close, so
        // either one is reason enough to clean up.
        if (reader_.running() || port_ >= 0) stop_capture("", "&Comenzar");
    }

private:
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : 0;
    }

    static std::string read_setting(std::string_view name) {
        return std::string(rt::clip(UsuarioVar_Leer(1, 0, kProcedure, name)));
    }
    static void write_setting(std::string_view name, const std::string& value) {
        UsuarioVar_Grabar(1, 0, kProcedure, name, value);
    }

    void set_text(std::string_view label, std::string text) {
        if (rt::Control* c = procedure_window().find(label)) c->text = std::move(text);
        procedure_window().refresh();
    }
    void show_wedge_caption(std::string caption) {
        const rt::Control* c = procedure_window().find("?BUTTON:WEDGE");
        // Compares first because set_text() refreshes the window, and TakeEvent() calls this at
        // every event.
        if (c && c->text != caption) set_text("?BUTTON:WEDGE", std::move(caption));
    }

    void build_line_settings() {
        // The shown text is derived: whatever is typed into that entry is replaced at the next
        // change of a line setting.
        dcb_ = products::line_settings_text(baud_, parity_, data_bits_, stop_bits_, flow_);
        procedure_window().display();
    }

    // The port is opened with the settings of the capture to come; a refusal of its line or
    // time-outs leaves the port as it was, and tells nothing.
    bool open_port(std::string_view prefix, std::string_view timeouts) {
        // A negative handle means no open port; the other methods test for this instead of keeping
        // a flag.
        port_ = Com_Abrir(port_name_);
        if (port_ < 0) {
            rt::message(std::string(prefix) + Com_TextoError(0, 1), "Error Opening Device", rt::Icon::Exclamation);
            return false;
        }
        Com_Estado(port_, 0, dcb_);
        Com_Timeouts(port_, 0, timeouts);
        return true;
    }

    bool start_reader(std::string_view prefix, unsigned mask) {
        // The reader gets this thread and the reading field as the place to send its events. The
        // mask names the characters to drop, and 0 keeps them all.
        if (reader_.start(port_, mask, rt::thread_number(), control("?LOC:BARCODE"))) return true;
        rt::message(std::string(prefix) + Com_TextoError(EAGAIN, 0), "Error Creating Wedge Thread", rt::Icon::Exclamation);
        // Without a reader the port is given back, so the next press starts again from opening it.
        Com_Cerrar(port_, 0);
        port_ = -1;
        return false;
    }

    // Stops the reader and closes the port; `caption` goes on the capture button when it closed.
    bool stop_capture(std::string_view prefix, std::string caption) {
        // The reader works on the port, so it has to stop before the handle is closed under it.
        reader_.stop();
        // With no port open this counts as success. When closing fails, port_ keeps its handle and
        // the caption stays, and a later call can try again.
        if (port_ >= 0 && Com_Cerrar(port_, 0) == 0) {
            rt::message(std::string(prefix) + Com_TextoError(0, 1), "Error Closing Device", rt::Icon::Exclamation);
            return false;
        }
        port_ = -1;
        show_wedge_caption(std::move(caption));
        return true;
    }

    void start_or_stop() {
        Update();
        // A port left open is used again rather than opened twice. If opening fails, port_ stays
        // negative and neither branch below runs.
        if (!reader_.running() && port_ < 0) open_port("Error: ", kReadingTimeouts);
        if (reader_.running()) {
            stop_capture("Error: ", "Start");
        } else if (port_ >= 0 && start_reader("Error: ", 0)) {
            show_wedge_caption("Stop");
        }
    }

    void weigh() {
        Update();
        // Closing the port here makes the branch below open it again with the weighing time-outs.
        if (reader_.running()) stop_capture("", "&Comenzar");
        if (reader_.running()) return;
        if (port_ < 0) {
            if (!open_port("", kWeighingTimeouts)) return;
            Com_Purgar(port_, 0x0F);
        }
        // The reader starts before the request is written, so it is already listening when the
        // scale answers. The answer then arrives like any other reading.
        if (!start_reader("", kWeighingMask)) return;
        show_wedge_caption("&Parar");
        // The request from a buffer of its own: the reading field is the reader's.
        const std::string request = "\r\n";
        Com_Escribir(port_, request, 1, static_cast<long>(request.size()));
    }

    void port_lost() {
        // The error text is taken before stop_capture(), whose own port calls could change the
        // error state.
        const std::string why = Com_TextoError(reader_.lost_error(), 0);
        Dbg_Traza("DataMatrix:LeerCom: el puerto " + port_name_ + " dejó de responder: " + why);
        stop_capture("", "&Comenzar");
        rt::display().beep();
        // Comes last, so the port is already released while the message waits for the user.
        rt::message("Error: " + why, "Error Reading Device", rt::Icon::Exclamation);
    }

    void show_items() {
        std::vector<reference::QueryQueue::Row> rows;
        for (const products::TracedItem& i : items_) {
            // Twelve values because the highest column number in the list format is 12; the places
            // not filled stay empty and are not shown.
            reference::QueryQueue::Row row(12);
            row[0] = rt::Value(i.id);
            row[5] = rt::Value(i.description);
            row[9] = rt::Value(i.batch);
            // Passed as a number, which the column's date picture turns into a date.
            row[10] = rt::Value(static_cast<long long>(i.expiry));
            row[11] = rt::Value(i.serial);
            rows.push_back(std::move(row));
        }
        if (rt::Control* c = procedure_window().find("?LIST")) reference::show_rows(*c, rows);
        cantidad_ = static_cast<std::int32_t>(items_.size());
        // Publishes the whole list after each addition or removal. That is why the items captured
        // so far are there for the caller without any step at closing.
        products::set_traced_items(items_);
        procedure_window().display();
    }

    void take_reading() {
        rt::Window& w = procedure_window();
        const int field = control("?LOC:BARCODE");
        // A blank reading isn't an error: the cursor just returns to the field, ready for the next
        // code.
        if (rt::clip(barcode_).empty()) {
            w.select(field);
            return;
        }
        // The reader's line end would push the label's text off its line.
        std::string_view shown = barcode_;
        while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.remove_suffix(1);
        set_text("?ULTDAT", "Últimos Datos Leidos: " + std::string(shown));
        // Filled before the reading is taken, so the detail can be looked at even when parsing
        // fails.
        text_ = products::reading_detail(barcode_);
        w.display();
        const products::ReadingOutcome outcome =
            products::take_reading(barcode_, static_cast<std::uint8_t>(formato_), id_producto_, cantidad_max_, items_);
        // Leaves barcode_ as it is, with no beep or message, whereas all other outcomes clear the
        // field.
        if (outcome.kind == products::ReadingOutcome::NotParsed) {
            w.select(field);
            return;
        }
        if (outcome.kind == products::ReadingOutcome::Failed) {
            rt::display().beep();
            // The file error's own text is preferred when there is one, otherwise the general
            // error text is shown.
            rt::message(rt::error_state().file_text.empty() ? rt::error_text() : rt::error_state().file_text, "Error",
                        rt::Icon::Stop);
        } else {
            set_text("?ULT", outcome.state);
            rt::display().beep();
        }
        if (outcome.kind == products::ReadingOutcome::Added) {
            show_items();
            // Rows count from 1, so the list's size is the number of its last row: with three
            // items, row 3 is highlighted.
            if (rt::Control* c = w.find("?LIST")) c->selected = static_cast<int>(items_.size());
        }
        barcode_.clear();
        w.display();
        w.select(field);
    }

    void remove_item() {
        Update();
        rt::Window& w = procedure_window();
        rt::Control* list = w.find("?LIST");
        // The row is checked before the question is put, so with nothing highlighted the user
        // isn't asked and nothing is removed.
        if (list && list->selected >= 1 && list->selected <= static_cast<int>(items_.size()) &&
            rt::message("Esta seguro que desea borrar el item seleccionado.", "Borrado de Item", rt::Icon::Question,
                        rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) == rt::kButtonYes) {
            // The highlighted row counts from 1 and the vector from 0: row 3 removes items_[2].
            // This holds because show_items() lists the items in vector order.
            items_.erase(items_.begin() + (list->selected - 1));
            show_items();
        }
        w.display();
        if (list) w.select(list->number);
    }

    products::CodeReader reader_;
    // Negative while no port is open.
    long port_ = -1;
    std::vector<products::TracedItem> items_;

    std::string barcode_, text_, dcb_, port_name_;
    std::string id_producto_;
    rt::Decimal cantidad_max_;
    std::int32_t cantidad_ = 0, baud_ = 0, data_bits_ = 0, parity_ = 0, stop_bits_ = 0, flow_ = 0, formato_ = 0;
    // These objects refer to the variables above, so the window and the code work on the same
    // values without copying.
    rt::VarUse<std::string> barcode_use_{barcode_}, text_use_{text_}, dcb_use_{dcb_}, port_name_use_{port_name_},
        id_producto_use_{id_producto_};
    rt::VarUse<rt::Decimal> cantidad_max_use_{cantidad_max_};
    rt::VarUse<std::int32_t> cantidad_use_{cantidad_}, formato_use_{formato_};
    // The texts built here have to match the items of the drop list in the window; their order
    // doesn't matter, as the match is by text.
    ItemUse baud_use_ = numbers(baud_, {75, 110, 134, 150, 300, 600, 1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200,
                                        38400, 57600, 115200, 128000});
    ItemUse data_bits_use_ = numbers(data_bits_, {4, 5, 6, 7, 8});
    // Here the number is the item's place, not its text: "Par" is stored as 2. The stop bits and
    // flow control work alike, and line_settings_text() gets these codes.
    ItemUse parity_use_{parity_, {"Ninguno", "Impar", "Par", "Marca", "Espacio"}, {0, 1, 2, 3, 4}};
    ItemUse stop_bits_use_{stop_bits_, {"1", "1.5", "2"}, {0, 1, 2}};
    ItemUse flow_use_{flow_, {"Ninguno", "DTR/DSR", "XON/XOFF"}, {0, 1, 2}};
};

}  // namespace

void DataMatrix_LeerCom(std::string product, rt::Decimal max) {
    core::run_window_procedure<CodeReaderWindow>(std::move(product), max);
}
