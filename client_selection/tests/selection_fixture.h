#pragma once
// What client selection's tests stand on: a fresh database with the schema, the settings file and
// the current folder in a temporary directory (as the client records' tests have them), with the
// working unit cleared and the seller restriction off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "reference/families/select_browse.h"

class SelectionTest : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        ASSERT_EQ(core::set_parameter("Vend_Filtrar_Cli", "0"), "");
        GLO.ID_UNID_NEGOCIO = "";
        GLO.ID_UNID_NEGOCIO_INC = "";
    }
    void TearDown() override {
        ClientsTest::TearDown();
        GLO.ID_UNID_NEGOCIO = "";
        GLO.ID_UNID_NEGOCIO_INC = "";
    }

    // A client with its unit and seller (empty texts stored as NULL).
    void client(int id, const std::string& name, const std::string& unit = {}, const std::string& seller = {},
                int active = 1) {
        auto text = [](const std::string& s) { return s.empty() ? db::Param{db::Null{}} : db::Param{s}; };
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_UNID_NEGOCIO, ID_VENDEDOR, ACTIVO) VALUES (?, ?, ?, ?, ?)",
                {std::int64_t{id}, name, text(unit), text(seller), std::int64_t{active}});
    }
    void seller_of(int user, const std::string& seller) {
        execute("INSERT INTO Vendedores_Usuarios (ID_USUARIO, ID_VENDEDOR) VALUES (?, ?)", {std::int64_t{user}, seller});
    }

    // The ids of the clients that pass the condition over Clientes under alias A, in id order.
    std::string passing(const reference::SqlCondition& c) {
        std::string sql = "SELECT A.ID_CLIENTE FROM Clientes A";
        if (!c.text.empty()) sql += " WHERE " + c.text;
        std::string out;
        auto rows = db.connection().query(sql + " ORDER BY A.ID_CLIENTE", c.params);
        while (rows->next()) {
            if (!out.empty()) out += ",";
            out += rows->column(0).text();
        }
        return out;
    }

    // The marks of a LONG set, walked in key order: "1,15".
    static std::string walk(datos::TagStore store, std::int32_t set) {
        std::string out;
        const bool table = store == datos::TagStore::File;
        for (int k = table ? FSTTAG_(set) : FSTTAG_PTRM(set); k != 0; k = table ? NXTTAG_(set) : NXTTAG_PTRM(set))
            out += (out.empty() ? "" : ",") + std::to_string(k);
        return out;
    }
    // Every set of client selection emptied, in both stores, and the products of set 90.
    static void clear_sets() {
        for (std::int32_t set : {400, 700, 220}) {
            NEWTAG_PTRM(set);
            NEWTAG_(set);
        }
        NEWTAG_POSM(90);
    }

    // The bound values as "'U1', 5", for comparisons.
    static std::string bound(const db::Params& params) {
        std::string out;
        for (const db::Param& p : params) {
            if (!out.empty()) out += ", ";
            if (const auto* s = std::get_if<std::string>(&p)) out += "'" + *s + "'";
            else if (const auto* i = std::get_if<std::int64_t>(&p)) out += std::to_string(*i);
            else out += "?";
        }
        return out;
    }
};
