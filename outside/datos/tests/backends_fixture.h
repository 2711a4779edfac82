#pragma once
// A fixture run twice: on the embedded database and on a fresh Firebird database with the
// declared tables (the parameter true), so both servers are held to the same answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"

template <typename Base>
class OnBackends : public Base, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (this->GetParam()) {
            MOLTRA_REQUIRE_FIREBIRD();
            fb_.emplace(FirebirdTempDb::SchemaCopy{});
        }
        Base::SetUp();
    }
    void TearDown() override {
        Base::TearDown();
        fb_.reset();
    }

private:
    std::optional<FirebirdTempDb> fb_;
};

inline std::string backend_name(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Firebird" : "Native";
}
