#pragma once
// What the voucher operations' tests stand on: vouchers with a row in every table that hangs on
// a transaction, dumps of those tables, and writes that fail at the Nth statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/connection.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "testing/failing_write.h"
#include "testing/insert_row.h"
#include "vouchers/tests/vouchers_fixture.h"

// The tables a voucher's operations touch, the voucher's own last.
inline const std::vector<const datos::TableDef*>& voucher_tables() {
    static const std::vector<const datos::TableDef*> tables{
        &Clientes_CtaCte, &Cbtes_Conceptos, &Proveedores_CtaCte, &Cbtes_Reten, &Cbtes_Ctas_Contables, &Valores_Mov,
        &Cajas_Mov_Conceptos, &Cajas_Mov, &Cbtes_Items_Comp, &Cbtes_Items, &Cbtes_Vend, &Cbtes_Aplica, &Bancos_Ctas_Mov,
        &CRM_Contactos_Cbtes, &Cbtes_Iva, &Cbtes_Califica_Iso, &Cbtes_CBarras, &Cbtes_Estados_Hist, &Cbtes_Hist,
        &Transacciones, &Cbtes};
    return tables;
}

class OperationsTest : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        NEWTAG_PTRM(300);
        for (const char* closing : {"Fecha_Cierre_Iva", "Fecha_Cierre_Cont"}) ASSERT_EQ(core::set_parameter(closing, ""), "");
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_REMITOS) VALUES ('FA', 'Factura A', 0), "
                "('RE', 'Remito', -1)");
        execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), (2, 'Entregado'), "
                "(3, 'Anulado'), (4, 'Parcial')");
    }
    void TearDown() override {
        NEWTAG_PTRM(300);
        VouchersTest::TearDown();
    }

    static rt::Decimal money(const char* text) { return *rt::Decimal::parse(text); }

    struct Voucher {
        std::int32_t id = 500;
        std::int16_t state = 3;
        std::int32_t asiento = 0;
        rt::Date vat_period = rt::date_of(2024, 3, 5);
        rt::Date period = rt::date_of(2024, 3, 5);
        const char* total = "100.00";
        const char* saldo = "100.00";
        const char* type = "FA";
        const char* observation = "";
    };
    // The voucher with one row in every table that hangs on its transaction, and an application
    // of another voucher (its id + 1) to it.
    void add_voucher(const Voucher& v) {
        Cbtes_Record& c = CBT;
        insert_row<Cbtes_Record>(Cbtes, c, [&](Cbtes_Record& r) {
            r.ID_TRANS = v.id;
            r.ID_TIPO_CBTE = std::string(v.type);
            r.ID_SUCURSAL = std::int16_t{1};
            r.COMPROBANTE_NRO = v.id * 10;
            r.ID_ESTADO_CBTE = v.state;
            r.ID_ASIENTO = v.asiento;
            r.FECHA_D = rt::date_of(2024, 3, 1);
            r.FECHA_VENC_D = rt::date_of(2024, 3, 31);
            r.PERIODO_IVA_D = v.vat_period;
            r.PERIODO_D = v.period;
            r.IMP_TOTAL = money(v.total);
            r.SALDO = money(v.saldo);
            r.DESTINATARIO = std::string("Cliente ") + std::to_string(v.id);
            r.OBSERVACION = std::string(v.observation);
        });
        for (const datos::TableDef* t : voucher_tables()) {
            if (t == &Cbtes) continue;
            datos::FileManager& fm = t->access();
            ASSERT_EQ(fm.Open(), 0);
            datos::Record& b = fm.buffer();
            b.clear();
            b.find("ID_TRANS")->set(rt::Value(std::int64_t{v.id}));
            if (t == &Cbtes_Aplica) {
                b.find("ID_TRANS_D")->set(rt::Value(std::int64_t{v.id + 1}));
                b.find("IMPORTE")->set(rt::Value(money("10.00")));
            }
            if (t == &Valores_Mov) b.find("RENGLON_NRO_CAJA")->set(rt::Value(std::int64_t{7}));
            for (const char* state : {"ID_ESTADO_CBTE", "ID_ESTADO_MOV_CAJA"})
                if (datos::Field* f = b.find(state)) f->set(rt::Value(std::int64_t{v.state}));
            if (t == &Transacciones) b.find("DESCRIPCION")->set(rt::Value(std::string("Factura")));
            ASSERT_EQ(fm.Insert(), 0) << t->name() << ": " << fm.LastError().file_text;
            fm.Close();
        }
        // Applied to it by the next voucher.
        execute("INSERT INTO Cbtes_Aplica (ID_TRANS, ITEM, ID_TRANS_D, ITEM_D, IMPORTE) VALUES (?, 1, ?, 0, 5)",
                {std::int64_t{v.id + 1}, std::int64_t{v.id}});
    }

    // Every row of the voucher tables as text, by table, in key order.
    std::map<std::string, std::vector<std::string>> dump() {
        std::vector<std::string> names;
        for (const datos::TableDef* t : voucher_tables()) names.push_back(t->sql_name());
        return dump_tables(db.connection(), names);
    }
    // Rows of the table on the transaction.
    long long rows_of(const datos::TableDef& t, std::int32_t id, const char* column = "ID_TRANS") {
        return db.connection()
            .first_row("SELECT COUNT(*) FROM " + t.sql_name() + " WHERE " + column + " = ?", {std::int64_t{id}})[0]
            .integer();
    }
    std::string text_of(const std::string& sql, std::int32_t id) {
        return db.connection().first_row(sql, {std::int64_t{id}})[0].text();
    }
    rt::Decimal amount_of(const std::string& sql, std::int32_t id) {
        return db.connection().first_row(sql, {std::int64_t{id}})[0].decimal(2);
    }
    // A procedure that takes the transaction id as text, run with the argument and the script.
    static scripted::Outcome run_on(void (*procedure)(std::string_view), std::string_view argument,
                                    std::string_view script) {
        const std::string arg(argument);
        return scripted::run(0, script, [procedure, arg] { procedure(arg); });
    }
    // What the control shows in the run's last snapshot, without the blanks of its picture.
    static std::string trimmed(const std::string& t) {
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    }
    static std::string shown_text(const scripted::Outcome& r, std::string_view label) {
        return trimmed(shown(r, label)["text"].get<std::string>());
    }
    static std::string result_line(const scripted::Outcome& r) { return shown_text(r, "?LOC:MSG"); }
};
