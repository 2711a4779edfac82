#pragma once
// The server's MERGE, the one statement that writes a row whether or not it is there yet, as
// SQLite's upsert.
#include <string_view>

#include "outside/db/translator_tokens.h"

namespace db::sql {

// MERGE [INTO] t [[AS] a] USING (SELECT …) | u [[AS] s] ON a.k = s.x [AND …]
//   WHEN MATCHED THEN UPDATE SET c = e, …  WHEN NOT MATCHED [BY TARGET] THEN INSERT (cols) VALUES (vals)
// becomes
//   INSERT INTO t [AS a] (cols) SELECT vals FROM (SELECT …) | u [AS s] WHERE true
//   ON CONFLICT (k, …) DO UPDATE SET c = e', …         (DO NOTHING without WHEN MATCHED)
// where e' names a source column s.x as excluded.<the column s.x is inserted into>. The markers
// must be numbered (?NNN) before: they change places. The columns of ON must be those of a unique
// key of t, as SQLite finds the row by the key. Any other MERGE is refused (db::Error naming sql).
Tokens merge_to_upsert(const Tokens& t, std::size_t keyword, std::string_view sql);

}  // namespace db::sql
