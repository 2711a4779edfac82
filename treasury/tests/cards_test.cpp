// The pickers of the card table and of the card brands.
#include "treasury/pickers/cards.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/tables/treasury.h"
#include "reference/families/tag_browse.h"
#include "outside/runtime/text.h"
#include "treasury/tests/treasury_fixture.h"

namespace {

// Cards of every kind, active and not, with and without automatic debit.
class CardPickers : public TreasuryTest {
protected:
    // Each kind that has an active card also has an inactive one where a picker's last tab must
    // add it, and DB is the active card without automatic debit, which the debit picker has to
    // leave out.
    void SetUp() override {
        TreasuryTest::SetUp();
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION", "TIPO", "ACTIVO", "FLAG_DEB_AUTO", "COMERCIO_NRO"},
               {{"VI", "Visa", "C", "1", "1", "1001"},
                {"MC", "Master", "C", "0", "1", "1002"},
                {"DB", "Débito Maestro", "D", "1", "0", ""},
                {"BD", "Banco Débito", "B", "1", "1", ""},
                {"BX", "Banco Viejo", "B", "0", "1", ""},
                {"FI", "Financiera", "F", "0", "0", ""},
                {"CI", "Cupón I", "I", "1", "0", ""},
                {"CR", "Cupón R", "R", "0", "0", ""},
                {"CP", "Cupón P", "P", "1", "0", ""}});
    }
    // The codes listed on each of the tabs, in order.
    static Shots codes_per_tab(void (*picker)(), int tabs) {
        // Visits the tabs from 1 up and takes one snapshot on each, so entry 0 of the result
        // belongs to tab 1.
        std::string script;
        for (int t = 1; t <= tabs; ++t) script += "tab ?CurrentTab " + std::to_string(t) + "\nsnapshot\n";
        return unmarked(listed(scripted::run(SelectRecord, script + "press ?Cancelar", picker)));
    }
};

TEST_F(CardPickers, EachPickerOffersItsKindsOnEachTab) {
    // For "cards", kinds C and D are on each tab, BD joins only on the first, and inactive MC only
    // on the last, where BX still stays out because it is a bank debit. "Debits" goes by the
    // automatic debit flag, so DB is absent throughout while BX and MC appear on the last tab.
    const struct {
        const char* name;
        void (*picker)();
        int tabs;
        Shots codes;
    } cases[] = {
        // Bank debits only on the first tab; inactive cards only on the last.
        {"cards", Valores_Tarjetas_Cred_elegir, 4, {"BD|DB|VI", "DB|VI", "DB|VI", "DB|MC|VI"}},
        {"debits", Valores_Tarjetas_Debitos_Elegir, 4, {"BD|VI", "BD|VI", "BD|VI", "BD|BX|MC|VI"}},
        {"finance companies, inactive too", Valores_Financieras_Elegir, 3, {"FI", "FI", "FI"}},
        {"coupons, inactive too", Valores_Cup_Descuentos_elegir, 3, {"CI|CP|CR", "CI|CP|CR", "CI|CP|CR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes_per_tab(c.picker, c.tabs), c.codes);
    }
}

TEST_F(CardPickers, TheFilteredPickerOffersOnlyTheListedCardsOfAnyKind) {
    // The picker gets a text in the form of an SQL IN list. Its kind does not matter, but the
    // state still does: MC and FI are inactive, so they are offered only on the fourth tab.
    const struct {
        const char* list;
        Shots codes;
    } cases[] = {
        {"'VI', 'MC','ZZ'", {"VI", "VI", "VI", "MC|VI"}},   // a code the table lacks shows nothing
        {"'FI'", {"", "", "", "FI"}},
        {"'VI') OR (1 = 1", {"", "", "", ""}},   // not a list of codes: nothing
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string list = c.list;
        // A lambda with a capture cannot become the plain function pointer that codes_per_tab
        // takes, so the script is written out below. The captured list lives until the end of the
        // loop body, after the run.
        auto picker = [&list] { Valores_Tarjetas_Cred_ElegirconFiltro(list); };
        const scripted::Outcome r = scripted::run(
            SelectRecord,
            "tab ?CurrentTab 1\nsnapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\ntab ?CurrentTab 4\nsnapshot\n"
            "press ?Cancelar",
            picker);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(unmarked(listed(r)), c.codes);
        // ZZ is in no row of the fixture, so it could only get into a statement from the list
        // itself. Only the first case has it; for the others this loop proves nothing.
        for (const core::Json& e : scripted::of_kind(r.events, "sql"))
            EXPECT_EQ(e["text"].get<std::string>().find("ZZ"), std::string::npos) << "the codes are bound, never statement text";
    }
}

TEST_F(CardPickers, EachPickerRemembersItsOwnTabAndTheChoiceStaysInTheBuffer) {
    // Closing on tab 4, even by cancelling, is what the next run relies on.
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 4\npress ?Cancelar", Valores_Tarjetas_Cred_elegir).failure, "");
    const scripted::Outcome again = scripted::run(SelectRecord, "snapshot\nselect ?List 2\npress ?Elegir", Valores_Tarjetas_Cred_elegir);
    EXPECT_EQ(scripted::control(scripted::of_kind(again.events, "snapshot").at(0), "?CurrentTab")["tab"], 4);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Tab 4 lists DB, MC and VI, so row 2 is MC. The code is compared without its trailing blanks.
    EXPECT_EQ(std::string(rt::clip(std::string_view(TAR.ID_TARJETA))), "MC");
    const scripted::Outcome debits = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", Valores_Tarjetas_Debitos_Elegir);
    // The debit picker was not the one closed on tab 4, so it must open on its own first tab; 0 is
    // accepted as well as 1.
    EXPECT_LE(scripted::control(scripted::of_kind(debits.events, "snapshot").at(0), "?CurrentTab")["tab"].get<int>(), 1);
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    // The trace events are searched for one that begins with the audit text, wherever it stands
    // among them.
    bool audit_traced = false;
    for (const core::Json& t : scripted::of_kind(debits.events, "trace"))
        audit_traced = audit_traced || t["text"].get<std::string>().starts_with("Loc:Id_Audit:");
    EXPECT_TRUE(audit_traced);
}

TEST_F(CardPickers, TheBrandPickerListsAndSearchesTheBrands) {
    insert("VALORES_TARJETAS_MARCAS", {"ID_TAR_MARCA", "DESCRIPCION", "DESCRIP_CORTA"},
           {{"VISA", "Visa Internacional", "Visa"}, {"MAST", "Mastercard", "Master"}});
    // "inter" is found inside "Visa Internacional", so the search ignores case and is not tied to
    // the start of the name. One row is left, and ?Elegir takes it without a select.
    const scripted::Outcome r = scripted::run(SelectRecord, "snapshot\ntab ?CurrentTab 2\ntype ?VTMA:DESCRIPCION:2 \"inter\"\nsnapshot\n"
                                              "press ?Elegir", Valores_Tarjetas_Marcas_Elegir);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(unmarked(listed(r)), (Shots{"MAST|VISA", "VISA"}));
    EXPECT_EQ(std::string(rt::clip(std::string_view(VTMA.ID_TAR_MARCA))), "VISA");
}

// Blanks around a code are skipped and a doubled quote stands for one, so 'M''C' is read as M'C.
// Empty text is a valid list of no codes, which is not the same as a refusal: that one tests as
// false.
TEST(InListCodes, ReadsQuotedCodesAndRefusesAnythingElse) {
    EXPECT_EQ(treasury::in_list_codes(" 'VI' ,'M''C'"), (std::vector<std::string>{"VI", "M'C"}));
    EXPECT_EQ(treasury::in_list_codes(""), std::vector<std::string>{});
    // In order: no quotes, a quote left open, a comma with nothing after it, two codes without a
    // comma, and text after the last code. One bad piece refuses the whole list; the codes before
    // it are not kept.
    for (const char* bad : {"VI", "'VI", "'VI',", "'VI' 'MC'", "'VI'; DROP TABLE X"}) EXPECT_FALSE(treasury::in_list_codes(bad)) << bad;
}

// ---- Cards marked in tag set 210 ----

class CardTags : public CardPickers {
protected:
    // Both sets have the number 210 and differ only in the store, so the store is part of a set's
    // identity.
    static reference::TagSet memory() { return {datos::TagStore::Posm, 210}; }
    static reference::TagSet table() { return {datos::TagStore::FilePos, 210}; }
};

TEST_F(CardTags, ContinuarCountsTheWholeSetAndUnmarkAllEmptiesIt) {
    // The marks outlast a picker run, as the second run below shows by starting from what the
    // first one left, so the test empties the set itself.
    memory().clear();
    memory().mark(rt::Value(std::string("DB")));
    // Only a debit card is marked: the credit cards' tab shows no mark, and the set is not empty.
    const scripted::Outcome r = scripted::run(SelectRecord, "tab ?CurrentTab 2\nsnapshot\npress ?Continuar", Valores_Tarjetas_Cred_ElegirConTag);
    ASSERT_EQ(r.failure, "");
    // Inactive MC is listed on this tab, unlike on the second tab of the plain card picker.
    EXPECT_EQ(unmarked(listed(r, 1)), Shots{"MC|VI"});
    // Column 0 holds the marks: two rows, both blank.
    EXPECT_EQ(unmarked(listed(r, 0)), Shots{"|"});
    EXPECT_TRUE(messages(r).empty()) << "no question about the earlier marks";
    EXPECT_EQ(GlobalResponse, RequestCompleted);

    // "Desmarcar Todos" on the code tab takes the debit card's mark too; then Continuar refuses.
    const scripted::Outcome emptied = scripted::run(
        SelectRecord, "tab ?CurrentTab 3\npress ?UntagAll\npress ?Continuar\nanswer 1\npress ?Cancelar", Valores_Tarjetas_Cred_ElegirConTag);
    ASSERT_EQ(emptied.failure, "");
    EXPECT_EQ(memory().count(), 0);
    // "answer 1" closes this message and the picker stays open, which is why the script still
    // needs ?Cancelar.
    EXPECT_EQ(messages(emptied), Shots{"Debe macar algún registro."});
}

TEST_F(CardTags, MarkAllMarksTheTabsRowsAndTheTableTwinKeepsItsOwnMarks) {
    memory().clear();
    table().clear();
    ASSERT_EQ(scripted::run(SelectRecord, "tab ?CurrentTab 2\npress ?TagAll\npress ?Continuar", Valores_Tarjetas_Cred_ElegirConTag).failure, "");
    // Only the two credit cards of tab 2 are marked, although the fixture has nine cards.
    EXPECT_EQ(memory().count(), 2);
    EXPECT_TRUE(memory().marked(rt::Value(std::string("MC"))) && memory().marked(rt::Value(std::string("VI"))));
    EXPECT_FALSE(memory().marked(rt::Value(std::string("DB"))));

    const scripted::Outcome twin = scripted::run(SelectRecord, "tab ?CurrentTab 1\nsnapshot\nselect ?List 2\npress ?TagOne\npress ?Continuar",
                                                 Valores_Tarjetas_Cred_ElegirConTagFile);
    ASSERT_EQ(twin.failure, "");
    // Three rows without a mark, while VI and MC are still marked in memory.
    EXPECT_EQ(unmarked(listed(twin, 0)), Shots{"||"}) << "the memory marks are not the table's";
    EXPECT_EQ(table().count(), 1);
    // Row 2 of the first tab is DB. The memory set keeps its two marks, so the twin's mark went to
    // the table alone.
    EXPECT_TRUE(table().marked(rt::Value(std::string("DB"))));
    EXPECT_EQ(memory().count(), 2);
}

}  // namespace
