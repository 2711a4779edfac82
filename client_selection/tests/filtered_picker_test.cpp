// The client picker under a caller's condition: the condition beside the business units, in
// place of the list's own conditions or added to them, and a condition the database refuses.
#include "client_selection/pickers/filtered_picker.h"

#include "client_selection/tests/selection_fixture.h"
#include "core/startup/startup.h"
#include "outside/db/connection.h"

namespace {

using scripted::Outcome;

// Six clients spread over three units and none, and over two sellers, so the expected names tell
// which of unit, active state and caller's condition took a client out.
class FilteredPicker : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        client(1, "ALFA", "U1", "V1");
        client(2, "BETA", "U1", "V1", 0);    // inactive
        client(3, "GAMMA", "U2", "V1");
        client(4, "DELTA", "U1", "V2");
        client(5, "EPSILON", "", "V2");
        client(6, "O'BRIEN", "U3", "V1");
        GLO.ID_UNID_NEGOCIO_INC = "";
    }
    static Outcome pick(const std::string& condition, std::string_view script) {
        db::thread_statement_log().clear();
        // Nothing is added to the script, so each one must close the window itself, by a choice or
        // a cancel.
        return scripted::run(SelectRecord, script, [&] { Clientes_ElegirConFiltro(condition); });
    }
    // The names in each snapshot of the run.
    static std::vector<std::string> listed(const Outcome& r) {
        std::vector<std::string> out;
        // One entry for each snapshot, so comparing the whole vector also checks how many were
        // taken.
        for (const core::Json& s : scripted::of_kind(r.events, "snapshot")) out.push_back(scripted::column(s, 1));
        return out;
    }
    // The list statements the run sent, read from the clients under A.
    static std::vector<db::LoggedStatement> list_reads() {
        std::vector<db::LoggedStatement> out;
        for (const db::LoggedStatement& s : db::thread_statement_log())
            if (s.sql.find("FROM Clientes A") != std::string::npos) out.push_back(s);
        return out;
    }
};

TEST_F(FilteredPicker, TheCallersConditionStandsBesideTheUnitsInPlaceOfTheListsOwnOrAddedWithAPlus) {
    // Without a plus the caller's condition takes the place of the tab's active filter: seller V1
    // in U1 gives ALFA and the inactive BETA, and with the plus ALFA alone. In the OR cases AND
    // would bind tighter without the parentheses, and V1's GAMMA (U2) would come in.
    const struct {
        const char* unit;
        const char* condition;
        const char* listed;   // tab 1, by name
    } cases[] = {
        {"", "", ">ALFA|DELTA|EPSILON|GAMMA|O'BRIEN"},              // every active client
        {"U1", "", ">ALFA|DELTA"},
        {"U1", "   ", ">ALFA|DELTA"},                                  // blanks are no condition
        {"U1", "A.ID_VENDEDOR = 'V1'  ", ">ALFA|BETA"},                // replaces the active filter
        {"U1", "+A.ID_VENDEDOR = 'V1'", ">ALFA"},                      // keeps it
        {"", "+ A.ID_VENDEDOR = 'V2'", ">DELTA|EPSILON"},
        {"", "A.ID_VENDEDOR = 'V1'", ">ALFA|BETA|GAMMA|O'BRIEN"},
        // The caller's OR stays inside its parentheses: the unit still holds.
        {"U1", "A.ID_VENDEDOR = 'V2' OR A.ID_VENDEDOR = 'V1'", ">ALFA|BETA|DELTA"},
        {"U1", "+A.ID_VENDEDOR = 'V2' OR A.ID_VENDEDOR = 'V1'", ">ALFA|DELTA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " \"" + c.condition + "\"");
        GLO.ID_UNID_NEGOCIO = c.unit;
        Outcome r = pick(c.condition, "tab ?CurrentTab 1\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r), std::vector<std::string>{c.listed});
        EXPECT_TRUE(messages(r).empty());
        // The unit is bound, never pasted.
        for (const db::LoggedStatement& s : list_reads()) EXPECT_EQ(s.sql.find("'U1'"), std::string::npos) << s.sql;
    }
}

TEST_F(FilteredPicker, TheSearchesAreBoundAndTheFilterIsTheSameAtEveryOpeningOfTheView) {
    GLO.ID_UNID_NEGOCIO = "U3";
    // The included units come as quoted text. With U3 and U1 in force, the plus and seller V1
    // leave ALFA and O'BRIEN, and the typed 'BR, quote and all, leaves O'BRIEN.
    GLO.ID_UNID_NEGOCIO_INC = "'U1'";
    Outcome r = pick("+A.ID_VENDEDOR = 'V1'",
                     "tab ?CurrentTab 2\ntype ?CLI:RAZON_SOCIAL:2 \"'BR\"\nsnapshot\ntab ?CurrentTab 3\n"
                     "tab ?CurrentTab 2\nsnapshot\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), (std::vector<std::string>{">O'BRIEN", ">O'BRIEN"}));
    EXPECT_EQ(static_cast<int>(CLI.ID_CLIENTE), 6);
    EXPECT_EQ(GlobalResponse, 1);
    const auto reads = list_reads();
    // Changing tabs makes the list be read again; the minimum keeps the loop below from passing on
    // too few statements.
    ASSERT_GE(reads.size(), 3u);
    for (const db::LoggedStatement& s : reads) {
        SCOPED_TRACE(s.sql);
        EXPECT_EQ(s.sql.find("'BR"), std::string::npos) << "the typed text is bound";
        std::size_t times = 0;
        // Stepping on by one from each hit counts the condition's occurrences: were the filter
        // added to itself at an opening, a later statement would hold it twice.
        for (std::size_t at = s.sql.find("A.ID_VENDEDOR"); at != std::string::npos; at = s.sql.find("A.ID_VENDEDOR", at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << "the filter does not grow";
    }
}

TEST_F(FilteredPicker, AConditionTheDatabaseRefusesOrThatWouldLeaveItsParenthesesIsShownAndListsNoClient) {
    // The database's refusal is shown by the error object the library's start installs.
    startup::reset_for_tests();
    // The reset before the start lets it run whatever an earlier test left, and the one after the
    // loop undoes it for the next test.
    MOLTRA_INIT(nullptr, nullptr);
    // The first two conditions reach the database and its refusal is shown. The others are turned
    // down by the picker's own check: a parenthesis closed too early, a comment that would swallow
    // what follows, an open quote, a second statement.
    const struct {
        const char* condition;
        const char* box;   // how the first box begins
    } cases[] = {
        {"A.NO_SUCH_COLUMN = 1", "No se pudo"},
        {"+ A.ID_VENDEDOR = = 'V1'", "No se pudo"},
        {"1 = 1) OR (1 = 1", "La condición de la lista de clientes no es válida: "},
        {"1 = 1 OR 1 = 1 --", "La condición de la lista de clientes no es válida: tiene un comentario."},
        {"A.RAZON_SOCIAL = 'ALFA", "La condición de la lista de clientes no es válida: "},
        {"1 = 1); DELETE FROM Clientes WHERE (1 = 1", "La condición de la lista de clientes no es válida: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        GLO.ID_UNID_NEGOCIO = "U1";
        Outcome r = pick(c.condition, "snapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        // One snapshot with an empty list: on a refused condition the picker shows no rows,
        // instead of falling back on the list without the condition.
        EXPECT_EQ(listed(r), std::vector<std::string>{""}) << "never every client";
        const auto boxes = messages(r);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
        EXPECT_EQ(GlobalResponse, 2);
    }
    startup::reset_for_tests();
    // The six clients are still there: the DELETE written into the last condition never ran.
    EXPECT_EQ(count("Clientes"), 6);
}

TEST_F(FilteredPicker, TheStateTabListsTheActiveClientsOfTheChosenStateWithinTheUnits) {
    execute("INSERT INTO CLIENTES_ESTADOS (ID_ESTADO_CLIENTE, DESCRIPCION) VALUES (1, 'AL DIA'), (2, 'MOROSO')");
    execute("UPDATE Clientes SET ID_ESTADO_CLIENTE = 2 WHERE ID_CLIENTE IN (1, 2, 3)");
    execute("UPDATE Clientes SET ID_ESTADO_CLIENTE = 1 WHERE ID_CLIENTE = 4");
    GLO.ID_UNID_NEGOCIO = "U1";
    // Row 2 of the states is MOROSO, held by ALFA, BETA and GAMMA; BETA is inactive and GAMMA in
    // U2, so ALFA is left.
    Outcome r = pick("", "tab ?CurrentTab 4\npress ?ElegirEstados\nselect ?List 2\npress ?Elegir\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r), std::vector<std::string>{">ALFA"});
    EXPECT_EQ(shown(r, "?CLIEST:DESCRIPCION")["text"], "MOROSO");
}

}  // namespace
