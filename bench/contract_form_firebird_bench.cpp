// The contract form (CONTRATOS:FICHA) on a contract of 50 lines of a Firebird server, beside the
// bare client API in the same run: its opening beside the reads of every row it shows (the
// contract with its codes, its lines with their product, VAT rate and list price, each look-up
// row of the header, the type's products and the extra fields: bench/support/contract_form.h),
// and beside the reads of the contract and its lines alone (the first figures' bare side), each
// statement prepared once; and the save of a change of its observation beside the same save's
// reads and writes: its checks' reads (the contract's type; the period check of the 50 lines'
// products in one statement, the statement the check's stand-in sends) and the update with the
// contract's extra-field rows in a transaction of its own (`bare_write_us`: the earlier bare
// side, the update alone). The time reported is the form's; the counters give the bare times and
// the ratios.
//
//   scripts/build.sh build-bench -DMOLTRA_BENCH=ON && build-bench/bench_contract_form_firebird_bench
//
// It starts a private server of its own (scripts/firebird_test_server.sh, as the tests do), or uses
// the one named by MOLTRA_FIREBIRD_TEST_DIR, and fills one fresh database per run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/firebird_db.h"

#include "bench/support/contract_form.h"
#include "bench/support/firebird_page.h"

namespace {

using bench::FirebirdBare;

class FirebirdFormBare final : public bench::ContractFormBare {
public:
    explicit FirebirdFormBare(const db::Settings& s)
        : bare_(s),
          header_(bare_, "SELECT * FROM Contratos WHERE ID_CONTRATO = ?"),
          lines_(bare_, "SELECT L.*, P.DESCRIPCION_DETALLADA, P.ID_IVA, P.PRECIO_GRAVADO, V.PORC1, I.PRECIO "
                        "FROM Contratos_Prod L LEFT JOIN Productos P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
                        "LEFT JOIN PRODUCTOS_TASAIVA V ON V.ID_IVA = P.ID_IVA "
                        "LEFT JOIN Prod_Listas_Precios_Items I ON I.ID_LISTA_PRECIO = 1 AND I.ID_PRODUCTO = L.ID_PRODUCTO "
                        "WHERE L.ID_CONTRATO = ? ORDER BY L.ID_CONTRATO, L.ITEM"),
          update_(bare_, "UPDATE Contratos SET OBSERVACION = ? WHERE ID_CONTRATO = ?"),
          check_(bare_, "SELECT OBSERVACION FROM Contratos WHERE ID_CONTRATO = 1"),
          shown_header_(bare_, bench::kShownHeader.c_str()),
          type_products_(bare_, bench::kTypeProducts),
          extra_fields_(bare_, bench::kExtraFields),
          type_(bare_, bench::kBareTypeRead),
          period_(bare_, bench::bare_period_read().c_str()),
          extra_(bare_, "DELETE FROM XCAMPOS_VALORES WHERE ENTIDAD = 'CONTRATO' AND ID_ENTIDAD = ?"),
          period_params_(bench::bare_period_params()) {
        for (const char* sql : bench::kShownLookups) lookups_.push_back(std::make_unique<FirebirdBare::Statement>(bare_, sql));
    }

    int read(bool shown_rows) override {
        if (!shown_rows) return header_.run({"1"}) + lines_.run({"1"});
        // The look-ups take the header's codes, as read.
        std::vector<std::string> codes(bench::kShownLookupCount);
        std::vector<bool> nulls(codes.size());
        int rows = shown_header_.run({"1"}, nullptr, [&](const FirebirdBare::Statement& st) {
            for (std::size_t i = 0; i < codes.size(); ++i) {
                codes[i] = st.cell(static_cast<int>(i));
                nulls[i] = st.null(static_cast<int>(i));
            }
        });
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::vector<bool> null{nulls[i]};
            rows += lookups_[i]->run({codes[i]}, nullptr, {}, &null);
        }
        const std::vector<bool> type_null{nulls[0]}, fields_nulls{false, nulls[0]};
        rows += lines_.run({"1"});
        rows += type_products_.run({codes[0]}, nullptr, {}, &type_null);
        rows += extra_fields_.run({"1", codes[0]}, nullptr, {}, &fields_nulls);
        return rows;
    }
    bool write(const std::string& text) override { return write_header(text, false); }
    int save_reads() override {
        try {
            return type_.run({"1"}) + period_.run(period_params_);
        } catch (const std::exception& e) {
            error_ = e.what();
            return 0;
        }
    }
    bool save_write(const std::string& text) override { return write_header(text, true); }
    std::string stored() override {
        std::vector<std::string> last;
        check_.run({}, &last);
        return last.empty() ? std::string() : last[0];
    }
    std::string error() override { return error_; }

private:
    // The header's observation in one transaction; with the extra fields' delete of the save.
    bool write_header(const std::string& text, bool with_extra_fields) {
        try {
            bare_.write([&] {
                update_.run({text, "1"});
                if (with_extra_fields) extra_.run({"1"});
            });
        } catch (const std::exception& e) {
            error_ = e.what();
            return false;
        }
        return true;
    }
    FirebirdBare bare_;
    FirebirdBare::Statement header_, lines_, update_, check_, shown_header_, type_products_, extra_fields_, type_, period_,
        extra_;
    std::vector<std::unique_ptr<FirebirdBare::Statement>> lookups_;
    std::vector<std::string> period_params_;
    std::string error_;
};

FirebirdTempDb& database() { return bench::filled_database(bench::fill_contract_of_50_lines); }

void BM_OpenAContractOf50Lines(benchmark::State& state) {
    FirebirdTempDb& db = database();
    bench::set_up_contract_form();
    FirebirdFormBare bare(db.settings());
    bench::time_contract_opening(state, bare);
}

BENCHMARK(BM_OpenAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SaveAChangeOfAContractOf50Lines(benchmark::State& state) {
    FirebirdTempDb& db = database();
    bench::set_up_contract_form();
    FirebirdFormBare bare(db.settings());
    bench::time_contract_save(state, bare);
}

BENCHMARK(BM_SaveAChangeOfAContractOf50Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return bench::run_firebird_benchmarks(argc, argv); }
