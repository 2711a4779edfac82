#pragma once
// A fixture run twice: on the embedded database and on a fresh Firebird database with the
// declared tables (the parameter true), so both servers are held to the same answers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "outside/datos/table.h"
#include "testing/firebird_db.h"
#include "testing/temp_db.h"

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

// A database that `fill` makes, on an embedded file or (firebird) on the run's Firebird server:
// the settings it was made with, and those the program opens it with (the schema step on).
class MadeDatabase {
public:
    MadeDatabase(bool firebird, const std::function<void(db::Connection&)>& fill) {
        if (firebird) {
            fb_.emplace(fill);
            made_ = fb_->settings();
        } else {
            file_.emplace(fill);
            made_ = file_->settings();
        }
        program_ = made_;
        datos::use_declared_schema(program_);
    }
    const db::Settings& made() const { return made_; }
    const db::Settings& program() const { return program_; }

private:
    std::optional<TempDb> file_;
    std::optional<FirebirdTempDb> fb_;
    db::Settings made_, program_;
};

inline std::string backend_name(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Firebird" : "Native";
}
