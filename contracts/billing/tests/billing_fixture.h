#pragma once
// What the billing tests stand on: the contracts' fixture with the parameters, rates, payment
// conditions, voucher type, clients, products and contract a run bills, and a run built on it
// whose vouchers close into its queues the simplest way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/billing/build.h"
#include "contracts/billing/run.h"
#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/transactions.h"

class BillingTest : public ContractsTest {
protected:
    using Run = contracts::billing::Run;

    // Voucher type FC (rates 21, 10.5 and 27); rates 1 21 %, 2 10.5 %, 3 0 %, 4 27 %, 5 5 %; condition
    // 1 cash (10 days), 2 automatic debit; clients 10 (holder), 11 and 12 (both naming 10 as their
    // reference); products CUOTA (21 %), EXENTO (0 %), MESES (21 %, split by month), BONIF (21 %),
    // RED (0 %), RARO (5 %), REDUC (10.5 %); contract type 1 and contract 100 of client 10.
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        for (auto [name, value] :
             {std::pair{"Tasa_Iva_1", "21"}, {"Tasa_Iva_2", "10.5"}, {"Tasa_Iva_3", "27"}, {"Lote_Bonif_Prod", ""},
              {"Lote_COND_PAGO", "0"}, {"Cond_Pago_Lotes_Cont", "0"}, {"Asig_Vend_Usuario", "0"},
              {"Text_Deb_Auto", "Debito automatico"}, {"Cant_Per_Imp_Tar", "0"}, {"Lote_Desc_Redon", ""},
              {"Cont_Prod_Rec", ""}, {"Cont_Prod_Red", ""}})
            ASSERT_EQ(core::set_parameter(name, value), "");
        insert("IVA", {"ID_IVA", "DESCRIPCION", "FLAG_COBRA_IVA"}, {{"RI", "Responsable Inscripto", "1"}});
        insert("PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "PORC1"},
               {{"1", "General", "21"}, {"2", "Reducida", "10.5"}, {"3", "Exento", "0"}, {"4", "Servicios", "27"},
                {"5", "Rara", "5"}});
        insert("CBTES_COND_PAGO", {"ID_COND_PAGO", "DESCRIPCION", "DIAS", "FLAG_DEB_AUTO", "ACTIVO"},
               {{"1", "Contado", "10", "0", "1"}, {"2", "Debito", "0", "1", "1"}, {"7", "Lotes", "30", "0", "1"}});
        insert("Cbtes_Tipos", {"ID_TIPO_CBTE", "DESCRIPCION", "ID_SUCURSAL", "SIGNO_CTACTE", "FLAG_ASIENTO", "ID_ESTADO_INICIAL",
                               "COMPROMETE_FACTURA", "ACTIVO"},
               {{"FC", "Factura", "2", "1", "1", "1", "1", "1"}, {"RE", "Remito", "2", "0", "0", "1", "0", "1"}});
        execute("UPDATE Cbtes_Tipos SET COMPROMETE_REMITOS = 1 WHERE ID_TIPO_CBTE = 'RE'");
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ACTIVO", "ID_IVA", "ID_COND_PAGO", "ID_VENDEDOR", "ID_COBRADOR",
                            "ID_LISTA_PRECIO", "CUIT", "ID_CLIENTE_REF", "OBSERVA_FACT"},
               {{"10", "Titular", "1", "RI", "1", "V1", "C1", "0", "20-1", "0", "Nota del titular"},
                {"11", "Hijo", "1", "RI", "1", "V2", "C2", "0", "20-2", "10", ""},
                {"12", "Hija", "1", "RI", "1", "V3", "C3", "0", "20-3", "10", ""}});
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION", "ID_IVA", "FLAG_MES_DESGLO", "ID_COND_PAGO", "ACTIVO"},
               {{"CUOTA", "Cuota social", "1", "0", "1", "1"}, {"EXENTO", "Curso exento", "3", "0", "1", "1"},
                {"MESES", "Abono mensual", "1", "1", "1", "1"}, {"BONIF", "Bonificacion", "1", "0", "1", "1"},
                {"RED", "Redondeo", "3", "0", "0", "1"}, {"RARO", "Tasa rara", "5", "0", "1", "1"},
                {"REDUC", "Tasa reducida", "2", "0", "1", "1"}});
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO"}, {{"1", "Cuota", "1"}});
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FECHA_DESDE",
                             "ID_TIPO_CBTE", "ID_COND_PAGO", "ID_LISTA_PRECIO", "OBSERVA_FACT"},
               {{"100", "10", "1", "Contrato", "1", "2026-01-01", "FC", "0", "0", "Nota del contrato"}});
    }

    // Lines of contract 100 as product, quantity, typed price (all billable).
    void lines(const std::vector<std::vector<std::string>>& rows, int contract = 100) {
        int item = 0;
        for (const auto& r : rows)
            insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD", "PRECIO", "FLAG_FACTURABLE"},
                   {{std::to_string(contract), std::to_string(++item), r[0], r[1], r[2], "1"}});
    }

    // A run of the contract for the items of November 2026, voucher dated 2026-11-20, closing its
    // vouchers into the queues.
    static void prepare(Run& run, int contract = 100) {
        run.LOC.Id_Contrato = contract;
        run.LOC.FechaCbte = rt::date_of(2026, 11, 20);
        run.LOC.FechaItems = rt::date_of(2026, 11, 1);
        run.LOC.RemFDesde = rt::date_of(2026, 11, 1);
        run.LOC.RemFHasta = rt::date_of(2026, 11, 30);
        run.LOC.Id_Tipo_Cbte2 = "FC";
        run.closing.Cbtes_Actualizar = [](Run& r) -> std::uint8_t {
            r.voucher.SALDO = r.voucher.IMP_TOTAL.value();
            r.voucher.ID_ESTADO_CBTE = 3;
            r.Q_Cbtes.append(r.voucher);
            return 0;
        };
        run.closing.Trans_Actualizar = [](Run& r) -> std::uint8_t {
            r.Q_Trans.append(r.trans);
            return 0;
        };
    }
    // Builds the run inside a transaction that is rolled back afterwards.
    static void build(Run& run) {
        run.begin();
        ASSERT_EQ(TRANS_ABRIR(), 0);
        contracts::billing::Cargar(run);
        contracts::billing::Cbtes_Anular(run);
        TRANS_CERRAR(1);
    }
    // The run of the contract as prepare() sets it, built; true when it did not fail.
    static bool billed(Run& run, int contract = 100) {
        prepare(run, contract);
        build(run);
        return !run.failed();
    }

    // An item of the queue as "item|product|quantity|price|gravado|iva|final|rate" (amounts as stored).
    static std::string item(const Cbtes_Items_Record& i) {
        return std::to_string(i.ITEM) + "|" + std::string(rt::clip(std::string_view(i.ID_PRODUCTO))) + "|" +
               i.CANTIDAD.value().to_string() + "|" + i.PRECIO_GRAV.value().to_string() + "|" +
               i.IMP_GRAVADO.value().to_string() + "|" + i.IMP_IVA.value().to_string() + "|" +
               i.IMP_FINAL.value().to_string() + "|" + i.PORC_IVA.value().to_string();
    }
    static std::vector<std::string> items(const Run& run) {
        std::vector<std::string> out;
        for (std::size_t n = 0; n < run.Q_Cbtes_Items.size(); ++n) out.push_back(item(run.Q_Cbtes_Items[n]));
        return out;
    }
    // The voucher totals as "gravado|iva|gravado2|iva2|gravado3|iva3|exento|nogravado|total".
    static std::string totals(const Cbtes_Record& v) {
        std::string out;
        for (const datos::Decimal* d : {&v.IMP_GRAVADO, &v.IMP_IVA, &v.IMP_GRAVADO2, &v.IMP_IVA2, &v.IMP_GRAVADO3,
                                        &v.IMP_IVA3, &v.IMP_EXENTO, &v.IMP_NOGRAVADO, &v.IMP_TOTAL})
            out += (out.empty() ? "" : "|") + d->value().to_string();
        return out;
    }
    // What must hold of every voucher the run built: its items sum to its total, each item's VAT is
    // its final less its net, item numbers do not repeat in a voucher, and it has an item.
    static void expect_sound(const Run& run) {
        for (std::size_t n = 0; n < run.Q_Cbtes.size(); ++n) {
            const Cbtes_Record& v = run.Q_Cbtes[n];
            rt::Decimal sum;
            std::vector<std::int16_t> numbers;
            for (const Cbtes_Items_Record* i : run.Q_Cbtes_Items.of(v.ID_TRANS)) {
                sum += i->IMP_FINAL.value();
                EXPECT_EQ(i->IMP_IVA.value(), i->IMP_FINAL.value() - i->IMP_GRAVADO.value()) << item(*i);
                EXPECT_EQ(std::count(numbers.begin(), numbers.end(), i->ITEM), 0) << item(*i);
                numbers.push_back(i->ITEM);
            }
            EXPECT_FALSE(numbers.empty()) << "voucher " << v.ID_TRANS;
            EXPECT_EQ(sum, v.IMP_TOTAL.value()) << "voucher " << v.ID_TRANS;
            EXPECT_FALSE(v.IMP_TOTAL.value().negative()) << "voucher " << v.ID_TRANS;
        }
    }
};
