// Two workstations adding programmes to one contract and product at once, each a `moltra`
// process of its own: every programme gets an id and an item of its own, and every line it was
// given is stored with it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/rows_text.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/insert_rows.h"
#include "testing/shell_run.h"
#include "testing/temp_db.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;

class ProgrammesAtOnce : public ::testing::Test {
protected:
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        insert_rows(c, "Productos", {"ID_PRODUCTO", "DESCRIPCION_DETALLADA", "ACTIVO", "VENDIBLE"}, {{"A", "Pileta", "1", "1"}},
                    true);
    }};

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        db_.connection();
    }

    // A programme of product A with two lines, each note naming its workstation and round.
    std::vector<std::string> call(int station, int round) {
        const std::string tag = "p" + std::to_string(station) + "r" + std::to_string(round);
        const fs::path script = fs::path(db_.dir()) / (tag + ".txt");
        std::ofstream(script) << "type ?CONPP:ID_PRODUCTO \"A\"\n"
                              << "press ?BUTTON5\npress ?CPH:LUNES\ntype ?CPH:NOTA \"" << tag << "-1\"\npress ?Aceptar\n"
                              << "press ?BUTTON5\npress ?CPH:MARTES\ntype ?CPH:NOTA \"" << tag << "-2\"\npress ?Aceptar\n"
                              << "press ?OK\n";
        return {"call",    "CONTRATOS_HORARIOS_ASIGNAR@Fl", "5",       "--db",         db_.path(),
                "--script", script.string(),                "--request", "1",          "--param",
                "Idioma=0", "--param",                      "LockTimeOut=15", "--param", "Browse_Alto_Fila=0"};
    }
};

TEST_F(ProgrammesAtOnce, NoProgrammeSharesAKeyAndNoLineIsLost) {
    for (int round = 1; round <= kRounds; ++round) {
        const std::vector<ShellRun> runs = run_moltra_together({call(1, round), call(2, round)});
        for (const ShellRun& r : runs) {
            ASSERT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_EQ(nlohmann::json::parse(r.out).at("response"), 1) << r.out;
        }
    }
    const std::string n = std::to_string(2 * kRounds);
    EXPECT_EQ(rows_text("SELECT COUNT(*), COUNT(DISTINCT ID_CPP), COUNT(DISTINCT ITEM), MIN(ITEM), MAX(ITEM) "
                        "FROM Contratos_Prod_Programas WHERE ID_CONTRATO = 5 AND ID_PRODUCTO = 'A'"),
              n + " " + n + " " + n + " 1 " + n);
    // Each programme holds its own two lines, numbered 1 and 2, with the notes of one run.
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Contratos_Prod_Programas_Hor H WHERE NOT EXISTS "
                        "(SELECT 1 FROM Contratos_Prod_Programas P WHERE P.ID_CPP = H.ID_CPP)"),
              "0");
    for (int station = 1; station <= 2; ++station)
        for (int round = 1; round <= kRounds; ++round) {
            const std::string tag = "p" + std::to_string(station) + "r" + std::to_string(round);
            SCOPED_TRACE(tag);
            EXPECT_EQ(rows_text("SELECT A.ITEM, B.ITEM, A.ID_CPP - B.ID_CPP FROM Contratos_Prod_Programas_Hor A, "
                                "Contratos_Prod_Programas_Hor B WHERE A.NOTA = ? AND B.NOTA = ?",
                                {tag + "-1", tag + "-2"}),
                      "1 2 0");
        }
}

}  // namespace
