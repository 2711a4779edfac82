#pragma once
// A statement's answer on the calling thread's connection as text: columns joined by " ", rows by
// " | " ("1 Norte | 2 Sur").
#include <string>

#include "outside/db/connection.h"

inline std::string rows_text(const std::string& sql, const db::Params& params = {}) {
    auto cursor = db::thread_connection().query(sql, params);
    std::string out;
    while (cursor->next()) {
        if (!out.empty()) out += " | ";
        for (int i = 0; i < cursor->column_count(); ++i) out += (i ? " " : "") + cursor->column(i).text();
    }
    return out;
}
