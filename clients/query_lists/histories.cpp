// The fee and sales histories of one client. Neither writes: an item stored without a client of
// its own counts as its voucher's client's in the statements themselves.
#include <string>

#include "clients/query_lists/query_lists.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"

namespace resources {

using namespace rt;

// The number between # signs in each column is a one-based field of the list's queue, so columns
// can stand in another order than the fields. Cant., for example, is the second heading group but
// shows #7#, the seventh field declared in kCuotas. Reordering those fields means renumbering here
// and in kColumn.
const rt::Lazy<WindowDecl> HISTORIAL_CUOTAS([] { return WindowDecl{
    .label = "HISTORIALCUOTAS_FICHACLIENTE$WINDOW",
    .title = "Historial de Cuotas",
    .icon = {},
    .width = 560,
    .height = 260,
    .controls = {
        control(ctl::Panel, "?Panel1").at(4, 4, 552, 26),
        string_ctl("?LOC:IDCLIENTE", "").with_use("LOC:IDCLIENTE").with_picture("@n-14").with_tip("Cliente").at(10, 12, 50, 10),
        string_ctl("?LOC:IDCLIENTEEXTERNO", "").with_use("LOC:IDCLIENTEEXTERNO").with_picture("@s20").at(66, 12, 70, 10),
        string_ctl("?LOC:NOMBRE", "").with_use("LOC:NOMBRE").with_picture("@s99").at(140, 12, 250, 10),
        button("?PROCESARVENTAS", "Cargar Datos").with_icon("refrescar.ico").at(400, 8, 70, 16),
        check("?LOC:INCLUIRANULADAS", "Incluir Cbtes.Anulados").with_use("LOC:INCLUIRANULADAS").at(474, 12, 80, 10),
        list("?CUOTAS")
            .with_format("[56R(2)|_M~Fecha~C(0)@d17@#1#56R(2)|_M~Nro~C(0)@n-14@#2#]|_M~Comprobante~"
                         "40R(2)|_M~Cant.~C(0)@n-14@#7#120L(2)|_M~Producto~C(0)@s49@#3#"
                         "80L(2)|_M~Estado~C(0)@s99@#4#60R(2)|_M~Precio Unitario~C(0)@n-19.2@#5#"
                         "48R(2)|_M~Periodo~C(0)@d17@#6#60R(2)|_M~Precio Gravado~C(0)@n-19.2@#9#"
                         "60R(2)|_M~Precio~C(0)@n-19.2@#8#40R(2)|_M~Porc. Iva~C(0)@n-19.2@#10#"
                         "50R(2)|_M~Imp Iva~C(0)@n-19.2@#11#50R(2)|_M~Transacción~C(0)@n_14@#12#")
            .at(4, 34, 552, 196),
        control(ctl::Panel, "?Panel2").at(4, 234, 552, 22),
        button("?Salir", "&Salir").with_icon("salir.ico").at(500, 238, 50, 14),
    },
}; });

// The radio values V, R and C are the letters Build compares kind_ with, so a new radio needs its
// own branch there. The #n# column numbers are one above the Venta constants: the Estado column
// shows #17#, which is QCBTEESTADO, 16 in the enum.
const rt::Lazy<WindowDecl> HISTORIAL_VENTAS([] { return WindowDecl{
    .label = "HISTORIALVENTA_FICHACLIENTE$WINDOW",
    .title = "Historial de Ventas",
    .icon = {},
    .width = 600,
    .height = 280,
    .controls = {
        control(ctl::Panel, "?Panel1").at(4, 4, 592, 26),
        button("?CargarDatos", "Cargar Datos").with_icon("refrescar.ico").at(520, 8, 70, 16),
        control(ctl::Panel, "?Panel2").at(4, 254, 592, 22),
        string_ctl("?LOC:IDCLIENTE", "").with_use("LOC:IDCLIENTE").with_picture("@n-14").at(10, 12, 50, 10),
        string_ctl("?LOC:IDCLIENTEEXTERNO", "").with_use("LOC:IDCLIENTEEXTERNO").with_picture("@s20").at(66, 12, 70, 10),
        string_ctl("?LOC:NOMBRE", "").with_use("LOC:NOMBRE").with_picture("@s99").at(140, 12, 200, 10),
        list("?VENTAS")
            .with_format("48R(2)|_M~Fecha~C(0)@d17@#1#90L(2)|_M~Descripción~C(0)@s99@#2#"
                         "70L(2)|_M~Estado~C(0)@s99@#17#"
                         "[50L(2)|_M~Código~C(0)@s49@#3#120L(2)|_M~Decripción~C(0)@s99@#4#]|_M~Producto~"
                         "70L(2)|_M~Período~C(0)@s50@#10#50R(2)|_M~Cantidad~C(0)@n-17.2B@#5#"
                         "50R(2)|_M~Cant. Saldo~C(0)@n-22.2B@#16#50R(2)|_M~Precio~C(0)@n-19.2B@#11#"
                         "30R(2)|_M~Porc.Iva~C(0)@N20B@#13#50R(2)|_M~Importe~C(0)@N14.2B@#8#"
                         "40R(2)|_M~Bonif.~C(0)@n-19.2B@#7#50R(2)|_M~Importe Final~C(0)@n-19.2B@#12#"
                         "50R(2)|_M~Importe Iva~C(0)@n-19.2B@#14#50R(2)|_M~Transacción~C(0)@n_14B@#15#")
            .at(4, 34, 592, 200),
        check("?LOC:MOSTRARSOLOCANELADAS", "Mostrar solo Cbtes Cancelados").with_use("LOC:MOSTRARSOLOCANELADAS")
            .at(10, 258, 110, 10),
        check("?LOC:INCLUIRANULADAS", "Incluir Cbtes.Anulados").with_use("LOC:INCLUIRANULADAS").at(124, 258, 90, 10),
        button("?VER", "Ver Comprobante").with_icon("ver.ico").at(420, 256, 70, 16),
        button("?Salir", "&Salir").with_icon("salir.ico").at(540, 258, 50, 14),
        option("?LOC:TIPO", "").with_use("LOC:TIPO").at(370, 8, 140, 20).with({
            radio("?LOC:TIPO:Ventas", "Ventas").with_value("V").at(374, 14, 40, 10),
            radio("?LOC:TIPO:Remitos", "Remitos").with_value("R").at(416, 14, 44, 10),
            radio("?LOC:TIPO:Consumos", "Consumos").with_value("C").at(462, 14, 48, 10),
        }),
        prompt("?Prompt:Ver", "Ver:").at(350, 14, 18, 10),
    },
}; });

}  // namespace resources

namespace {

using reference::QueryQueue;
using reference::QueueKind;
using reference::Statement;

// Names the procedure and is also the key under which the chosen kind is saved and read back. With
// another text here, choices stored so far would no longer be found.
constexpr std::string_view kVentas = "HistorialVenta_FichaCliente";

// Reads a column's text as an integer, with surrounding blanks removed first. Text that does not
// parse, an empty column included, gives 0, so FillRow takes such a flag as not set.
long long whole(std::string_view text) {
    const auto d = rt::Decimal::parse(rt::clip(rt::trim_left(text)));
    return d ? d->to_integer() : 0;
}

// The window variables both histories share, the client's name read at opening.
class ClientHistory : public reference::QueryListWindow {
public:
    // The previous code is cut to 20 characters, the width of its @s20 picture. Binding happens in
    // the body, when the fields and the VarUse members tied to them exist; the names must match
    // the with_use names of both windows.
    ClientHistory(const reference::QueryListDesc& desc, std::int32_t client, std::string_view previous_code)
        : QueryListWindow(desc), client_(client), previous_code_(rt::first_chars(previous_code, 20)) {
        rt::Window& w = procedure_window();
        w.bind("LOC:IDCLIENTE", &client_use_);
        w.bind("LOC:IDCLIENTEEXTERNO", &previous_use_);
        w.bind("LOC:NOMBRE", &name_use_);
        w.bind("LOC:INCLUIRANULADAS", &annulled_use_);
    }

protected:
    // Leaves name_ as it was when the client has no row. The cursor is closed at the end because
    // SQL_ is not this object's own and serves other statements too.
    void read_name() {
        SQL_.EXEC("SELECT Razon_Social FROM Clientes WHERE Id_Cliente = ?", {std::int64_t{client_}});
        while (SQL_.NEXT() == 0) name_ = rt::first_chars(SQL_.COL(1), 99);
        SQL_.CLOSE();
    }
    // One parameter splits the items between the two histories: Cuotas keeps the products of these
    // families and Ventas leaves them out. Both read it in BeforeInit, so it is there before Build
    // needs it.
    void read_fee_families() { families_ = std::string(rt::clip(XPARAM.Get("Fam_CuotasSoc").text())); }
    // The voucher item is the client's: its own client, or the voucher's when it has none.
    static std::string of_client(Statement& s, std::int32_t client) {
        // The client is added twice because the condition holds two question marks, filled by
        // position. For client 57, an item with client 57 matches the first half and an item with
        // NULL on a voucher of 57 the second, while an item of client 80 on that same voucher
        // matches neither.
        s.params.emplace_back(std::int64_t{client});
        s.params.emplace_back(std::int64_t{client});
        return "(ISNULL(I.Id_Cliente, 0) = ? OR (ISNULL(I.Id_Cliente, 0) = 0 AND C.Id_Cliente = ?))";
    }
    // Adds one parameter for each code and returns as many question marks in parentheses, so it
    // must be called just when its text is appended to the statement. Callers first make sure that
    // families_ is not empty: Cuotas in Guard, Ventas in Build.
    std::string families_in(Statement& s) const {
        const auto codes = reference::split_in_list(families_);
        for (const std::string& c : codes) s.params.emplace_back(c);
        return "(" + reference::placeholders(codes.size()) + ")";
    }

    std::int32_t client_;
    // Only shown in the window; the statements search by client_.
    std::string previous_code_;
    std::string name_;
    // Set by the check box through its binding. While it is 0, both statements leave out vouchers
    // in state 3.
    std::uint8_t annulled_ = 0;
    std::string families_;

private:
    // The four uses are declared after the fields they refer to, since members are built in
    // declaration order.
    rt::VarUse<std::int32_t> client_use_{client_};
    rt::VarUse<std::string> previous_use_{previous_code_};
    rt::VarUse<std::string> name_use_{name_};
    rt::VarUse<std::uint8_t> annulled_use_{annulled_};
};

// ---- Fee history ----

const rt::Lazy<reference::QueryListDesc> kCuotas([] { return reference::QueryListDesc{
    .procedure = "HistorialCuotas_FichaCliente",
    .window = &resources::HISTORIAL_CUOTAS,
    .close_button = "?Salir",
    .tables = {&Cbtes, &Cbtes_Tipos},
    .lists = {{
        .list = "?CUOTAS",
        .load_button = "?PROCESARVENTAS",
        .fields = {{"LOC:QU:FECHA", QueueKind::Date}, {"LOC:QU:NRO", QueueKind::Long},
                   {"LOC:QU:PRODUC", QueueKind::Text, 49}, {"LOC:QU:ESTADO", QueueKind::Text, 99},
                   {"LOC:QU:IMPORTE", QueueKind::Decimal}, {"LOC:QU:PERIODO", QueueKind::Date},
                   {"LOC:QU:CANTIDAD", QueueKind::Long}, {"LOC:QU:PRECIOGRAVADO", QueueKind::Decimal},
                   {"LOC:QU:IMPORTEFINAL", QueueKind::Decimal}, {"LOC:QU:PORCIVA", QueueKind::Decimal},
                   {"LOC:QU:IMP_IVA", QueueKind::Decimal}, {"LOC:QU:ID_TRANS", QueueKind::Long}},
    }},
}; });

// Takes its constructor from ClientHistory, so the descriptor comes from the caller, unlike in
// Ventas, which names its own. The hooks supply the condition for loading, the statement, the
// copying of each row and the order.
class Cuotas : public ClientHistory {
public:
    using ClientHistory::ClientHistory;

protected:
    void BeforeInit() override { read_fee_families(); }
    void BeforeRegistration() override {
        QueryListWindow::BeforeRegistration();
        read_name();
    }
    // Refuses to load without fee families, as there would be no codes for the IN list. Client 0
    // must be kept out because of_client turns a missing item client into 0: searching for 0 would
    // match every item that has no client of its own. Client 1 is refused as well. The starting
    // trace is written even when the load is refused.
    bool Guard(std::size_t) override {
        Dbg_Traza("Inicio de Cargar Cuotas");
        return !families_.empty() && client_ != 0 && client_ != 1;
    }
    // FillRow reads these columns by position through kColumn, so a change in the SELECT list has
    // to be made there too. The inner joins drop an item whose product, voucher type or state row
    // is missing.
    Statement Build(std::size_t) override {
        Statement s;
        s.sql = "SELECT C.Fecha,C.Comprobante_Nro,P.Descripcion_Detallada,E.Descripcion,I.Imp_Final,I.Fecha_QA,"
                "I.Precio,I.Porc_Iva,I.Precio_Grav,I.Cantidad,I.Imp_Iva,C.Id_Trans "
                "FROM Cbtes_Items I INNER JOIN Cbtes C ON I.Id_Trans = C.Id_Trans "
                "INNER JOIN Productos P ON I.Id_Producto = P.Id_Producto "
                "INNER JOIN Cbtes_Estados E ON C.Id_Estado_Cbte = E.Id_Estado_Cbte "
                "INNER JOIN Cbtes_Tipos T ON C.Id_Tipo_Cbte = T.Id_Tipo_Cbte "
                "WHERE (T.Compromete_Factura = 1 OR T.Compromete_Factura = -1) AND ";
        // Text and parameters grow together: the client twice, then the family codes. Swapping the
        // two conditions is harmless only if their calls move with them, because the values are
        // matched to the question marks by order.
        s.sql += of_client(s, client_);
        s.sql += " AND P.Id_Familia IN " + families_in(s);
        if (annulled_ == 0) s.sql += " AND C.Id_Estado_Cbte <> 3";
        return s;
    }
    void AfterRows(std::size_t) override { Dbg_Traza("Fin de Cargar Cuotas"); }
    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        // The index is the zero-based queue field and the value the one-based column of the
        // SELECT. Field 6, LOC:QU:CANTIDAD, reads column 10, I.Cantidad. There must be an entry
        // for each of the 12 declared fields, or the loop would read past the end of the array.
        // convert counts fields from 1, hence the + 1.
        static constexpr int kColumn[] = {1, 2, 3, 4, 5, 6, 10, 9, 7, 8, 11, 12};
        for (std::size_t f = 0; f < row.size(); ++f) row[f] = queue().convert(static_cast<int>(f) + 1, sql.COL(kColumn[f]));
    }
    // Latest voucher date first; on equal dates, the latest period first. Rows equal in both
    // compare as not less either way, which a sort comparison must guarantee.
    void Sort(std::size_t) override {
        queue().sort([](const QueryQueue::Row& a, const QueryQueue::Row& b) {
            if (a[0].integer() != b[0].integer()) return a[0].integer() > b[0].integer();
            return a[5].integer() > b[5].integer();
        });
    }
};

// ---- Sales history ----

enum Venta {
    // Zero-based positions in the queue row, in exactly the order of the fields in kVentasDesc. A
    // constant added in the middle shifts all that follow, and both the field list and the #n#
    // numbers of the window have to move with it.
    QFECHA, QCBTEDESCRIPCION, QID_PRODUCTO, QDESCIPPROD, QCANTIDAD, QPRECIO, QBONIF, QIMPORTE, QESTADO, QPERIODO,
    QPRECIOUNITARIO, QIMPORTEFINAL, QPORCIVA, QIMP_IVA, QID_TRANS, QCANT_SALDO, QCBTEESTADO,
};

// Loading at opening is switched off because BeforeRegistration presses the load button itself,
// and only for a client above 1.
const rt::Lazy<reference::QueryListDesc> kVentasDesc([] { return reference::QueryListDesc{
    .procedure = kVentas,
    .window = &resources::HISTORIAL_VENTAS,
    .close_button = "?Salir",
    .tables = {&Cbtes, &Cbtes_Estados, &Productos, &Cbtes_Items, &Cbtes_Tipos},
    .lists = {{
        .list = "?VENTAS",
        .load_button = "?CargarDatos",
        .fields = {{"QVE:QFECHA", QueueKind::Date}, {"QVE:QCBTEDESCRIPCION", QueueKind::Text, 99},
                   {"QVE:QID_PRODUCTO", QueueKind::Text, 49}, {"QVE:QDESCIPPROD", QueueKind::Text, 99},
                   {"QVE:QCANTIDAD", QueueKind::Decimal}, {"QVE:QPRECIO", QueueKind::Decimal},
                   {"QVE:QBONIF", QueueKind::Decimal}, {"QVE:QIMPORTE", QueueKind::Text, 19},
                   {"QVE:QESTADO", QueueKind::Text, 19}, {"QVE:QPERIODO", QueueKind::Text, 50},
                   {"QVE:QPRECIOUNITARIO", QueueKind::Decimal}, {"QVE:QIMPORTEFINAL", QueueKind::Decimal},
                   {"QVE:QPORCIVA", QueueKind::Decimal}, {"QVE:QIMP_IVA", QueueKind::Decimal},
                   {"QVE:QID_TRANS", QueueKind::Long}, {"QVE:QCANT_SALDO", QueueKind::Decimal},
                   {"QVE:QCBTEESTADO", QueueKind::Text, 49}},
        .load_at_opening = false,
    }},
}; });

class Ventas : public ClientHistory {
public:
    // These two bindings belong here and not in the base constructor, which runs before kind_ and
    // cancelled_ are built.
    Ventas(std::int32_t client, std::string_view previous_code) : ClientHistory(kVentasDesc, client, previous_code) {
        procedure_window().bind("LOC:TIPO", &kind_use_);
        procedure_window().bind("LOC:MOSTRARSOLOCANELADAS", &cancelled_use_);
    }

protected:
    // Restores the kind of voucher the user last viewed, kept as its first letter. It can come
    // back blank; BeforeRegistration then puts in the default.
    void BeforeInit() override {
        kind_ = rt::first_chars(UsuarioVar_Leer(1, 0, kVentas, "Loc:Tipo"), 1);
        read_fee_families();
        Dbg_Traza("Loc:FamiliaCuota :" + families_);
    }
    void BeforeRegistration() override {
        QueryListWindow::BeforeRegistration();
        if (client_ > 1) {
            // The first load takes the same path as a press of the button by the user, so both
            // behave alike. For client 0 or 1 there is neither this load nor a name.
            procedure_window().post(rt::event::Accepted, control_of("?CargarDatos"));
            read_name();
        }
        Dbg_Traza(name_);
        // Build would treat a blank kind as sales anyway, but the radio group needs the letter V
        // to show which choice is in force. The display that follows brings the kind and the name
        // to the window.
        if (rt::clip(kind_).empty()) kind_ = "V";
        procedure_window().display();
    }
    // Saves the kind under the same four key values that BeforeInit reads, so the next opening
    // starts with it.
    void BeforeKill() override { UsuarioVar_Grabar(1, 0, kVentas, "Loc:Tipo", kind_); }

    // The 22 columns are read by number in FillRow; a new one is best added at the end, where it
    // moves no other. Each condition with a question mark adds its values as it is appended, which
    // keeps client, families and business unit in step with the text.
    Statement Build(std::size_t) override {
        Statement s;
        s.sql = "SELECT I.Id_Trans,I.Id_Producto,I.Descripcion_producto,I.Cantidad,I.Precio_Grav,I.Bonif,"
                "I.Imp_Gravado,C.Id_Estado_Cbte,I.Fecha_QA,I.Precio,I.Imp_Final,I.Porc_Iva,I.Imp_Iva,C.Id_tipo_cbte,"
                "C.FECHA,C.COMPROBANTE_NRO,I.Fecha_Venc,P.Flag_Mes,P.Flag_Periodo,I.Cantidad_Saldo,"
                "T.Compromete_Entregas, CE.Descripcion "
                "FROM Cbtes_Items I INNER JOIN Cbtes C ON I.Id_Trans = C.Id_Trans "
                "INNER JOIN Cbtes_Tipos T ON C.Id_Tipo_Cbte = T.Id_Tipo_Cbte "
                "INNER JOIN Productos P ON I.Id_Producto = P.Id_Producto "
                "INNER JOIN Cbtes_Estados CE ON C.Id_Estado_Cbte = CE.Id_Estado_Cbte WHERE ";
        s.sql += of_client(s, client_);
        // Consumption also requires that the product itself is marked for deliveries. Any letter
        // other than C or R falls to the last branch and lists invoiced items.
        if (kind_ == "C") s.sql += " AND (T.Compromete_Entregas = 1 OR T.Compromete_Entregas = -1) AND P.Flag_Entregas = 1";
        else if (kind_ == "R") s.sql += " AND (T.Compromete_Remitos = 1 OR T.Compromete_Remitos = -1)";
        else s.sql += " AND (T.Compromete_Factura = 1 OR T.Compromete_Factura = -1)";
        // With no fee families set, nothing is excluded. Once the condition is there, a product
        // with a NULL family drops out too, since NOT IN is never true for NULL.
        if (!families_.empty()) s.sql += " AND P.Id_Familia NOT IN " + families_in(s);
        // Limits the list to voucher types of the current business unit; a blank unit adds no
        // condition and so shows all of them.
        if (const std::string unit(rt::clip(std::string(GLO.ID_UNID_NEGOCIO))); !unit.empty()) {
            s.sql += " AND T.Id_Unid_Negocio = ?";
            s.params.emplace_back(unit);
        }
        if (annulled_ == 0) s.sql += " AND C.Id_Estado_Cbte <> 3";
        // Asking for cancelled vouchers narrows the list to state 2, which makes the annulled
        // check box irrelevant: state 3 is then out whether it is ticked or not.
        if (cancelled_ != 0) s.sql += " AND C.Id_Estado_Cbte = 2";
        return s;
    }
    // The finished statement also replaces what is on the clipboard at each load. It still holds
    // question marks, not the values.
    void TraceStatement(std::size_t, const Statement& s) override {
        Dbg_Traza("Glo:Filtro: " + s.sql);
        rt::set_clipboard(s.sql);
    }
    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        const QueryQueue& q = queue();
        auto col = [&](int n) { return sql.COL(n); };
        // The enum counts from 0 and convert from 1, so the field number is raised by one; column
        // is the one-based place in the SELECT of Build.
        auto set = [&](Venta f, int column) { row[f] = q.convert(f + 1, col(column)); };
        set(QFECHA, 15);
        // Joins the voucher type's id, not its name, with the number padded to eight digits: type
        // 6, number 1234 reads "6 00001234".
        row[QCBTEDESCRIPCION] = std::string(rt::clip(col(14))) + " " + rt::format(rt::Value(whole(col(16))), "@N08");
        set(QID_PRODUCTO, 2);
        set(QDESCIPPROD, 3);
        set(QCANTIDAD, 4);
        const bool consumption = kind_ == "C";
        const bool delivers = whole(col(21)) == 1;
        // For consumption the statement lets through only types with 1 or -1. A type with 1 keeps
        // its quantity and gets the balance; one with -1 has the sign turned, so 5 units show as
        // -5, without a balance. Prices, discount and tax are filled only for the other two kinds,
        // which in turn get no balance.
        if (consumption) {
            if (!delivers) row[QCANTIDAD] = rt::Value(-row[QCANTIDAD].decimal());
            else set(QCANT_SALDO, 20);
        } else {
            set(QPRECIO, 5);
            set(QBONIF, 6);
            row[QIMPORTE] = std::string(rt::clip(rt::trim_left(col(7))));
            set(QPRECIOUNITARIO, 10);
            set(QIMPORTEFINAL, 11);
            set(QPORCIVA, 12);
            set(QIMP_IVA, 13);
        }
        // Only state 3 reads as annulled; every other state, cancelled ones included, becomes
        // "Facturado" here. The true description of the state goes to QCBTEESTADO.
        row[QESTADO] = whole(col(8)) == 3 ? "Anulado" : "Facturado";
        set(QID_TRANS, 1);
        set(QCBTEESTADO, 22);
        // QPERIODO is a text field, so the date is converted as if for QFECHA, a date field, to
        // get a value that the date pictures can format.
        const rt::Value period = q.convert(QFECHA + 1, col(9));
        // The product decides how the period reads, and the month flag wins if both are set. For
        // 15 March 2024 the month form gives 03/2024, the period form 15/03/2024 followed by the
        // item's Fecha_Venc, and without flags the single date 15/03/2024 stands.
        if (whole(col(18)) != 0) {
            row[QPERIODO] = rt::format(period, "@d14");
        } else if (whole(col(19)) != 0) {
            row[QPERIODO] = rt::format(period, "@d6") + " - " + rt::format(q.convert(QFECHA + 1, col(17)), "@d6");
        } else {
            row[QPERIODO] = rt::format(period, "@d6");
        }
    }
    // Latest voucher first; the comparison sets no order among items of the same date.
    void Sort(std::size_t) override {
        queue().sort([](const QueryQueue::Row& a, const QueryQueue::Row& b) { return a[QFECHA].integer() > b[QFECHA].integer(); });
    }

private:
    // One letter, V, R or C, changed by the radio group through its binding and saved when the
    // window closes.
    std::string kind_;
    std::uint8_t cancelled_ = 0;
    rt::VarUse<std::string> kind_use_{kind_};
    rt::VarUse<std::uint8_t> cancelled_use_{cancelled_};
};

}  // namespace

// Passes the descriptor along because Cuotas inherits the constructor that expects it.
void HistorialCuotas_FichaCliente(std::int32_t client, std::string_view previous_code) {
    core::run_window_procedure<Cuotas>(kCuotas, client, previous_code);
}

// The caller gives only the client and the previous code; Ventas brings its descriptor itself.
void HistorialVenta_FichaCliente(std::int32_t client, std::string_view previous_code) {
    core::run_window_procedure<Ventas>(client, previous_code);
}
