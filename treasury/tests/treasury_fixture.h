#pragma once
// What the treasury's tests stand on: the client records' fixture (a fresh database, the settings
// file and the folder in a temporary directory) with rows written by column, the working unit
// cleared, and what a run's list and transcript show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/tests/clients_fixture.h"
#include "outside/datos/globals.h"

class TreasuryTest : public ClientsTest {
protected:
    using Shots = std::vector<std::string>;

    void SetUp() override {
        ClientsTest::SetUp();
        GLO.ID_UNID_NEGOCIO = "";
        GLO.ID_CTA_BANCO = 0;
    }
    void TearDown() override {
        ClientsTest::TearDown();
        GLO.ID_UNID_NEGOCIO = "";
    }

    // Rows of a table by the columns given; an empty text is stored as NULL.
    void insert(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows) {
        std::string names, marks;
        for (const std::string& c : columns) {
            names += (names.empty() ? "" : ", ") + c;
            marks += marks.empty() ? "?" : ", ?";
        }
        for (const auto& row : rows) {
            db::Params params;
            for (const std::string& v : row) params.push_back(v.empty() ? db::Param{db::Null{}} : db::Param{v});
            execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", params);
        }
    }

    // One column of the list in every snapshot of the run ("a|>b|c", the highlighted row marked).
    static Shots listed(const scripted::Outcome& r, std::size_t col = 0) {
        Shots out;
        for (const core::Json& s : scripted::of_kind(r.events, "snapshot")) out.push_back(scripted::column(s, col));
        return out;
    }

    // The same without the highlight's mark and the blanks of the cells' pictures.
    static Shots unmarked(Shots shots) {
        for (std::string& s : shots) {
            std::erase(s, '>');
            std::erase(s, ' ');
        }
        return shots;
    }

    // Whether any text of the run's transcript holds `text` (statements and their bound values
    // included).
    static bool transcript_holds(const scripted::Outcome& r, const std::string& text) {
        return r.events.dump().find(text) != std::string::npos;
    }
};
