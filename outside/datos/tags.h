#pragma once
// Numbered tag sets: the record keys a multi-select marks and its callers read after it closes.
// Four stores, each holding its own sets (a mark made in one is never seen by another):
//
//   suffix  store                        keys      operations
//   :PTRM   memory                       LONG      SETTAG_PTRM(set, key) …
//   :POSM   memory                       STRING    SETTAG_POSM(set, code) …
//   _       table TAGFILE_               LONG      SETTAG_(set, key, text) …
//   POS_    table TAGFILEPOS_            STRING    SETTAGPOS_(set, code, text) …
//
// Memory sets exist once per process and are shared by every thread. Table sets belong to the
// current user and this workstation: two people marking set 400 never see or clear each other's
// marks. A walk is FSTTAG, then NXTTAG until 0 or "": it goes up in key order and keeps its place
// per thread and set, so marks that other threads make meanwhile never make it repeat a key.
// Key 0 and, in the table sets, the blank code are never marked (a walk could not hand them
// back); the memory sets of codes mark the blank code, which GETTAG and CNTTAG see and walks pass
// over. STRING keys are kept without trailing blanks.
//
// No operation reports a failure: a table operation that fails sets the runtime error state,
// one that succeeds clears it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"

void SETTAG_PTRM(std::int32_t set, std::int32_t key);
void CLRTAG_PTRM(std::int32_t set, std::int32_t key);
void RVSTAG_PTRM(std::int32_t set, std::int32_t key);
std::int32_t GETTAG_PTRM(std::int32_t set, std::int32_t key);   // 1 when marked, else 0
std::int32_t FSTTAG_PTRM(std::int32_t set);                     // 0 when none
std::int32_t NXTTAG_PTRM(std::int32_t set);                     // 0 at the end
std::int32_t CNTTAG_PTRM(std::int32_t set);
void NEWTAG_PTRM(std::int32_t set, std::optional<std::uint8_t> byte = std::nullopt);

void SETTAG_POSM(std::int32_t set, std::string_view key);
void CLRTAG_POSM(std::int32_t set, std::string_view key);
void RVSTAG_POSM(std::int32_t set, std::string_view key);
std::int32_t GETTAG_POSM(std::int32_t set, std::string_view key);
std::string FSTTAG_POSM(std::int32_t set);                      // "" when none
std::string NXTTAG_POSM(std::int32_t set);                      // "" at the end
std::int32_t CNTTAG_POSM(std::int32_t set);
void NEWTAG_POSM(std::int32_t set, std::optional<std::uint8_t> byte = std::nullopt);

// `text` is the key as text (its decimal digits), kept beside it.
void SETTAG_(std::int32_t set, std::int32_t key, std::string_view text);
void CLRTAG_(std::int32_t set, std::int32_t key);
void RVSTAG_(std::int32_t set, std::int32_t key, std::string_view text);
std::int32_t GETTAG_(std::int32_t set, std::int32_t key);
std::int32_t FSTTAG_(std::int32_t set);
std::int32_t NXTTAG_(std::int32_t set);
std::int32_t CNTTAG_(std::int32_t set);
void NEWTAG_(std::int32_t set, std::optional<std::uint8_t> byte = std::nullopt);

void SETTAGPOS_(std::int32_t set, std::string_view key, std::string_view text);
void CLRTAGPOS_(std::int32_t set, std::string_view key);
void RVSTAGPOS_(std::int32_t set, std::string_view key, std::string_view text);
std::int32_t GETTAGPOS_(std::int32_t set, std::string_view key);
std::string FSTTAGPOS_(std::int32_t set);
std::string NXTTAGPOS_(std::int32_t set);
std::int32_t CNTTAGPOS_(std::int32_t set);
void NEWTAGPOS_(std::int32_t set, std::optional<std::uint8_t> byte = std::nullopt);

namespace datos {

// A run that marks many keys (mark all, the mass selector): while it lives, the table-store
// operations of the calling thread go into one transaction (a savepoint inside an open save).
// end() commits: 0, else non-zero with the error state set and none of the run's table marks
// kept. Ending without end() rolls back. Memory marks are not part of it.
class TagRun {
public:
    TagRun();
    ~TagRun();
    TagRun(const TagRun&) = delete;
    TagRun& operator=(const TagRun&) = delete;
    int end();

private:
    bool open_ = false;
    int failures_before_ = 0;
};

enum class TagStore { Ptrm, Posm, File, FilePos };
const char* tag_store_name(TagStore store);   // ":PTRM", ":POSM", "TAGFILE_", "TAGFILEPOS_"

// Marks (or unmarks) in one set of a LONG store (:PTRM or TAGFILE_) every id that `select`
// returns in its column `column`, each id once (the statement's own ids, such as a table's key).
// The table store runs one statement, INSERT … SELECT (or DELETE … IN), so a hundred thousand
// marks cost what the query does; the memory store steps the query once and takes its ids when
// the last row has been read. All or nothing: 0, else non-zero with the error state set and the
// set as it was. Inside a TagRun the table marks are part of the run.
int mark_selected(TagStore store, std::int32_t set, std::string_view select, std::string_view column,
                  const std::vector<db::Param>& params, bool mark = true);

struct TagSetMarks {
    TagStore store;
    std::int32_t set;
    std::vector<std::string> keys;   // in walk order, LONG keys as decimal digits
};

// Notes, while it lives, every set any thread changes; left_marked() lists those that now hold
// marks (table sets: the calling thread's owner), read without moving anyone's walk.
class TagWatch {
public:
    TagWatch();
    ~TagWatch();
    TagWatch(const TagWatch&) = delete;
    TagWatch& operator=(const TagWatch&) = delete;
    std::vector<TagSetMarks> left_marked() const;

    struct Changes;

private:
    std::unique_ptr<Changes> changes_;
};

}  // namespace datos
