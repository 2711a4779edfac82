#pragma once
// What the vouchers' tests stand on: the client records' fixture (a fresh database, the settings
// file and the current folder in a temporary directory) with the tag sets and hand-back globals of
// the voucher multi-selects emptied, and a few readers of a scripted run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clients/tests/clients_fixture.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"

using Shots = std::vector<std::string>;

class VouchersTest : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        clear_sets();
    }
    void TearDown() override {
        clear_sets();
        ClientsTest::TearDown();
    }
    static void clear_sets() {
        NEWTAG_PTRM(150);
        NEWTAG_(150);
        NEWTAG_POSM(120);
        NEWTAGPOS_(120);
        GLO.FILTRO = "";
        GLO.FILTRO2 = "";
    }

    static scripted::Outcome run(void (*procedure)(), std::uint8_t request, std::string_view script) {
        return scripted::run(request, script, procedure);
    }
    // One column (from 0) of the list in every snapshot, the highlighted row marked ">".
    static Shots listed(const scripted::Outcome& r, std::size_t col = 1, std::string_view list = "?List") {
        Shots out;
        for (const core::Json& s : scripted::of_kind(r.events, "snapshot")) out.push_back(scripted::column(s, col, list));
        return out;
    }
    static std::vector<std::string> titles(const scripted::Outcome& r) {
        std::vector<std::string> out;
        for (const core::Json& e : scripted::of_kind(r.events, "open")) out.push_back(e["title"].get<std::string>());
        return out;
    }
};
