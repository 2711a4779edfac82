#pragma once
// What the billing benchmarks share on each backend: a history of generated vouchers with the
// billing's own rows on top (voucher type, rates, accounts, products and the two contracts billed),
// the run of one contract through the engine, and the same reads and writes written out as a bare
// program would send them, over a backend-neutral handle of prepared statements.
//
//   typical: contract 900001 of client 1, five lines and two products of its contract type at 21 %
//            and 10.5 %, 10 % discount billed as an item: 8 items, one current-account row, a
//            ledger entry of 4 lines (client, sales, VAT 21 %, VAT 10.5 %);
//   heavy:   contract 900002 of client 2, a line of 12 months split into 12 items, and the
//            contracts of the 5 clients (3 to 7) that name client 2 as their reference, one line
//            each, billed on the holder's voucher.
// Both clients are clients of the history, with its ten vouchers each; the voucher type is the
// history's ("FB", branch 1), so the numbering reads past its numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/billing/process.h"
#include "contracts/billing/run.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "testing/data_generator.h"

#include "bench/support/timed_display.h"

namespace bench {

inline constexpr std::int32_t kTypicalContract = 900001, kHeavyContract = 900002;
inline constexpr std::int32_t kTypicalClient = 1, kHeavyClient = 2;
inline constexpr int kReferencedClients = 5;   // clients 3 to 7
inline constexpr int kHeavyMonths = 12;

// The generated history of `vouchers` vouchers (ten a client, five items and a current-account row
// each, and each its row in Transacciones), then the billing's rows.
inline void fill_billing_history(db::Connection& c, long vouchers) {
    testing_data::generate(c, testing_data::proportions(vouchers / 10));
    c.begin();
    c.execute("INSERT INTO Transacciones (ID_TRANS, DESCRIPCION) SELECT ID_TRANS, 'Factura B' FROM Cbtes");
    c.execute("INSERT INTO IVA (ID_IVA, DESCRIPCION) VALUES ('CF', 'Consumidor Final')");
    for (auto [id, rate] : {std::pair{"1", "21"}, {"2", "10.5"}, {"3", "0"}})
        c.execute("INSERT INTO PRODUCTOS_TASAIVA (ID_IVA, DESCRIPCION, PORC, PORC1) VALUES (?, ?, ?, ?)",
                  {std::string(id), std::string("Tasa ") + rate, std::string(rate), std::string(rate)});
    c.execute("INSERT INTO VALORES_MONEDAS (ID_MONEDA, COTIZACION) VALUES ('PES', 1)");
    c.execute("INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, DIAS, FLAG_DEB_AUTO, ACTIVO) "
              "VALUES (1, 'Contado', 10, 0, 1)");
    c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, ID_SUCURSAL, SIGNO_CTACTE, FLAG_ASIENTO, "
              "ID_ESTADO_INICIAL, COMPROMETE_FACTURA, ACTIVO, PROX_NRO) VALUES ('FB', 'Factura B', 1, 1, 1, 1, 1, 1, "
              "(SELECT MAX(COMPROBANTE_NRO) + 1 FROM Cbtes))");
    for (auto [id, alias, kind] : {std::tuple{"11", "1101", "A"}, {"21", "2101", "P"}, {"22", "2102", "P"},
                                   {"23", "2103", "P"}, {"49", "4190", "P"}})
        c.execute("INSERT INTO PLAN_CTAS_CUENTAS_CONTABLES (ID_CTA_CONTABLE, ID_ALIAS, FLAG_CC_REQ, TIPO) "
                  "VALUES (?, ?, 0, ?)",
                  {std::string(id), std::string(alias), std::string(kind)});
    // Lines CS (the history's own product, on every voucher of it) and L2–L5, the type's products T1 and T2, the discount, the months split and the
    // referenced clients' line; all counted per month, so that the check of a product billed
    // already reads the history.
    for (auto [id, rate, price, split] :
         {std::tuple{"CS", "1", "1000", "0"}, {"L2", "1", "250.5", "0"}, {"L3", "2", "480", "0"}, {"L4", "1", "99.99", "0"},
          {"L5", "2", "1234.56", "0"}, {"T1", "1", "300", "0"}, {"T2", "2", "150", "0"}, {"BONIF", "1", "0", "0"},
          {"MESES", "1", "800", "1"}, {"REF", "1", "500", "0"}})
        c.execute("INSERT INTO Productos (ID_PRODUCTO, DESCRIPCION, ID_IVA, PRECIO_GRAVADO, ID_MONEDA_P, "
                  "FLAG_MES_DESGLO, FLAG_MES, ID_COND_PAGO, ACTIVO) VALUES (?, ?, ?, ?, 'PES', ?, 1, 1, 1)",
                  {std::string(id), "Producto " + std::string(id), std::string(rate), std::string(price), std::string(split)});
    c.execute("INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, ACTIVO, FLAG_CLI_REF) VALUES (2, 'Abono', 1, 0)");
    c.execute("INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, ACTIVO, FLAG_CLI_REF) VALUES (3, 'Grupo', 1, 1)");
    c.execute("INSERT INTO CONTRATOS_TIPOS_PROD (ID_TIPO_CON, ID_PRODUCTO, CANTIDAD) VALUES (2, 'T1', 1)");
    c.execute("INSERT INTO CONTRATOS_TIPOS_PROD (ID_TIPO_CON, ID_PRODUCTO, CANTIDAD) VALUES (2, 'T2', 1)");
    c.execute("UPDATE Clientes SET ID_COND_PAGO = 1, ID_ALIAS_CTA_CONT_VENTA = '1101' WHERE ID_CLIENTE <= ?",
              {std::int64_t{2 + kReferencedClients}});
    c.execute("UPDATE Clientes SET ID_CLIENTE_REF = ? WHERE ID_CLIENTE > 2 AND ID_CLIENTE <= ?",
              {std::int64_t{kHeavyClient}, std::int64_t{2 + kReferencedClients}});
    const auto contract = [&](std::int64_t id, std::int64_t client, int type, const char* discount) {
        c.execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ID_TIPO_CON, DESCRIPCION, ACTIVO, FECHA_ALTA, "
                  "FECHA_DESDE, ID_TIPO_CBTE, ID_COND_PAGO, ID_LISTA_PRECIO, PORC_BONIF) "
                  "VALUES (?, ?, ?, 'Abono', 1, '2020-01-01', '2020-01-01', 'FB', 0, 0, ?)",
                  {id, client, std::int64_t{type}, std::string(discount)});
    };
    const auto line = [&](std::int64_t contract_id, int item, const char* product, const char* quantity, const char* price) {
        c.execute("INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, PRECIO, FLAG_FACTURABLE) "
                  "VALUES (?, ?, ?, ?, ?, 1)",
                  {contract_id, std::int64_t{item}, std::string(product), std::string(quantity), std::string(price)});
    };
    contract(kTypicalContract, kTypicalClient, 2, "10");
    int item = 0;
    for (auto [product, quantity, price] : {std::tuple{"CS", "1", "1000"}, {"L2", "2", "250.5"}, {"L3", "1", "480"},
                                            {"L4", "3", "99.99"}, {"L5", "1", "1234.56"}})
        line(kTypicalContract, ++item, product, quantity, price);
    contract(kHeavyContract, kHeavyClient, 3, "0");
    line(kHeavyContract, 1, "MESES", "12", "800");
    for (int r = 1; r <= kReferencedClients; ++r) {
        contract(kHeavyContract + r, 2 + r, 3, "0");
        line(kHeavyContract + r, 1, "REF", "1", "500");
    }
    c.commit();
}

// Takes back what earlier runs of the benchmarks posted on a kept database (every id after the
// history's `vouchers`), so that each run starts from the history alone.
inline void forget_earlier_runs(db::Connection& c, long vouchers) {
    c.begin();
    for (const char* table : {"Cbtes_Ctas_Contables", "Clientes_CtaCte", "Cbtes_Items", "Cbtes", "Transacciones"})
        c.execute(std::string("DELETE FROM ") + table + " WHERE ID_TRANS > ?", {std::int64_t{vouchers}});
    c.commit();
}

// The parameters a run follows, on the thread's database.
inline void set_up_billing() {
    for (auto [name, value] :
         {std::pair{"Idioma", "0"}, {"LockTimeOut", ""}, {"Moneda_Nacional", "PES"}, {"Calc_Edad_Func", "0"},
          {"Iva_RI", "RI"}, {"Val_Contr_Facturado", "0"}, {"Val_Deuda_Desde", ""}, {"Cont_Permit_CliInac", "1"},
          {"Generar_CRM_Turnos", "0"}, {"Contrato_Cuota_Agui", "0"}, {"Val_Deuda_Dias_Grac", "0"},
          {"Cli_Ref_CtaCte_Agrup", "0"}, {"Tasa_Iva_1", "21"}, {"Tasa_Iva_2", "10.5"}, {"Tasa_Iva_3", "27"},
          {"Lote_Bonif_Prod", "BONIF"}, {"Lote_COND_PAGO", "0"}, {"Cond_Pago_Lotes_Cont", "0"},
          {"Asig_Vend_Usuario", "0"}, {"Text_Deb_Auto", "Debito automatico"}, {"Cant_Per_Imp_Tar", "0"},
          {"Lote_Desc_Redon", ""}, {"Cont_Prod_Rec", ""}, {"Cont_Prod_Red", ""}, {"Cta_Cont_Ventas", "4190"},
          {"Iva_Debito_Fiscal", "2101"}, {"Desg_Iva_Deb_Fiscal", "1"}, {"Iva_Deb_Fiscal_T1", "2101"},
          {"Iva_Deb_Fiscal_T2", "2102"}, {"Iva_Deb_Fiscal_T3", "2103"}, {"ASIENTO_VTAS_PTOS", "0"},
          {"Asi_CC_Req_Resul", ""}, {"Fac_Acum_Deuda", "0"}, {"Cod_Baja_Auto", "9"}, {"Fac_Lote_x_Store", "0"}}) {
        const std::string refused = core::set_parameter(name, value);
        if (!refused.empty()) throw std::runtime_error("parameter " + std::string(name) + ": " + refused);
    }
}

// The first month no run has billed on the thread's database (a kept file holds earlier runs'),
// as months from year 0, from January 2030 on: each run bills a month of its own, so that no
// product is billed already.
inline long first_unbilled_month() {
    const db::Row row = db::thread_connection().first_row("SELECT MAX(FECHA_QA) FROM Cbtes_Items");
    const std::string last = row[0].is_null() ? std::string() : row[0].text();   // "YYYY-MM-DD …"
    const long held = last.size() >= 7 ? std::stol(last.substr(0, 4)) * 12 + std::stol(last.substr(5, 2)) : 0;
    return std::max(2030L * 12, held);   // months from year 0 count January as 1: `held` is the next one
}
inline rt::Date month_date(long month) { return rt::date_of(static_cast<int>(month / 12), 1 + static_cast<int>(month % 12), 1); }

// Bills `contract` for the month through the engine; answers the failure, empty when it posted.
inline std::string bill(std::int32_t contract, rt::Date month, std::vector<std::int32_t>* posted = nullptr) {
    contracts::billing::Run run;
    run.LOC.Id_Contrato = contract;
    run.LOC.FechaItems = month;
    run.LOC.FechaCbte = month + 19;
    run.LOC.RemFDesde = month;
    run.LOC.RemFHasta = month + 27;
    run.LOC.Id_Tipo_Cbte2 = "FB";
    run.LOC.NoSaldoAnterior = true;
    contracts::billing::Procesar(run);
    if (run.failed()) return run.TransError.empty() ? "the run failed" : run.TransError;
    if (run.Trans_Generadas.size() != 1) return "the run posted " + std::to_string(run.Trans_Generadas.size()) + " vouchers";
    if (!run.notices.empty()) return "a notice: " + run.notices.front().text;
    if (posted) *posted = run.Trans_Generadas;
    return {};
}


// A value bound by the bare side: NULL, a number or a text, as the statement log shows it.
struct BareValue {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    std::string text;
};
using BareValues = std::vector<BareValue>;
inline BareValue integer(std::int64_t n) { return {BareValue::Integer, std::to_string(n)}; }
inline BareValue text(std::string t) { return {BareValue::Text, std::move(t)}; }

// A bare handle: statements prepared once per text, bound, stepped, every column of every row
// read; answers the first column of each row. One transaction at a time.
class BareHandle {
public:
    virtual ~BareHandle() = default;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual std::vector<std::string> run(const std::string& sql, const BareValues& values) = 0;
    // The check that the client was not billed the product in the month (from its first day to the
    // next month's): the same query the database's function runs for the engine.
    virtual void billed_already(std::int64_t client, const std::string& product, const std::string& from,
                                const std::string& next) = 0;
    // The highest number of the voucher type "FB" and branch 1, as the backend reads it best.
    virtual std::string highest_number_sql() const = 0;
    long statements = 0;   // run since made, transactions left out
};

// A statement of the library's log as the bare side replays it: its text and its values.
struct LoggedWrite {
    std::string sql;
    BareValues values;
    std::vector<std::string> columns;   // of an INSERT, in order
};

// The log's SQL literals ('text' with '' doubled, NULL, 12.50, 7) as values.
inline BareValue from_literal(const std::string& l) {
    if (l == "NULL") return {};
    if (!l.empty() && l.front() == '\'') {
        std::string t;
        for (std::size_t i = 1; i + 1 < l.size(); ++i) {
            t += l[i];
            if (l[i] == '\'') ++i;
        }
        return text(t);
    }
    return {l.find('.') == std::string::npos ? BareValue::Integer : BareValue::Real, l};
}

// The rows the engine's run inserted, from the thread's statement log: what a bare program that
// worked the amounts out itself would insert.
inline std::vector<LoggedWrite> logged_inserts() {
    std::vector<LoggedWrite> out;
    for (const db::LoggedStatement& st : db::thread_statement_log()) {
        if (st.sql.rfind("INSERT INTO ", 0) != 0) continue;
        LoggedWrite w{st.sql, {}, {}};
        for (const std::string& p : st.params) w.values.push_back(from_literal(p));
        const std::size_t open = st.sql.find('('), close = st.sql.find(')');
        std::string column;
        for (std::size_t i = open + 1; i <= close; ++i) {
            const char ch = st.sql[i];
            if (ch == ',' || ch == ')') {
                w.columns.push_back(column);
                column.clear();
            } else if (ch != ' ') {
                column += ch;
            }
        }
        out.push_back(std::move(w));
    }
    return out;
}

// What the bare side reads of a contract before it writes: the contract, its type, client, the
// client's VAT category and payment condition, the voucher type, the type's products and the
// contract's lines, and for each product billed its row with its VAT rate and the check that it
// was not billed for the month already (the client's items of the product in the month, on the
// items of the client or of the client's vouchers).
struct BareBilling {
    BareHandle& h;
    std::string month_from, month_to;   // "YYYY-MM-DD": the month billed and the next one

    void product(const std::string& code, std::int64_t client) {
        h.run("SELECT P.ID_PRODUCTO, P.DESCRIPCION, P.ID_IVA, P.PRECIO_GRAVADO, P.FLAG_MES, P.FLAG_MES_DESGLO, "
              "P.ID_COND_PAGO, T.PORC1 FROM Productos P INNER JOIN PRODUCTOS_TASAIVA T ON T.ID_IVA = P.ID_IVA "
              "WHERE P.ID_PRODUCTO = ?",
              {text(code)});
        h.billed_already(client, code, month_from, month_to);
    }
    // A contract's own part: its row, its client's, its lines and their products; answers the client.
    std::int64_t contract(std::int64_t id, bool holder) {
        const auto client = h.run("SELECT ID_CLIENTE, ID_TIPO_CON, ID_TIPO_CBTE, PORC_BONIF, IMP_BONIF, ID_COND_PAGO, "
                                  "ID_LISTA_PRECIO, FECHA_DESDE, FECHA_HASTA, ACTIVO FROM Contratos WHERE ID_CONTRATO = ?",
                                  {integer(id)});
        const std::int64_t c = std::stoll(client.at(0));
        h.run("SELECT ID_CLIENTE, RAZON_SOCIAL, ID_IVA, ID_COND_PAGO, ID_VENDEDOR, ID_COBRADOR, ID_LISTA_PRECIO, CUIT, "
              "ID_CLIENTE_REF, ID_ALIAS_CTA_CONT_VENTA, ACTIVO FROM Clientes WHERE ID_CLIENTE = ?",
              {integer(c)});
        if (holder) {
            h.run("SELECT ID_TIPO_CON, FLAG_CLI_REF, CANT_PER_IMPAGOS, PROC_PREVIO, FLAG_REMITOS FROM Contratos_Tipos "
                  "WHERE ID_TIPO_CON = (SELECT ID_TIPO_CON FROM Contratos WHERE ID_CONTRATO = ?)",
                  {integer(id)});
            for (const std::string& p : h.run("SELECT ID_PRODUCTO, CANTIDAD FROM CONTRATOS_TIPOS_PROD WHERE ID_TIPO_CON = "
                                              "(SELECT ID_TIPO_CON FROM Contratos WHERE ID_CONTRATO = ?) ORDER BY ID_PRODUCTO",
                                              {integer(id)}))
                product(p, c);
        }
        for (const std::string& p : h.run("SELECT ID_PRODUCTO, ITEM, CANTIDAD, PRECIO, PRECIO_FORMULA, CANT_CUOTAS, "
                                          "FLAG_NO_BONIFICABLE FROM Contratos_Prod WHERE ID_CONTRATO = ? AND "
                                          "FLAG_FACTURABLE <> 0 ORDER BY ITEM",
                                          {integer(id)}))
            product(p, c);
        return c;
    }

    // The whole contract in one transaction: the reads, then the engine's rows under the bare
    // side's own id and number, the next number and the contract's last billing.
    void bill(std::int32_t id, bool referenced, const std::vector<LoggedWrite>& rows, const std::vector<std::string>& accounts,
              const std::string& voucher_date, const std::string& total) {
        h.begin();
        const std::int64_t client = contract(id, true);
        h.run("SELECT ID_IVA, DESCRIPCION FROM IVA WHERE ID_IVA = 'CF'", {});
        h.run("SELECT ID_COND_PAGO, DIAS, FLAG_DEB_AUTO FROM CBTES_COND_PAGO WHERE ID_COND_PAGO = 1", {});
        h.run("SELECT ID_TIPO_CBTE, PROX_NRO, ID_SUCURSAL, SIGNO_CTACTE, FLAG_ASIENTO, ID_ESTADO_INICIAL, PROC_POSTERIOR "
              "FROM Cbtes_Tipos WHERE ID_TIPO_CBTE = 'FB'",
              {});
        if (referenced)
            for (const std::string& other :
                 h.run("SELECT O.ID_CONTRATO FROM Contratos O INNER JOIN Clientes C ON C.ID_CLIENTE = O.ID_CLIENTE WHERE "
                       "O.ID_TIPO_CON = 3 AND C.ID_CLIENTE_REF = ? AND C.ACTIVO = 1 AND O.ACTIVO = 1 ORDER BY O.ID_CONTRATO",
                       {integer(client)}))
                contract(std::stoll(other), false);
        product("BONIF", client);
        for (const std::string& alias : accounts)
            h.run("SELECT ID_CTA_CONTABLE, ID_ALIAS, FLAG_CC_REQ, TIPO FROM PLAN_CTAS_CUENTAS_CONTABLES WHERE ID_ALIAS = ?",
                  {text(alias)});
        const std::int64_t trans = std::stoll(h.run("SELECT MAX(ID_TRANS) FROM Transacciones", {}).at(0)) + 1;
        const std::int64_t number = std::stoll(h.run(h.highest_number_sql(), {}).at(0)) + 1;
        for (LoggedWrite w : rows) {
            w.values.at(0) = integer(trans);
            for (std::size_t i = 0; i < w.columns.size(); ++i) {
                if (w.columns[i] == "COMPROBANTE_NRO") w.values.at(i) = integer(number);
                else if (w.columns[i] == "ID_ESTADO_CBTE") w.values.at(i) = integer(1);
                else if (w.columns[i] == "DESCRIPCION" && (w.sql.find("Transacciones") != std::string::npos ||
                                                           w.sql.find("Clientes_CtaCte") != std::string::npos))
                    w.values.at(i) = text("FB " + std::to_string(number));
            }
            h.run(w.sql, w.values);
        }
        h.run("UPDATE Cbtes_Tipos SET PROX_NRO = ? WHERE ID_TIPO_CBTE = 'FB'", {integer(number + 1)});
        h.run("UPDATE Contratos SET ULT_FECHA_IF = ?, ULT_IMP_FINAL = ? WHERE ID_CONTRATO = ?",
              {text(voucher_date), {BareValue::Real, total}, integer(id)});
        h.commit();
    }
};

// What the engine's run wrote that the bare side writes too: its inserted rows and its voucher's
// date and total (of the contract's update).
struct EngineRun {
    std::vector<LoggedWrite> rows;
    std::string voucher_date, total;
    long statements = 0;
};
inline EngineRun engine_run_of_log() {
    EngineRun r;
    r.rows = logged_inserts();
    r.statements = static_cast<long>(db::thread_statement_log().size());
    for (const db::LoggedStatement& st : db::thread_statement_log())
        if (st.sql.rfind("UPDATE Contratos SET Ult_Fecha_IF", 0) == 0 && st.params.size() >= 2) {
            r.voucher_date = from_literal(st.params[0]).text;
            r.total = st.params[1];
        }
    return r;
}

inline void print_statements() {
    for (const db::LoggedStatement& st : db::thread_statement_log()) {
        std::string params;
        for (const std::string& p : st.params) params += (params.empty() ? "" : ", ") + p;
        std::fprintf(stderr, "%s  [%s]\n", st.sql.c_str(), params.c_str());
    }
    std::fprintf(stderr, "-- %zu statements\n", db::thread_statement_log().size());
}

inline std::string day_text(rt::Date d) {
    const rt::Ymd y = rt::ymd_of(d);
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", y.year, y.month, y.day);
    return t;
}

// Bills the contract in every iteration, timed, then the bare side does the same reads and writes
// on `handle`, timed apart; the counters give each side's contracts a second, the ratio and each
// side's statements a contract (the engine's as its statement log counts them, the bare side's as
// it sends them; neither counts the transaction's begin and commit).
inline void time_billing(benchmark::State& state, std::int32_t contract, bool heavy, BareHandle& handle) {
    const std::vector<std::string> accounts =
        heavy ? std::vector<std::string>{"1101", "2101", "4190"} : std::vector<std::string>{"1101", "2101", "2102", "4190"};
    long month = first_unbilled_month();
    const long months_a_run = heavy ? kHeavyMonths : 1;
    double engine_total = 0, bare_total = 0;
    long engine_statements = 0;
    bool printed = false;
    for (auto _ : state) {
        const rt::Date billed = month_date(month);
        month += months_a_run;
        db::thread_statement_log().clear();
        const auto start = Clock::now();
        const std::string failure = bill(contract, billed);
        const double t = seconds(start, Clock::now());
        state.SetIterationTime(t);
        engine_total += t;
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        if (!printed && std::getenv("MOLTRA_BENCH_SQL")) print_statements();
        printed = true;
        const EngineRun run = engine_run_of_log();
        engine_statements += run.statements;

        BareBilling bare{handle, day_text(billed), day_text(rt::date_of(rt::ymd_of(billed).year, rt::ymd_of(billed).month + 1, 1))};
        const auto bare_start = Clock::now();
        try {
            bare.bill(contract, heavy, run.rows, accounts, run.voucher_date, run.total);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        bare_total += seconds(bare_start, Clock::now());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["per_s"] = engine_total > 0 ? n / engine_total : 0;
    state.counters["bare_per_s"] = bare_total > 0 ? n / bare_total : 0;
    state.counters["ratio"] = bare_total > 0 ? engine_total / bare_total : 0;
    state.counters["statements"] = n > 0 ? static_cast<double>(engine_statements) / n : 0;
    state.counters["bare_statements"] = n > 0 ? static_cast<double>(handle.statements) / n : 0;
}

}  // namespace bench
