/*
 * Turns the ticked criteria of the mass selection into one parameterised SQL condition and marks
 * the clients or contracts it matches. ArmarFiltroSeleccion builds the condition, with_product
 * narrows it for one product and month, and run_selection puts base_statement in front, runs it
 * and sets or clears the tags. The texts share the aliases cli for the client and o for the
 * contract, so a clause on o fits only the contract statement. Placeholders are bound by position,
 * which is why clauses and values are added together and in the same order.
 */
#include "client_selection/mass/criteria.h"

#include <utility>

#include "client_selection/multi_selects/client_multi_select.h"
#include "client_selection/restriction.h"
#include "core/services/trace.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace {

db::Param text(std::string_view s) { return std::string(rt::clip(s)); }
db::Param number(std::int64_t n) { return n; }
// Dates compare with the columns' date and time: midnight of the day.
db::Param day(rt::Date d) { return db::DateTimeParam{d, 0}; }

// Collects the condition's text and its values side by side. Clauses are joined with AND, so one
// holding an OR at its top level must bring its own parentheses, and its values must come in the
// order of its question marks.
class Clauses {
public:
    void add(std::string clause, db::Params values = {}) {
        if (!w_.text.empty()) w_.text += " AND ";
        w_.text += clause;
        w_.params.insert(w_.params.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    }
    // The state criterion "Todos" goes before what is there.
    void front(std::string clause) { w_.text = w_.text.empty() ? clause : clause + " AND " + w_.text; }
    void trace() const { Dbg_Traza(w_.text); }
    reference::SqlCondition& where() { return w_; }

private:
    reference::SqlCondition w_;
};

// The test runs in a subquery of its own. When clients are selected, two contract criteria may
// therefore be met by two different contracts of the client, while in contract mode the same tests
// on o must all hold for one contract. The alias given must be the one the test uses.
std::string contract_exists(std::string_view alias, std::string_view test) {
    return "EXISTS (SELECT 1 FROM Contratos " + std::string(alias) + " WHERE " + std::string(alias) +
           ".ID_CLIENTE = cli.ID_CLIENTE AND " + std::string(test) + ")";
}

}  // namespace

bool Criteria::any_ticked() const {
    return filtra_promo || filtrar_motivo || filtro_ult_cuota || clientes_sin_grupo || app || clientes_con_grupos ||
           clientes_integrantes || marcar_cumple || marcar_cc || filtrar_fecha || email || marcar_cp || filtrar_tarjeta ||
           marcar_edad || marcar_cob_desde || marcar_cob_hasta || marcar_act || marcar_tipo_contrato || filtrar_tipo ||
           filtrar_sexo || filtrar_zona || filtrar_meses_deuda || filtrar_lista_contrato || por_grupo || por_subgrupo ||
           filtrar_venc || por_formulario || filtrar_por_tar_contrato || con_contrato || contratos_a_vencer ||
           contratos_vencidos || mantener_precio_hasta || telefono || tel_mov_verificado || sms || mail ||
           filtrar_centro_costo || contratos_activos || fecha_alta_contrato || filtrar_prod;
}

// Both statements end in an open where, so a non-empty condition has to follow. The id is the
// first column, the one run_selection reads.
std::string base_statement(bool contracts) {
    return contracts ? "select id_contrato from contratos o inner join clientes cli on o.id_cliente = cli.id_cliente where "
                     : "select id_Cliente from clientes cli where ";
}

// The first problem found is kept in out.error and building goes on without that clause, so a
// where returned along with an error is too wide to run. memory_window lets in app and
// filtrar_lista_contrato, which are otherwise ignored even when ticked.
Built ArmarFiltroSeleccion(const Criteria& c, bool memory_window) {
    Built out;
    Clauses k;
    const bool o = c.contracts();
    // A ticked criterion without its date stops the run: it never binds day 0.
    auto missing = [&](std::string_view name) {
        if (out.error.empty()) out.error = "Falta la fecha del criterio \"" + std::string(name) + "\".";
    };
    auto backwards = [&](std::string_view name) {
        if (out.error.empty()) out.error = "La fecha desde es posterior a la fecha hasta en \"" + std::string(name) + "\".";
    };

    if (c.filtra_promo) k.add("cli.Id_Promotor = ?", {text(c.id_promotor)});
    if (c.filtrar_motivo) k.add("cli.Id_Motivo_Est = ?", {number(c.id_motivo_est)});
    // Two dates give a range, widened by the rows with a NULL Ult_Cuota_Paga when
    // fil_ult_cuota_vacia is set. If a date is missing, that flag alone selects just the NULL
    // rows, and without it the criterion is an error. The upper bound is the day after, exclusive,
    // so any hour of the last day counts.
    if (c.filtro_ult_cuota) {
        const bool dates = c.fec_cuota_desde != 0 && c.fec_cuota_hasta != 0;
        if (dates && !c.fil_ult_cuota_vacia)
            k.add("cli.Ult_Cuota_Paga >= ? AND cli.Ult_Cuota_Paga < ?", {day(c.fec_cuota_desde), day(c.fec_cuota_hasta + 1)});
        else if (dates)
            k.add("(cli.Ult_Cuota_Paga >= ? AND cli.Ult_Cuota_Paga < ? OR cli.Ult_Cuota_Paga IS NULL)",
                  {day(c.fec_cuota_desde), day(c.fec_cuota_hasta + 1)});
        else if (c.fil_ult_cuota_vacia)
            k.add("cli.Ult_Cuota_Paga IS NULL");
        else
            missing("Filtrar por Ult. Cuota Paga");
    }
    if (c.clientes_sin_grupo)
        k.add("NOT EXISTS (SELECT 1 FROM Clientes CliSinGru WHERE CliSinGru.Id_Cliente_Ref = Cli.Id_Cliente AND CliSinGru.Activo = 1)");
    if (c.app && memory_window) k.add("cli.Fecha_App IS NOT NULL");
    if (c.clientes_con_grupos)
        k.add("EXISTS (SELECT 1 FROM Clientes CliSinGru WHERE CliSinGru.Id_Cliente_Ref = Cli.Id_Cliente AND CliSinGru.Activo = 1)");
    if (c.clientes_integrantes) k.add("ISNULL(Cli.Id_Cliente_Ref,0) <> 0");
    if (c.marcar_cumple) k.add("DATEPART(month, cli.Fecha_Nac) = ?", {number(c.mes_cumple)});
    if (c.marcar_cc) k.add("cli.Id_Centro_Costo = ?", {text(c.id_centro_costo)});
    if (c.filtrar_fecha) {
        if (c.fecha_desde == 0 || c.fecha_hasta == 0) {
            missing("Filtrar por Fecha");
        } else if (c.fecha_desde > c.fecha_hasta) {
            backwards("Filtrar por Fecha");
        } else {
            // Letters other than B and M fall to Fecha_Alta. A column name cannot be bound as a
            // parameter, so it is picked from these three constants.
            const std::string col = c.filtrar_fecha_tipo == "B" ? "cli.Fecha_Baja" : c.filtrar_fecha_tipo == "M" ? "cli.Fecha_Modif" : "cli.Fecha_Alta";
            k.add(col + " >= ? AND " + col + " < ?", {day(c.fecha_desde), day(c.fecha_hasta + 1)});
        }
    }
    if (c.email) k.add("cli.Email LIKE ('%@%')");
    if (c.marcar_cp) k.add("cli.Cp = ?", {text(c.cp)});
    if (c.filtrar_tarjeta) k.add("cli.Id_Tarjeta = ?", {text(c.id_tarjeta)});
    if (c.marcar_edad)
        k.add("YEAR(GETDATE()) - YEAR(cli.Fecha_nac) >= ? AND YEAR(GETDATE()) - YEAR(cli.Fecha_nac) <= ?",
              {number(c.edad_desde), number(c.edad_hasta)});
    if (c.marcar_cob_desde) k.add("cli.Id_Cobrador >= ?", {text(c.cob_desde)});
    if (c.marcar_cob_hasta) k.add("cli.Id_Cobrador <= ?", {text(c.cob_hasta)});
    // A and N split the clients by Activo, with NULL counted under N. T's clause can go to the
    // front without upsetting the order of the values because it holds no question mark. Another
    // letter adds nothing.
    if (c.marcar_act) {
        if (c.activos == "A") k.add("cli.Activo = 1");
        else if (c.activos == "N") k.add("(cli.Activo = 0 OR cli.Activo IS NULL)");
        else if (c.activos == "T") k.front("(cli.Activo = 0 OR cli.Activo IS NULL or cli.Activo = 1)");
        if (c.activos == "A" || c.activos == "N" || c.activos == "T") k.trace();
    }
    if (c.marcar_tipo_contrato) {
        if (o) {
            k.add("o.Id_Tipo_Con = ?", {number(c.id_tipo_contrato)});
        } else {
            k.add(contract_exists("T", "T.Id_Tipo_Con = ?"), {number(c.id_tipo_contrato)});
            k.trace();
        }
    }
    if (c.filtrar_tipo) k.add("cli.Id_Tipo_Cli = ?", {number(c.id_tipo_cli)});
    if (c.filtrar_sexo) k.add("cli.Sexo = ?", {text(c.sexo)});
    if (c.filtrar_zona) k.add("cli.Id_Zona = ?", {text(c.id_zona)});
    if (c.filtrar_meses_deuda)
        k.add("DATEDIFF(month, cli.Ult_Cuota_Paga, GETDATE()) >= ? AND DATEDIFF(month, cli.Ult_Cuota_Paga, GETDATE()) <= ?",
              {number(c.meses_deuda_desde), number(c.meses_deuda_hasta)});
    if (c.filtrar_lista_contrato && memory_window) {
        if (o) k.add("o.Id_Lista_Precio = ?", {number(c.id_lista_precio)});
        else k.add(contract_exists("c", "c.Id_Lista_Precio = ?"), {number(c.id_lista_precio)});
    }
    if (c.por_grupo) {
        if (o) k.add("o.Id_Grupo_Cont = ?", {text(c.grupo)});
        else k.add(contract_exists("c", "c.Id_Grupo_Cont = ?"), {text(c.grupo)});
    }
    // For clients, group and subgroup sit in one EXISTS so that a single contract has to carry
    // both; two subqueries could be met by two contracts.
    if (c.por_subgrupo) {
        if (o) k.add("o.Id_SubGrupo_Cont = ?", {text(c.subgrupo)});
        else k.add(contract_exists("c", "c.Id_Grupo_Cont = ? AND c.Id_SubGrupo_Cont = ?"), {text(c.grupo), text(c.subgrupo)});
    }
    if (c.filtrar_venc) {
        if (c.fecha_ven_desde == 0 || c.fecha_venc_hasta == 0) {
            missing("Vencimiento");
        } else if (c.fecha_ven_desde > c.fecha_venc_hasta) {
            backwards("Vencimiento");
        } else {
            k.add("EXISTS (SELECT 1 FROM Clientes_Venc c WHERE c.Id_Cliente = cli.Id_Cliente AND c.Id_Tipo_Venc = ? AND "
                  "c.Fecha >= ? AND (c.Fecha < ? OR c.Fecha IS NULL))",
                  {text(c.id_tipo_venc), day(c.fecha_ven_desde), day(c.fecha_venc_hasta + 1)});
        }
    }
    if (c.por_formulario)
        k.add("EXISTS (SELECT 1 FROM Clientes_Form c WHERE c.Id_Cliente = cli.Id_Cliente AND c.Id_Form = ?)", {text(c.formulario)});
    if (c.filtrar_por_tar_contrato) {
        if (o) k.add("o.activo = 1 AND o.Id_Tarjeta = ?", {text(c.id_tar_contrato)});
        else k.add(contract_exists("T", "T.activo = 1 AND T.Id_Tarjeta = ?"), {text(c.id_tar_contrato)});
        k.trace();
    }
    // Ticked, con_contrato keeps the clients that have no row in CONTRATOS. In contract mode each
    // row is itself a contract, so no clause is added.
    if (c.con_contrato && !o) k.add("NOT EXISTS (SELECT 1 FROM CONTRATOS T WHERE T.ID_CLIENTE = CLI.ID_CLIENTE )");
    if (c.con_contrato) k.trace();
    if (c.contratos_a_vencer) {
        if (c.cont_fecha_desde == 0 || c.cont_fecha_hasta == 0) {
            missing("Que posean contratos a vencer");
        } else if (o) {
            k.add("(o.Fecha_Desde >= ? AND o.Fecha_Hasta <= ?)", {day(c.cont_fecha_desde), day(c.cont_fecha_hasta)});
        } else {
            k.add(contract_exists("T", "T.Fecha_Desde >= ? AND T.Fecha_Hasta <= ?"), {day(c.cont_fecha_desde), day(c.cont_fecha_hasta)});
        }
        k.trace();
    }
    if (c.contratos_vencidos) {
        const rt::Date d = c.cont_fecha_hasta;
        // An aggregate without GROUP BY returns one row even when it counts nothing, and NOT
        // EXISTS would then always fail; the HAVING drops that row when the count is 0. A client
        // thus passes only with no contract ending on d or later. This text goes last in both
        // forms below, so its day is the last value.
        const std::string none_after =
            "NOT EXISTS (SELECT COUNT(*) FROM CONTRATOS V WHERE V.ID_CLIENTE = cli.ID_CLIENTE AND V.Fecha_Hasta >= ? "
            "HAVING COUNT(*) > 0)";
        if (d == 0) missing("Que posean contratos vencidos al");
        else if (o) k.add("o.Fecha_Hasta < ? AND " + none_after, {day(d + 1), day(d)});
        else k.add(contract_exists("T", "T.Fecha_Hasta <= ?") + " AND " + none_after, {day(d), day(d)});
    }
    if (c.mantener_precio_hasta) {
        const rt::Date d = c.cont_fecha_precio_fijo_hasta;
        if (d == 0) missing("Mantener Precio Hasta");
        else if (o) k.add("(o.Fecha_Precio_Fijo_Hasta IS NULL OR o.Fecha_Precio_Fijo_Hasta < ?)", {day(d + 1)});
        else k.add(contract_exists("T", "(T.Fecha_Precio_Fijo_Hasta IS NULL OR T.Fecha_Precio_Fijo_Hasta < ?)"), {day(d + 1)});
    }
    if (c.telefono) k.add("cli.telefono <> ''");
    if (c.tel_mov_verificado) k.add("cli.Flag_Tel_Movil_Verif <> 0");
    if (c.sms) k.add("cli.Flag_Comunic_Sms  <> 0");
    if (c.mail) k.add("cli.Flag_Comunic_Email <> 0");
    if (c.filtrar_centro_costo) k.add("cli.id_centro_costo = ?", {text(c.cli_id_centro_costo)});
    // A contract without Fecha_Hasta counts as still running: ISNULL puts d + 1 in its place,
    // which passes the >= d test. For d = 100 the values are 100, 101, 100, in the order of the
    // question marks.
    if (c.contratos_activos) {
        const rt::Date d = c.fecha_contratos_activos;
        if (d == 0) missing("Que posean contratos activos al");
        else if (o) k.add("(o.Fecha_Desde <= ? AND ISNULL(o.Fecha_Hasta, ?) >= ?)", {day(d), day(d + 1), day(d)});
        else k.add(contract_exists("T", "T.Fecha_Desde <= ? AND ISNULL(T.Fecha_Hasta, ?) >= ?"), {day(d), day(d + 1), day(d)});
    }
    if (c.fecha_alta_contrato) {
        if (c.fecha_alta_desde == 0 || c.fecha_alta_hasta == 0) missing("Filtrar por fecha de alta del contrato");
        else if (o) k.add("(o.Fecha_Alta >= ? AND o.Fecha_Alta < ?)", {day(c.fecha_alta_desde), day(c.fecha_alta_hasta + 1)});
        else k.add(contract_exists("T", "T.Fecha_Alta >= ? AND T.Fecha_Alta < ?"), {day(c.fecha_alta_desde), day(c.fecha_alta_hasta + 1)});
    }
    // Just the month is checked here; the product clause is added later by with_product, once for
    // each marked product.
    if (c.filtrar_prod && c.mes == 0) missing("no facturado en mes");

    // The restriction applies whatever is ticked, so the condition can be non-empty with no
    // criterion at all.
    const reference::SqlCondition r = RestriccionClientes("cli", Restriction::MassSelector);
    if (!r.text.empty()) {
        k.add(r.text, r.params);
        k.trace();
    }
    out.where = std::move(k.where());
    return out;
}

reference::SqlCondition with_product(const reference::SqlCondition& criteria, const std::string& product, rt::Date month) {
    const rt::Ymd m = rt::ymd_of(month);
    const rt::Date first = rt::date_of(m.year, m.month, 1);
    // December has to roll into the next year: for any day of December 2024 the range runs from 1
    // December 2024 up to, but not including, 1 January 2025.
    const rt::Date next = m.month == 12 ? rt::date_of(m.year + 1, 1, 1) : rt::date_of(m.year, m.month + 1, 1);
    reference::SqlCondition out = criteria;
    // The month as a range of Fecha_QA, which the items' index can seek.
    if (!out.text.empty()) out.text += " AND ";
    // Keeps the clients with no item of this product in the month, counting just the vouchers
    // whose type has compromete_factura = 1. The three values pushed below follow its question
    // marks.
    out.text += "NOT EXISTS (SELECT 1 FROM Cbtes_Items a INNER JOIN Cbtes b ON b.Id_Trans = a.Id_Trans INNER JOIN Cbtes_Tipos c "
                "ON c.Id_Tipo_Cbte = b.Id_Tipo_Cbte WHERE b.id_cliente = cli.id_cliente AND c.compromete_factura = 1 AND "
                "a.id_producto = ? AND a.Fecha_QA >= ? AND a.Fecha_QA < ?)";
    out.params.push_back(text(product));
    out.params.push_back(day(first));
    out.params.push_back(day(next));
    return out;
}

int run_selection(const Criteria& c, const reference::SqlCondition& criteria, datos::TagStore clients_store, bool mark) {
    const bool contracts = c.contracts();
    // Contracts go to the memory store whatever clients_store says; that parameter matters for
    // clients alone.
    const datos::TagStore store = contracts ? datos::TagStore::Ptrm : clients_store;
    const std::int32_t set = contracts ? kContractsSet : kClientsSet;
    const char* column = contracts ? "id_contrato" : "id_Cliente";
    std::vector<reference::SqlCondition> runs;
    if (!c.filtrar_prod) {
        runs.push_back(criteria);
    } else {
        // One run for each product in the set, and their marks add up: a client with no item of
        // the first product is marked even if the second was invoiced. With no product in the set
        // there are no runs, so nothing is marked.
        for (std::string p = FSTTAG_POSM(kProductsSet); !rt::clip(p).empty(); p = NXTTAG_POSM(kProductsSet)) {
            runs.push_back(with_product(criteria, std::string(rt::clip(p)), c.mes));
            Dbg_Traza(runs.back().text);
        }
    }
    // The memory marks of earlier products could not be taken back: a failure keeps none of them.
    datos::TagRun run;
    int rc = 0;
    const bool memory = store == datos::TagStore::Ptrm;
    std::vector<std::int32_t> ids;
    for (const reference::SqlCondition& w : runs) {
        if (w.text.empty()) continue;   // nothing ticked applies and nothing restricts: nothing is marked
        const std::string sql = base_statement(contracts) + w.text;
        if (memory) {
            try {
                auto rows = db::thread_connection().query(sql, w.params);
                while (rows->next()) ids.push_back(static_cast<std::int32_t>(rows->column(0).integer()));
            } catch (const std::exception& e) {
                rt::set_error(rt::kFileSystemError, {}, e.what());
                rc = 1;
            }
        } else {
            rc = datos::mark_selected(store, set, sql, column, w.params, mark);
        }
        if (rc != 0) break;
    }
    // run.end() stands first so that it is called even after a failed run; the other order would
    // skip it whenever rc is not 0. An earlier failure code is kept.
    if (run.end() != 0 && rc == 0) rc = 1;
    // The memory tags change only here, after the queries and end() have succeeded; with mark
    // false the same ids are cleared instead of set.
    if (rc == 0 && memory)
        for (std::int32_t id : ids) mark ? SETTAG_PTRM(set, id) : CLRTAG_PTRM(set, id);
    return rc;
}

}  // namespace client_selection
