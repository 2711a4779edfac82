// The clients that belong with one client: the family of its reference (head) client with each
// active member's fee, and the members of its group; both with the boats and properties it holds.
#include <string>

#include "clients/calls.h"
#include "clients/query_lists/client_rows.h"
#include "clients/query_lists/query_lists.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/client_links.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"

namespace resources {

using namespace rt;

// Both lists show the same columns.
constexpr const char* kGroupListFormat =
    "40R(2)|_M~Cód.~C(0)@n-14@#1#50L(2)|_M~Cod. Anterior~C(0)@s14@#2#120L(2)|_M~Razón Social~C(0)@s100@#3#"
    "70L(2)|_M~Tipo / Categoría~C(0)@s50@#8#60L(2)|_M~Relación~C(0)@s50@#4#24R(2)|_M~Activo~C(0)@n3B@#5#"
    "36R(2)|_M~Alta~C(0)@d5b@#6#36R(2)|_M~Baja~C(0)@d5B@#7#30L(2)|_M~Edad~C(0)@s20@#9#"
    "24L(2)|_M~Zona~C(0)@s4@#10#48R(2)|_M~Imp.Cuota~C(0)@n-12.2@#11#";

// The "#n#" marks in the shared list format are field positions counted from 1, not screen order:
// the fourth column on screen is "#8#", CATEG, while RELACION, "#4#", comes fifth. Control names
// such as "?Q:CLIENTES" and the "LOC:" uses are looked up as text by the code below, so renaming
// one here means renaming it there.
const rt::Lazy<WindowDecl> GRUPOS_REFERENCIA([] { return WindowDecl{
    .label = "CLIENTES_GRUPOSREFERENCIA$VER",
    .title = "Consulta de Clientes Referenciados",
    .icon = {},
    .width = 600,
    .height = 300,
    .controls = {
        button("?Salir", "&Salir").with_icon("salir.ico").at(544, 282, 50, 14),
        sheet("?Sheet").at(4, 4, 592, 274).with({
            tab("?Tab:Referenciados", "Clientes Referenciados").with({
                list("?Q:CLIENTES").with_format(kGroupListFormat).at(10, 40, 580, 170),
                button("?CargarReferenciados", "Cargar Clientes Referenciados").with_icon("refrescar.ico").at(10, 22, 120, 14),
                prompt("?Prompt:Total", "Importe Total Grupo:").at(300, 214, 80, 10),
                string_ctl("?LOC:TOTALCUOTAS", "").with_use("LOC:TOTALCUOTAS").with_picture("@n-17.2").at(380, 214, 60, 10),
                prompt("?Prompt:Titular", "Importe Titular:").at(450, 214, 60, 10),
                string_ctl("?LOC:IMPORTETITULAR", "").with_use("LOC:IMPORTETITULAR").with_picture("@n-10.2").at(510, 214, 50, 10),
                string_ctl("?CLIENTEREFERENCIADO", "").at(200, 24, 380, 10),
                prompt("?Prompt:Referente", "Referente:").at(150, 24, 48, 10),
                control(ctl::Box, "?Box:Referente", "Acciones sobre el Referente").at(10, 228, 140, 40),
                control(ctl::Box, "?Box:Integrantes", "Acciones sobre los Integrantes").at(160, 228, 140, 40),
                button("?VerReferente", "Ver").with_icon("ver.ico").at(20, 242, 50, 16),
                button("?VerIntegrante", "Ver").with_icon("ver.ico").at(170, 242, 50, 16),
                control(ctl::Panel, "?Panel").at(310, 228, 280, 40),
            }),
            tab("?Tab:Grupo", "Miembros Grupo").with({
                list("?Q:CLIENTES_GRUPO").with_format(kGroupListFormat).at(10, 40, 580, 226),
                button("?CargarGrupo", "Cargar Grupo").with_icon("refrescar.ico").at(10, 22, 80, 14),
                string_ctl("?CLIENTEREFERENCIADOGRUPO", "").at(200, 24, 380, 10),
                prompt("?Prompt:Agrupador", "Cliente agrupador:").at(130, 24, 68, 10),
            }),
        }),
    },
}; });

}  // namespace resources

namespace {

using reference::QueryQueue;
using reference::Statement;
namespace rows = clients::rows;

// These are positions in .lists below, so reordering that list means changing these numbers too.
constexpr std::size_t kGroup = 0, kReferenced = 1;

const rt::Lazy<reference::QueryListDesc> kGruposReferencia([] { return reference::QueryListDesc{
    .procedure = "Clientes_GruposReferencia:Ver",
    .window = &resources::GRUPOS_REFERENCIA,
    .close_button = "?Salir",
    .close_answers = false,
    .tables = {&Clientes, &XRESPUESTA, &Clientes_Titulares, &CLIENTES2},
    .resizer = false,
    // The group loads first at opening.
    .lists = {{.list = "?Q:CLIENTES_GRUPO", .load_button = "?CargarGrupo", .fields = rows::kFields},
              {.list = "?Q:CLIENTES", .load_button = "?CargarReferenciados", .fields = rows::kFields}},
}; });

// FillRow reads column f + 1 for field f, which ties this order to the Field enum: RAZON_SOCIAL is
// field 2 and column 3. The ninth column is the birth date, from which EDAD is worked out, and
// members can append the collector as the tenth.
constexpr std::string_view kColumns =
    "c.Id_Cliente,c.Id_Cliente_Externo,c.Razon_Social,r.Descripcion,c.activo,c.Fecha_alta,c.Fecha_Baja,T.Descripcion,"
    "c.Fecha_Nac";

// One class serves both tabs: the hooks receive the list's position and use it to choose between
// the reference and the group columns. Prepare finds the head client, Build asks for its members,
// and AfterRows adds holdings and fees. AfterRows reads the head_ that Prepare stored, so Prepare
// has to come first.
class GruposReferencia : public reference::QueryListWindow {
public:
    // Ties the two amount controls to total_ and head_fee_ through their VarUse members, so
    // AfterRows only has to assign the values.
    GruposReferencia() : QueryListWindow(kGruposReferencia) {
        procedure_window().bind("LOC:TOTALCUOTAS", &total_use_);
        procedure_window().bind("LOC:IMPORTETITULAR", &head_fee_use_);
    }

    int TakeAccepted() override {
        // The base handles the event first, and its result is returned whatever the two view
        // buttons do.
        const int rc = QueryListWindow::TakeAccepted();
        if (field() == control_of("?VerReferente")) {
            Update();
            show(head_);
        } else if (field() == control_of("?VerIntegrante")) {
            Update();
            // A negative index means no row is selected; then, or when the row's id is 0, no form
            // opens, but the list still gets the selection back below.
            if (const int r = SelectedRow(kReferenced); r >= 0 && queue(kReferenced).row(r)[rows::ID_CLIENTE].integer() != 0)
                show(static_cast<std::int32_t>(queue(kReferenced).row(r)[rows::ID_CLIENTE].integer()));
            procedure_window().select(control_of("?Q:CLIENTES"));
        }
        return rc;
    }
    int TakeFieldEvent() override {
        const int rc = QueryListWindow::TakeFieldEvent();
        const int e = event().event;
        // A double click on a member is posted as a press of "?VerIntegrante", so both ways of
        // opening the client run the same branch of TakeAccepted.
        if (field() == control_of("?Q:CLIENTES") && keycode() == rt::MouseLeft2 &&
            (e == rt::event::Accepted || e == rt::event::AlertKey))
            procedure_window().post(rt::event::Accepted, control_of("?VerIntegrante"));
        return rc;
    }

protected:
    // In the reference and group columns 0 stands for no head, so a query for client 0 could match
    // clients that belong to nobody.
    bool Guard(std::size_t) override { return static_cast<std::int32_t>(CLI.ID_CLIENTE) != 0; }

    void Prepare(std::size_t list) override {
        queue(list).clear();
        ShowQueue(list);
        // Picks the head client: the one the column points at, or the client itself when the
        // column is 0. Client 40 with reference 12 gets head 12 and the header text of 12; with
        // reference 0 the head is 40.
        const std::int32_t other = list == kReferenced ? CLI.ID_CLIENTE_REF : CLI.ID_CLIENTE_GRUPO;
        const char* what = list == kReferenced ? "ref" : "grupo";
        std::string text;
        if (other == 0) {
            Dbg_Traza(std::string("pasa por id_cliente ") + what + " = 0");
            head_ = CLI.ID_CLIENTE;
            text = rows::head_text(CLI.ID_CLIENTE, CLI.ID_CLIENTE_EXTERNO, CLI.RAZON_SOCIAL);
        } else {
            Dbg_Traza(std::string("pasa por id_cliente ") + what + " <> 0");
            // The head is read into the second client buffer, because CLI must keep the window's
            // own client for the queries that follow.
            CLI2.clear();
            CLI2.ID_CLIENTE = other;
            Access_CLIENTES2.Fetch(CLI2_PORID);
            Dbg_Traza("id_cliente titular : " + std::to_string(static_cast<std::int32_t>(CLI2.ID_CLIENTE)));
            head_ = CLI2.ID_CLIENTE;
            text = rows::head_text(CLI2.ID_CLIENTE, CLI2.ID_CLIENTE_EXTERNO, CLI2.RAZON_SOCIAL);
        }
        if (rt::Control* c = procedure_window().find(list == kReferenced ? "?CLIENTEREFERENCIADO" : "?CLIENTEREFERENCIADOGRUPO"))
            c->text = text;
    }

    // The window's own client is tried as the head first. If nobody refers to client 40, whose
    // reference is 12, AfterRows repeats the query with 12.
    Statement Build(std::size_t list) override { return members(list, CLI.ID_CLIENTE, true); }

    void FillRow(std::size_t list, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        const QueryQueue& q = queue(list);
        // CUOTA is left out because no column carries it; AfterRows fills it in. EDAD is left out
        // because its column holds a date, which age_of converts below.
        for (int f : {rows::ID_CLIENTE, rows::ID_CLIENTE_EXTERNO, rows::RAZON_SOCIAL, rows::RELACION, rows::ACTIVO,
                      rows::FECHAALTA, rows::FECHABAJA, rows::CATEG, rows::ID_PROVEEDOR})
            row[f] = q.convert(f + 1, sql.COL(f + 1));
        row[rows::EDAD] = rows::age_of(sql.COL(9));
    }

    void AfterRows(std::size_t list) override {
        QueryQueue& q = queue(list);
        const std::int32_t other = list == kReferenced ? CLI.ID_CLIENTE_REF : CLI.ID_CLIENTE_GRUPO;
        // The second query runs only when the first found no members and the client has another
        // head; without one the list stays empty until held adds to it.
        if (q.empty() && other != 0) {
            const Statement b = members(list, other, false);
            Dbg_Traza(b.sql);
            Fetch(list, b);
        }
        // Holdings are merged before the fees are computed, so the rows added here get a fee and
        // count in the total as well.
        held(list);
        rt::Decimal total(0);
        for (QueryQueue::Row& row : q.rows_mut()) {
            // Inactive members stay listed, but without a fee and outside the total. When a fee
            // query fails, that row is likewise left out and the loop goes on.
            if (row[rows::ACTIVO].integer() != 1) continue;
            if (const auto fee = fee_of(static_cast<std::int32_t>(row[rows::ID_CLIENTE].integer()), false)) {
                row[rows::CUOTA] = *fee;
                total += *fee;
            }
        }
        // Only the reference tab shows totals, so the group list is finished once its rows have
        // their fees.
        if (list != kReferenced) return;
        head_fee_ = rt::Decimal(0);
        // The head's fee is added on top of its members' fees. With active members at 100.00 and
        // 50.50 and a head at 200.00, the total is 350.50 and the head's amount 200.00. There is
        // no row here whose ACTIVO could be tested, so the query itself checks it.
        if (const auto fee = fee_of(head_, true)) {
            total += *fee;
            head_fee_ = *fee;
        }
        total_ = total;
    }

    void Sort(std::size_t list) override { rows::sort_by_name(queue(list)); }
    bool SelectFirst(std::size_t list) override { return list == kReferenced; }

private:
    // The members of a reference or group: those whose reference (group) client is `head`.
    Statement members(std::size_t list, std::int32_t head, bool with_collector) const {
        Statement s;
        // The outer joins keep clients that have no relation or no type; inner joins would drop
        // them from the list.
        s.sql = "SELECT " + std::string(kColumns) + (with_collector ? ",c.id_cobrador" : "") +
                " FROM Clientes c LEFT OUTER JOIN Clientes_Relaciones r ON c.Id_Cli_Relac = r.Id_Cli_Relac "
                "LEFT OUTER JOIN Clientes_Tipos T ON c.Id_Tipo_Cli = T.Id_Tipo_Cli WHERE " +
                (list == kReferenced ? "c.Id_Cliente_Ref = ?" : "c.Id_Cliente_Grupo = ?");
        s.params.emplace_back(std::int64_t{head});
        return s;
    }

    // The boats and properties the client holds: listed rows become their owner's, others are added.
    void held(std::size_t list) {
        QueryQueue& q = queue(list);
        Statement c;
        // The columns follow kColumns, with the collector tenth, so the same field numbers apply.
        // The type description in fourth place only fills the slot of RELACION, which is
        // overwritten below.
        c.sql = "SELECT c.Id_Cliente,c.Id_Cliente_Externo,c.Razon_Social,t.Descripcion,c.activo,c.Fecha_alta,"
                "c.Fecha_Baja,T.Descripcion,c.Fecha_Nac,c.id_cobrador FROM Clientes c "
                "INNER JOIN Clientes_Tipos T ON c.Id_Tipo_Cli = T.Id_Tipo_Cli "
                "INNER JOIN Clientes_Titulares P ON c.ID_CLIENTE = P.ID_CLIENTE WHERE P.Id_Cliente_Tit = ?";
        // The holder is the window's own client, even when the list shows the members of another
        // head.
        c.params.emplace_back(std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)});
        Dbg_Traza(c.sql);
        Fetch(list, c, [&](QueryQueue::Row& row) {
            row[rows::RELACION] = std::string("Propietario");
            // A client already listed keeps its single row and only its relation changes.
            // Returning before the add avoids a second row, whose fee would be counted twice.
            for (QueryQueue::Row& listed : q.rows_mut())
                if (listed[rows::ID_CLIENTE].integer() == row[rows::ID_CLIENTE].integer()) {
                    listed[rows::RELACION] = std::string("Propietario");
                    return;
                }
            q.add(std::move(row));
        });
    }

    // The fee of a client today; nullopt when the runner failed.
    static std::optional<rt::Decimal> fee_of(std::int32_t client, bool only_active) {
        // The id is bound twice, once as the function's argument and once for the WHERE that picks
        // the client's row; that row is also what lets ACTIVO be tested.
        const std::string sql = std::string("SELECT dbo.SF_CS_Precio_Persona(?, getdate()) FROM CLIENTES WHERE ID_CLIENTE = ?") +
                                (only_active ? " AND ACTIVO = 1" : "");
        if (XRESP(sql, {std::int64_t{client}, std::int64_t{client}}) != 0) return std::nullopt;
        // An answer that is no number counts as 0, unlike a failed query, which gives nullopt. The
        // fee is rounded before it is summed, so the total agrees with the amounts shown.
        return rt::Decimal::parse(rt::clip(std::string_view(XR.COL1))).value_or(rt::Decimal(0)).rounded(2);
    }

    // The client read-only in the client form; the window's own client stays in the buffer.
    void show(std::int32_t id) {
        // The form is given its client through the shared CLI buffer, so the window's client is
        // copied first and put back at the end, whether or not the fetch succeeds. Without that,
        // the next load would query the client just viewed.
        Clientes_Record kept{"KEPT"};
        kept.copy_from(CLI);
        GlobalRequest = 6;
        CLI.clear();
        CLI.ID_CLIENTE = id;
        if (Access_Clientes.Fetch(CLI_PORID) == 0) clients::call("CLIENTES:FICHA@F");
        CLI.copy_from(kept);
    }

    // Set by Prepare; AfterRows uses it for the head's fee and "?VerReferente" to open the form.
    std::int32_t head_ = 0;
    rt::Decimal total_{0}, head_fee_{0};
    // Declared after the amounts they wrap, since members are built in declaration order.
    rt::VarUse<rt::Decimal> total_use_{total_};
    rt::VarUse<rt::Decimal> head_fee_use_{head_fee_};
};

}  // namespace

// The byte has no effect here; the window works on the client held in CLI.
void Clientes_GruposReferencia_Ver(std::uint8_t) { core::run_window_procedure<GruposReferencia>(); }
