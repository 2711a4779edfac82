#pragma once
// What the contracts' tests stand on: the client records' fixture (a fresh database with the
// schema, the settings file and the current folder in a temporary directory), rows by columns,
// and the list columns of a run's snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/tests/clients_fixture.h"
#include "contracts/tests/stored_contract.h"
#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "testing/insert_rows.h"

class ContractsTest : public ClientsTest {
protected:
    using Shots = std::vector<std::string>;

    // The parameters the contracts of a client read, as a fresh installation has them.
    static void contract_parameters() {
        for (auto [name, value] : {std::pair{"Val_Contr_Facturado", "0"}, {"Val_Deuda_Desde", ""},
                                   {"Cont_Permit_CliInac", "1"}, {"Generar_CRM_Turnos", "0"},
                                   {"Contrato_Cuota_Agui", "0"}, {"Moneda_Nacional", "PES"},
                                   {"Calc_Edad_Func", "0"}, {"Iva_RI", "RI"},
                                   {"Val_Deuda_Dias_Grac", "0"}, {"Cli_Ref_CtaCte_Agrup", "0"}})
            ASSERT_EQ(core::set_parameter(name, value), "");
    }
    // Rows of a table by the columns given; "" stores NULL.
    void insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows) {
        insert_rows(db.connection(), table, columns, rows, true);
    }
    // Types 1 Cuota (open), 2 Curso (users 7 and 8), 3 Pileta (user 8), 4 Viejo (inactive, open),
    // 5 Antiguo (inactive, user 8).
    void contract_types_with_users() {
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO"},
               {{"1", "Cuota", "1"}, {"2", "Curso", "1"}, {"3", "Pileta", "1"}, {"4", "Viejo", "0"}, {"5", "Antiguo", "0"}});
        insert("CONTRATOS_TIPOS_USERS", {"ID_TIPO_CON", "ID_USUARIO"}, {{"2", "7"}, {"2", "8"}, {"3", "8"}, {"5", "8"}});
    }
    // Places P01 to P10 of sector 5 ("Platea 1" …, row A, seats 1 to 10, active), as the columns
    // ID_PRODUCTO, DESCRIPCION_RESUMIDA, CALLE, FILA, COLUMNA, ACTIVO, TIPO of Productos.
    static std::vector<std::vector<std::string>> sector_places() {
        std::vector<std::vector<std::string>> places;
        for (int n = 1; n <= 10; ++n)
            places.push_back({std::string(n < 10 ? "P0" : "P") + std::to_string(n), "Platea " + std::to_string(n), "5", "A",
                              std::to_string(n), "1", "L"});
        return places;
    }
    static inline const std::vector<std::string> kPlaceColumns{"ID_PRODUCTO", "DESCRIPCION_RESUMIDA", "CALLE", "FILA",
                                                               "COLUMNA",     "ACTIVO",               "TIPO"};
    // The procedure opened with the request, the statement log cleared first.
    static scripted::Outcome run(std::uint8_t request, std::string_view script, const std::function<void()>& procedure) {
        db::thread_statement_log().clear();
        return scripted::run(request, script, procedure);
    }
    // One column (from 0) of the list in every snapshot, each cell without the blanks its picture
    // pads it with.
    static Shots listed(const scripted::Outcome& r, std::size_t col = 1, std::string_view list = "?List") {
        Shots out;
        for (const core::Json& s : scripted::of_kind(r.events, "snapshot")) {
            std::string cells;
            bool start = true;
            for (char c : scripted::column(s, col, list)) {
                if (c == ' ' && start) continue;
                start = c == '|' || c == '>';
                cells += c;
            }
            out.push_back(cells);
        }
        return out;
    }
    // The stored contract read into Contratos' buffer.
    static void fetch_contract(int id) { ASSERT_EQ(contracts_test::read_contract(id), 0); }
    // Whether a box of the run held the text.
    static bool told(const scripted::Outcome& r, std::string_view text) {
        for (const std::string& m : messages(r))
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // Statements of this thread since the run began that hold the text.
    static int sent(std::string_view text) {
        int n = 0;
        for (const db::LoggedStatement& s : db::thread_statement_log())
            if (s.sql.find(text) != std::string::npos) ++n;
        return n;
    }
};
