#pragma once
// What the voucher export's benchmarks share: 100,000 vouchers of ten items each, on either
// backend, and the voucher's columns as the export window leaves them after reading voucher 1.
#include <chrono>
#include <string>

#include "bench/support/tables.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/connection.h"
#include "vouchers/csv/exportar_csv.h"
#include "vouchers/operations/engine.h"

namespace bench {

constexpr long kExportVouchers = 100000;
constexpr int kExportItems = 10;

inline void fill_export_items(db::Connection& c) {
    c.begin();
    c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, LETRA) VALUES ('FA', 'Factura A', 'A')");
    c.execute("INSERT INTO Empresas_Suc (ID_SUCURSAL, SUCURSAL_NRO, DESCRIPCION) VALUES (1, 7, 'Central')");
    for (long v = 1; v <= kExportVouchers; ++v) {
        const std::int64_t id = v;
        c.execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, ID_SUCURSAL, COMPROBANTE_NRO, ID_CLIENTE, FECHA, DESTINATARIO, "
                  "IMP_TOTAL, SALDO) VALUES (?, 'FA', 1, ?, ?, '2024-03-05', ?, 1234.50, 1234.50)",
                  {id, id, id % 5000 + 1, description(v)});
        for (int i = 1; i <= kExportItems; ++i)
            c.execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, LOTE, FECHA_VENC, "
                      "PRECIO_GRAV, PORC_IVA, IMP_IVA, IMP_GRAVADO, IMP_EXENTO, BONIF, IMP_FINAL) VALUES (?, ?, ?, ?, 2, "
                      "'L-24', '2024-12-31', 1234.56789, 21, 518.49, 2469.14, 0, 5, 2987.63)",
                      {id, std::int64_t{i}, code(i), description(v * kExportItems + i)});
    }
    c.commit();
}

// The voucher, its type and its branch read into their buffers, as the window reads them before
// it writes the items; closed again when it goes.
struct FirstVoucher {
    FirstVoucher() {
        Access_Cbtes.Open();
        CBT.ID_TRANS = 1;
        Access_Cbtes.TryFetch(CBT_PORCOD);
        Access_Cbtes_Tipos.Open();
        CBTT.ID_TIPO_CBTE = std::string("FA");
        Access_Cbtes_Tipos.TryFetch(CBTT_PORID);
        Access_Empresas_Suc.Open();
        SUC.ID_SUCURSAL = std::int16_t{1};
        Access_Empresas_Suc.TryFetch(SUC_PORID);
    }
    ~FirstVoucher() {
        Access_Empresas_Suc.Close();
        Access_Cbtes_Tipos.Close();
        Access_Cbtes.Close();
    }
    FirstVoucher(const FirstVoucher&) = delete;
    FirstVoucher& operator=(const FirstVoucher&) = delete;
    const std::string description = "FA 00000001";
};

// Every item written to `file` as the export window writes it, under the voucher's description:
// the lines, the seconds it took, and what failed (empty when nothing did).
struct ExportRun {
    std::size_t lines = 0;
    double seconds = 0;
    std::string error;
};
inline ExportRun export_every_item(const std::string& file, const std::string& description) {
    const auto from = std::chrono::steady_clock::now();
    ExportRun run;
    vouchers::ExportarCsv w;
    if (w.Init(file, ";", "", "\"", "", 1, 1) != 0) run.error = w.error();
    vouchers::add_export_columns(w, description);
    const vouchers::ExportResult r = vouchers::export_items(w, "", {});
    if (!r.done || w.Close() != 0) run.error += r.error + w.error();
    run.lines = r.lines;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    return run;
}

}  // namespace bench
