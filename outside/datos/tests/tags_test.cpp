/*
 * Checks four stores of marked keys, each divided into numbered sets: two in memory shared by all
 * threads, and two in the tables TAGFILE_ and TAGFILEPOS_, where each user has separate sets. One
 * store of each pair takes numbers and the other string codes. The Store adapters let the same
 * test run on all four through small numbers. A walk starts with an FSTTAG call and goes on with
 * NXTTAG calls until 0 or a blank comes back, and its place is remembered between calls. Table
 * operations report failures through the runtime's error state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/services_fixture.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace {

// One store seen through small numbers: STRING stores get codes that sort as the numbers do.
struct Store {
    const char* name;
    // True when the store's keys are strings, so that keys() expects code(n) instead of the plain
    // digits.
    bool codes;
    std::function<void(int, int)> mark, unmark, flip;
    std::function<int(int, int)> marked;
    // Both answer text for every store, with a blank as the end of the walk.
    std::function<std::string(int)> first, next;
    std::function<int(int)> count;
    std::function<void(int)> empty;
};

// Adding 1000 keeps the codes equally long, so they sort as the numbers do: 3 gives "C1003" and 12
// gives "C1012", while "C12" would sort before "C3".
std::string code(int n) { return n == 0 ? "" : "C" + std::to_string(1000 + n); }
// Number stores end a walk with 0, which becomes a blank here so that one loop can walk every
// store.
std::string long_text(int n) { return n == 0 ? "" : std::to_string(n); }

const std::vector<Store>& stores() {
    // Built once and kept for the whole run. The two table stores take an extra text with each
    // mark or flip, and the adapters pass the key itself.
    static const std::vector<Store> all{
        {":PTRM", false, [](int s, int k) { SETTAG_PTRM(s, k); }, [](int s, int k) { CLRTAG_PTRM(s, k); },
         [](int s, int k) { RVSTAG_PTRM(s, k); }, [](int s, int k) { return GETTAG_PTRM(s, k); },
         [](int s) { return long_text(FSTTAG_PTRM(s)); }, [](int s) { return long_text(NXTTAG_PTRM(s)); },
         [](int s) { return CNTTAG_PTRM(s); }, [](int s) { NEWTAG_PTRM(s); }},
        {":POSM", true, [](int s, int k) { SETTAG_POSM(s, code(k)); }, [](int s, int k) { CLRTAG_POSM(s, code(k)); },
         [](int s, int k) { RVSTAG_POSM(s, code(k)); }, [](int s, int k) { return GETTAG_POSM(s, code(k)); },
         [](int s) { return FSTTAG_POSM(s); }, [](int s) { return NXTTAG_POSM(s); },
         [](int s) { return CNTTAG_POSM(s); }, [](int s) { NEWTAG_POSM(s); }},
        {"_", false, [](int s, int k) { SETTAG_(s, k, std::to_string(k)); }, [](int s, int k) { CLRTAG_(s, k); },
         [](int s, int k) { RVSTAG_(s, k, std::to_string(k)); }, [](int s, int k) { return GETTAG_(s, k); },
         [](int s) { return long_text(FSTTAG_(s)); }, [](int s) { return long_text(NXTTAG_(s)); },
         [](int s) { return CNTTAG_(s); }, [](int s) { NEWTAG_(s); }},
        {"POS_", true, [](int s, int k) { SETTAGPOS_(s, code(k), code(k)); }, [](int s, int k) { CLRTAGPOS_(s, code(k)); },
         [](int s, int k) { RVSTAGPOS_(s, code(k), code(k)); }, [](int s, int k) { return GETTAGPOS_(s, code(k)); },
         [](int s) { return FSTTAGPOS_(s); }, [](int s) { return NXTTAGPOS_(s); },
         [](int s) { return CNTTAGPOS_(s); }, [](int s) { NEWTAGPOS_(s); }},
    };
    return all;
}

// The keys as the store hands them back, in walk order.
std::string keys(const Store& store, std::initializer_list<int> numbers) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "" : " ") + (store.codes ? code(n) : std::to_string(n));
    return out;
}

// The whole set by a walk.
std::string walk(const Store& store, int set) {
    std::string out;
    // Uses the store's own remembered place for the set, so calling this ends any walk of that set
    // the test had under way on this thread.
    for (std::string k = store.first(set); !k.empty(); k = store.next(set)) out += (out.empty() ? "" : " ") + k;
    return out;
}

class TagsTest : public ServicesDb {
protected:
    // The database is new for each test but the memory sets are not, so sets 400 and 401 are
    // emptied here. The user is set first because emptying a table set touches only the current
    // user's marks.
    void SetUp() override {
        datos::set_current_user(7);
        for (const Store& s : stores())
            for (int set : {400, 401}) s.empty(set);
    }
    void TearDown() override { datos::set_current_user(datos::kUnrestrictedUser); }
    // Length of this thread's statement log. The difference between two readings is the number of
    // statements sent in between.
    static long long statements() { return static_cast<long long>(db::thread_statement_log().size()); }
};

TEST_F(TagsTest, EveryStoreKeepsASetOfKeysWalkedInKeyOrder) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.first(400), "") << "an empty set";
        EXPECT_EQ(s.count(400), 0);
        // Marked out of order and with 3 given twice, so the walk must sort the keys and the count
        // must be 3, not 4.
        for (int k : {12, 3, 7, 3}) s.mark(400, k);
        EXPECT_EQ(walk(s, 400), keys(s, {3, 7, 12})) << "a key marked twice is marked once";
        EXPECT_EQ(s.count(400), 3);
        EXPECT_NE(s.marked(400, 7), 0);
        EXPECT_EQ(s.marked(400, 8), 0);
        EXPECT_EQ(s.marked(401, 7), 0) << "another set";

        s.unmark(400, 7);
        s.unmark(400, 8);
        EXPECT_EQ(walk(s, 400), keys(s, {3, 12})) << "clearing an unmarked key changes nothing";
        // Flipping works both ways: 3 was marked and goes, 5 was not and comes in, which turns 3
        // and 12 into 5 and 12.
        s.flip(400, 3);
        s.flip(400, 5);
        EXPECT_EQ(walk(s, 400), keys(s, {5, 12}));
        // The walk above ran to its end, and one more step must not start again from the first
        // key.
        EXPECT_EQ(s.next(400), "") << "the end of a walk stays the end";

        s.mark(401, 1);
        s.empty(400);
        EXPECT_EQ(s.count(400), 0);
        EXPECT_EQ(walk(s, 401), keys(s, {1})) << "emptying one set leaves the others";
    }
}

TEST_F(TagsTest, EachStoreHoldsItsOwnSets) {
    for (const Store& s : stores()) s.mark(400, 4);
    // Beside the common key 4 each store gets one key of its own, so every count must be 2. If two
    // stores shared their marks, a count would be higher and the crossed lookups below would find
    // a key.
    SETTAG_PTRM(400, 9);
    SETTAG_(400, 10, "10");
    SETTAG_POSM(400, "X");
    SETTAGPOS_(400, "Y", "Y");
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.count(400), 2);
    }
    EXPECT_EQ(GETTAG_PTRM(400, 10), 0);
    EXPECT_EQ(GETTAG_(400, 9), 0);
    EXPECT_EQ(GETTAG_POSM(400, "Y"), 0);
    EXPECT_EQ(GETTAGPOS_(400, "X"), 0);
}

// A list that marks all its rows marks a seller whose code is blank too; walks cannot hand a blank
// code back (it would read as their end), so they pass over it.
TEST_F(TagsTest, BlankKeysAreMarkedOnlyInMemoryCodeSetsWhoseWalksPassOverThemAndCodesLoseTrailingBlanks) {
    // The number stores ignore key 0, by mark or by flip, and the table store ignores a blank
    // code. Only :POSM keeps one, having cut the three blanks down to an empty code.
    SETTAG_PTRM(400, 0);
    RVSTAG_(400, 0, "0");
    SETTAG_POSM(400, "   ");
    SETTAGPOS_(400, "", "");
    for (const Store& s : stores()) EXPECT_EQ(s.count(400), s.name == std::string(":POSM") ? 1 : 0) << s.name;
    EXPECT_EQ(GETTAG_POSM(400, ""), 1);
    EXPECT_EQ(FSTTAG_POSM(400), "") << "a walk of the blank code alone ends at once";

    SETTAG_POSM(400, "AR  ");
    SETTAGPOS_(400, "AR  ", "AR  ");
    EXPECT_EQ(GETTAG_POSM(400, "AR"), 1);
    EXPECT_EQ(GETTAGPOS_(400, "AR"), 1);
    // :POSM now holds the blank code and "AR". The walk passes over the blank, gives "AR" and then
    // ends.
    EXPECT_EQ(FSTTAG_POSM(400), "AR");
    EXPECT_EQ(NXTTAG_POSM(400), "");
    EXPECT_EQ(FSTTAGPOS_(400), "AR");
    // A flip can reach the blank code although a walk cannot, and takes its mark away.
    RVSTAG_POSM(400, "");
    EXPECT_EQ(GETTAG_POSM(400, ""), 0);
}

// The memory store of codes compares them as the table store's column does: case ignored, accents
// kept; the first spelling marked is the one kept, and walks follow the same order.
TEST_F(TagsTest, BothCodeStoresIgnoreCaseAndKeepAccents) {
    // Works on set 400 only and takes real texts, because Store's small numbers cannot express
    // case or accents.
    struct CodeStore {
        const char* name;
        std::function<void(std::string_view)> mark, flip;
        std::function<int(std::string_view)> marked;
        std::function<std::string()> first, next;
        std::function<int()> count;
    };
    const CodeStore code_stores[] = {
        {":POSM", [](std::string_view k) { SETTAG_POSM(400, k); }, [](std::string_view k) { RVSTAG_POSM(400, k); },
         [](std::string_view k) { return GETTAG_POSM(400, k); }, [] { return FSTTAG_POSM(400); },
         [] { return NXTTAG_POSM(400); }, [] { return CNTTAG_POSM(400); }},
        {"TAGFILEPOS_", [](std::string_view k) { SETTAGPOS_(400, k, k); },
         [](std::string_view k) { RVSTAGPOS_(400, k, k); }, [](std::string_view k) { return GETTAGPOS_(400, k); },
         [] { return FSTTAGPOS_(400); }, [] { return NXTTAGPOS_(400); }, [] { return CNTTAGPOS_(400); }},
    };
    for (const CodeStore& s : code_stores) {
        SCOPED_TRACE(s.name);
        // Six spellings make five keys: "MUÑOZ" falls on "muñoz", while "Arbol" and "árbol" differ
        // by their accent and both stay.
        for (const char* k : {"muñoz", "MUÑOZ", "b", "Arbol", "árbol", "C"}) s.mark(k);
        EXPECT_EQ(s.count(), 5);
        EXPECT_EQ(s.marked("Muñoz"), 1);
        EXPECT_EQ(s.marked("B"), 1);
        EXPECT_EQ(s.marked("ARBOL"), 1);
        std::string walked;
        for (std::string k = s.first(); !k.empty(); k = s.next()) walked += k + " ";
        // A plain byte order would put "C" before "b" and "árbol" last. The walk gives "muñoz",
        // the spelling marked first.
        EXPECT_EQ(walked, "Arbol árbol b C muñoz ");
        // Names the key marked as "C", so the flip clears it instead of adding a sixth, and 5 keys
        // become 4.
        s.flip("c");
        EXPECT_EQ(s.marked("C"), 0);
        EXPECT_EQ(s.count(), 4);
    }
}

TEST_F(TagsTest, AWalkKeepsItsPlacePerSetAndStartsAtTheFirstKeyWithoutFstTag) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.name);
        for (int k : {1, 2, 3}) s.mark(400, k);
        for (int k : {10, 20}) s.mark(401, k);
        // The walks of the two sets are interleaved on purpose: a single shared place would make
        // the steps of one set disturb the other.
        EXPECT_EQ(s.first(400), keys(s, {1}));
        EXPECT_EQ(s.first(401), keys(s, {10}));
        EXPECT_EQ(s.next(400), keys(s, {2}));
        EXPECT_EQ(s.next(401), keys(s, {20}));
        EXPECT_EQ(s.next(400), keys(s, {3}));
        EXPECT_EQ(s.next(401), "");
        // The walk of set 400 has just given 3. Marking 2 again lies behind it and changes
        // nothing, while 4 lies ahead and must be the next key.
        s.mark(400, 2);
        s.mark(400, 4);
        EXPECT_EQ(s.next(400), keys(s, {4})) << "marks behind the walk are not handed back again";
    }
    // SetUp does not empty set 402, so it is emptied here. No walk of it has been started with
    // FSTTAG, which is the case the new thread needs.
    NEWTAG_PTRM(402);
    SETTAG_PTRM(402, 5);
    std::thread([] { EXPECT_EQ(NXTTAG_PTRM(402), 5) << "a thread's first NXTTAG starts the walk"; }).join();
}

TEST_F(TagsTest, TableSetsBelongToTheUserWhoMarkedThem) {
    SETTAG_(400, 1, "1");
    SETTAGPOS_(400, "A", "A");
    datos::set_current_user(8);
    EXPECT_EQ(CNTTAG_(400), 0);
    EXPECT_EQ(GETTAGPOS_(400, "A"), 0);
    SETTAG_(400, 2, "2");
    // Empties the set of user 8 only. The mark "A" of user 7 under the same set number is checked
    // further down.
    NEWTAGPOS_(400);
    EXPECT_EQ(FSTTAG_(400), 2);
    EXPECT_EQ(NXTTAG_(400), 0);

    datos::set_current_user(7);
    EXPECT_EQ(FSTTAG_(400), 1) << "user 8's mark is not user 7's";
    EXPECT_EQ(NXTTAG_(400), 0);
    EXPECT_EQ(GETTAGPOS_(400, "A"), 1) << "user 8 emptied only its own set";
    // Counts past the user filter: one row of user 7 and one of user 8 lie side by side under the
    // same set number.
    EXPECT_EQ(db::thread_connection().first_row("SELECT COUNT(*) FROM TAGFILE_ WHERE NRO_TAG = 400")[0].integer(), 2);
}

TEST_F(TagsTest, AMarkingRunIsOneTransactionAndABigWalkReadsInBatches) {
    constexpr int kKeys = 2500;
    {
        datos::TagRun run;
        // Marked from the highest key down, so the ascending walk below cannot simply come from
        // the order of insertion.
        for (int k = kKeys; k >= 1; --k) SETTAG_(400, k, std::to_string(k));
        SETTAG_(400, 7, "7");
        EXPECT_EQ(rt::error_code(), 0) << "marking a marked key again is no failure of the run";
        // Another connection sees nothing until the run ends.
        auto other = db::open(db_.settings());
        // Reads through a connection of its own, since the marking connection would see its own
        // uncommitted rows.
        EXPECT_EQ(other->first_row("SELECT COUNT(*) FROM TAGFILE_")[0].integer(), 0);
        // Commits the run. An answer of 0 means every mark was kept, and only then does the other
        // connection see the 2500 rows.
        EXPECT_EQ(run.end(), 0);
        EXPECT_EQ(other->first_row("SELECT COUNT(*) FROM TAGFILE_")[0].integer(), kKeys);
    }
    EXPECT_EQ(CNTTAG_(400), kKeys);

    const long long before = statements();
    int seen = 0, last = 0;
    bool ascending = true;
    for (int k = FSTTAG_(400); k != 0; k = NXTTAG_(400)) {
        // The comparison is strict, so a key handed back twice fails as well as one out of order.
        ascending &= k > last;
        last = k;
        ++seen;
    }
    EXPECT_EQ(seen, kKeys);
    EXPECT_TRUE(ascending);
    // With 2500 keys in at most 3 statements, a statement has to bring more than 800 keys on
    // average. One query per key would need thousands.
    EXPECT_LE(statements() - before, 3) << "a batch of keys a statement";
}

TEST_F(TagsTest, AMarkingRunWithAFailingMarkKeepsNone) {
    // The trigger refuses key 13 alone. ABORT undoes just that insert and leaves the transaction
    // open, so keys 14 to 20 are still accepted afterwards.
    db::thread_connection().execute(
        "CREATE TRIGGER refuse_13 BEFORE INSERT ON TAGFILE_ WHEN NEW.CLAVE = 13 "
        "BEGIN SELECT RAISE(ABORT, 'key 13 refused'); END");
    SETTAG_(400, 99, "99");   // marked before the run: stays
    datos::TagRun run;
    for (int k = 1; k <= 20; ++k) SETTAG_(400, k, std::to_string(k));
    // Each mark sets the error code anew, so the failure of 13 is no longer visible here. The run
    // has to remember it until end().
    EXPECT_EQ(rt::error_code(), 0) << "the marks after the failing one succeeded";
    // Rolls back the other 19 keys as well, and brings back the error of key 13 with its text.
    // Only key 99 remains, marked before the run began.
    EXPECT_NE(run.end(), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(rt::error_state().file_text.find("key 13 refused"), std::string::npos) << rt::error_state().file_text;
    EXPECT_EQ(CNTTAG_(400), 1);

    {
        // Destroyed at the end of the block without end(), which must undo its mark.
        datos::TagRun abandoned;
        SETTAG_(400, 1, "1");
    }
    EXPECT_EQ(GETTAG_(400, 1), 0) << "a run left without end() keeps nothing";
}

TEST_F(TagsTest, AFailingTableOperationSetsTheErrorState) {
    db::thread_connection().execute("DROP TABLE TAGFILEPOS_");
    SETTAGPOS_(400, "A", "A");
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    // A count that cannot be read answers 0, the same as an empty set, so only the error code
    // tells the two apart.
    EXPECT_EQ(CNTTAGPOS_(400), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    SETTAG_(400, 1, "1");
    EXPECT_EQ(rt::error_code(), 0) << "a later success clears it";
}

TEST_F(TagsTest, AWatchListsTheSetsLeftMarked) {
    SETTAG_PTRM(401, 1);   // before the watch
    // Marks made from here on are followed, on any thread. The mark in :PTRM set 401 came earlier
    // and must not be listed.
    datos::TagWatch watch;
    SETTAG_PTRM(400, 5);
    SETTAG_PTRM(400, 2);
    SETTAGPOS_(400, "B", "B");
    SETTAG_(400, 3, "3");
    // Empties the set just marked, so TAGFILE_ has nothing left to report.
    NEWTAG_(400);
    std::thread([] { SETTAG_POSM(401, "Z"); }).join();
    std::string seen;
    for (const auto& m : watch.left_marked()) {
        seen += std::to_string(m.set) + " " + datos::tag_store_name(m.store) + ":";
        for (const auto& k : m.keys) seen += " " + k;
        seen += "; ";
    }
    // The memory stores come before the table store, and the keys of a set stand in key order, 2
    // before 5, although 5 was marked first.
    EXPECT_EQ(seen, "400 :PTRM: 2 5; 401 :POSM: Z; 400 TAGFILEPOS_: B; ");
}

// Threads that mark one memory set at once lose no mark, and a walk going on meanwhile never
// repeats a key nor misses one that stayed marked throughout.
TEST_F(TagsTest, MemorySetsAreSharedByThreadsMarkingAndWalkingAtOnce) {
    constexpr int kThreads = 6, kPerThread = 2000;
    // These keys are multiples of 1000000. The marking threads use only 1 to 12000 and 500001 to
    // 512000, so they can neither add nor remove one.
    for (int k = 1; k <= 100; ++k) SETTAG_PTRM(400, k * 1000000);   // stay marked throughout
    std::atomic<bool> go{false};
    std::vector<std::thread> markers;
    for (int t = 0; t < kThreads; ++t) {
        markers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 1; i <= kPerThread; ++i) {
                // Gives each thread a range of its own: thread 0 marks 1 to 2000 and thread 5
                // marks 10001 to 12000. The final counts are therefore exact whatever the order of
                // the threads.
                const int key = t * kPerThread + i;
                SETTAG_PTRM(400, key);
                // Removes every third key, 666 of each thread's 2000.
                if (i % 3 == 0) CLRTAG_PTRM(400, key);
                // Each of these keys is flipped just once from unmarked, so it ends up marked.
                RVSTAG_PTRM(400, key + 500000);
                SETTAG_POSM(400, "K" + std::to_string(key));
            }
        });
    }
    std::vector<std::thread> walkers;
    std::atomic<int> bad_walks{0};
    for (int w = 0; w < 2; ++w) {
        walkers.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < 20; ++round) {
                // Counts the fixed keys met on this walk. It must come to exactly 100, however
                // many other keys appear or vanish meanwhile.
                int last = 0, fixed = 0;
                bool ascending = true;
                for (int k = FSTTAG_PTRM(400); k != 0; k = NXTTAG_PTRM(400)) {
                    ascending &= k > last;
                    last = k;
                    fixed += k % 1000000 == 0 ? 1 : 0;
                }
                if (!ascending || fixed != 100) ++bad_walks;
            }
        });
    }
    // Set only after all threads exist. Those already started spin until then, so marking and
    // walking overlap.
    go = true;
    for (auto& t : markers) t.join();
    for (auto& t : walkers) t.join();
    EXPECT_EQ(bad_walks, 0);
    // 100 fixed keys, 6 times 1334 left after the clearing, and 6 times 2000 flipped ones: 100 +
    // 8004 + 12000 = 20104.
    EXPECT_EQ(CNTTAG_PTRM(400), 100 + kThreads * (kPerThread - kPerThread / 3) + kThreads * kPerThread);
    EXPECT_EQ(CNTTAG_POSM(400), kThreads * kPerThread);
}

// Table sets on the embedded database and on a Firebird server, whose case-insensitive order puts
// case last while its comparisons ignore it.
using TableTagsOn = OnBackends<TagsTest>;

INSTANTIATE_TEST_SUITE_P(Backends, TableTagsOn, testing::Bool(), backend_name);

TEST_P(TableTagsOn, CodesDifferingOnlyInCaseAreOneKeyAndAWalkSkipsNone) {
    // Eight spellings make four keys: "azul", "verde", "bahia" and "Bahía". The first spelling of
    // each is the one stored.
    for (const char* k : {"azul", "Azul", "AZUL", "verde", "bahia", "Bahía", "BAHIA", "VERDE"}) SETTAGPOS_(400, k, k);
    EXPECT_EQ(CNTTAGPOS_(400), 4) << "accents count, case does not";
    EXPECT_EQ(GETTAGPOS_(400, "AZUL"), 1);
    EXPECT_EQ(GETTAGPOS_(400, "BAHÍA"), 1);

    // Marking the key just handed back in another case changes nothing, but makes the walk read
    // on from it: every step is a read after its last key.
    std::vector<std::string> walked;
    for (std::string k = FSTTAGPOS_(400); !k.empty(); k = NXTTAGPOS_(400)) {
        walked.push_back(k);
        SETTAGPOS_(400, rt::upper(k), k);
    }
    // The upper-case marks made during the walk have not replaced the stored spellings, and no key
    // comes twice or is left out.
    EXPECT_EQ(walked, (std::vector<std::string>{"azul", "bahia", "Bahía", "verde"}));

    CLRTAGPOS_(400, "Verde");
    // "AZUL" matches the stored "azul", so the flip removes it. With "verde" cleared too, the two
    // spellings of bahia with and without accent remain.
    RVSTAGPOS_(400, "AZUL", "AZUL");
    EXPECT_EQ(CNTTAGPOS_(400), 2);
    EXPECT_EQ(GETTAGPOS_(400, "azul"), 0);
}

}  // namespace
