// The client multi-selects on both stores, the client-type multi-select and the text-file markers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client_selection/mass/text_marking.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "client_selection/multi_selects/client_types.h"
#include "client_selection/tests/selection_fixture.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"

namespace {

using client_selection::kClientsSet;
using client_selection::LineKey;
using scripted::of_kind;
using scripted::Outcome;
using Shots = std::vector<std::string>;

// The nth statement (from 1) that holds the text fails, as the database would refuse it.
class FailAt {
public:
    // The counter moves only on statements holding the text, because && stops at the first false
    // test. Exactly one statement fails: with nth = 2 the first match runs, the second throws and
    // a third would run again.
    FailAt(std::string text, int nth)
        : id_(db::add_statement_listener([this, text, nth](const db::LoggedStatement& s) {
              if (s.sql.find(text) != std::string::npos && ++seen_ == nth) throw db::Error("injected failure of " + text);
          })) {}
    // The listener captured this object's address, so it has to be removed before the object's
    // storage goes away.
    ~FailAt() { db::remove_statement_listener(id_); }
    // A copy would hold the same listener id and remove it a second time, while the listener went
    // on counting in the original.
    FailAt(const FailAt&) = delete;
    FailAt& operator=(const FailAt&) = delete;

private:
    // Declared before id_ because members are initialised in declaration order: the count must
    // exist before the listener that writes to it is registered.
    std::atomic<int> seen_ = 0;
    int id_;
};

// Clients 1 (Alba, internal market, unit U1), 2 (Bruno, external, U1), 3 (Carla, internal,
// inactive, U1), 15 (Dario, internal, U2) and 20 (Elena, internal, no unit, code A102).
class ClientMultiSelectTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        const struct {
            int id;
            const char *name, *market, *unit, *ext;
            int active;
        } rows[] = {{1, "Alba", "I", "U1", "X1", 1}, {2, "Bruno", "E", "U1", "X2", 1}, {3, "Carla", "I", "U1", "X3", 0},
                    {15, "Dario", "I", "U2", "X15", 1}, {20, "Elena", "I", "", "A102", 1}};
        // Elena's unit is stored as an empty string, not NULL. The tests rely on the ids, units
        // and active flags of these five rows, so changing one shifts many expected lists.
        for (const auto& r : rows)
            execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, MERCADO, ID_UNID_NEGOCIO, ID_CLIENTE_EXTERNO, ACTIVO) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {std::int64_t{r.id}, r.name, r.market, r.unit, r.ext, std::int64_t{r.active}});
        // Each test starts with empty sets, so a walk shows only the marks the test itself made.
        clear();
    }
    // The sets are emptied while the base fixture is still up; its own TearDown comes last.
    void TearDown() override {
        clear();
        SelectionTest::TearDown();
    }
    static void clear() { clear_sets(); }
    // The flag picks the store: true reads the table marks, false the in-memory ones. The marked
    // ids come back joined by commas, as in "1,15", or as an empty string when nothing is marked.
    static std::string walk(bool table) { return SelectionTest::walk(table ? datos::TagStore::File : datos::TagStore::Ptrm, kClientsSet); }
    // Binary mode keeps CR LF and a byte order mark exactly as the test wrote them. The unnamed
    // stream is destroyed at the end of its statement, so the file is flushed and closed before
    // its path is handed out.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (std::filesystem::path(db.dir()) / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static Outcome run(void (*procedure)(), std::string_view script) { return scripted::run(SelectRecord, script, procedure); }
};

TEST_F(ClientMultiSelectTest, MarketMarkingTakesTheActiveClientsOfTheWorkingUnitsInOneStatement) {
    GLO.ID_UNID_NEGOCIO = "U1";
    // The additional units are given as quoted SQL literals, unlike the plain value of the single
    // unit above. Together they let in U1 and U2, so Dario counts as well as Alba.
    GLO.ID_UNID_NEGOCIO_INC = "'U2'";
    for (bool table : {true, false}) {
        SCOPED_TRACE(table ? "table" : "memory");
        Outcome r = run(table ? Clientes_ElegirConTagFile : Clientes_ElegirConTag,
                        "press ?MERCINT\nsnapshot\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(walk(table), "1,15") << "Carla is inactive, Elena of no unit, Bruno external";
        const auto shots = of_kind(r.events, "snapshot");
        ASSERT_EQ(shots.size(), 1u);
        // One entry per listed row, split by |, with > on the current row and * on a marked one.
        // Here that reads Alba current and marked, Bruno unmarked, Dario marked.
        EXPECT_EQ(scripted::column(shots[0], 0), ">*||*") << "the list shows the marks at once";
        EXPECT_EQ(walk(!table), "") << "the other store never sees them";
        clear();
    }
}

TEST_F(ClientMultiSelectTest, VoucherMarkingCountsTheClientsWithVouchersOutOfState3) {
    // Alba: a voucher in state 3 only; Carla (inactive): one with a balance; Dario: one paid.
    const struct {
        int trans, client, state;
        const char* balance;
    } v[] = {{1, 1, 3, "10"}, {2, 3, 1, "5"}, {3, 15, 1, "0"}, {4, 1, 1, "0"}};
    for (const auto& c : v)
        execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_ESTADO_CBTE, SALDO) VALUES (?, ?, ?, ?)",
                {std::int64_t{c.trans}, std::int64_t{c.client}, std::int64_t{c.state}, std::string(c.balance)});
    // Without voucher 4 Alba has only her voucher in state 3, so neither answer may mark her. Had
    // it stayed, being in state 1, "No" would give "1,3,15".
    execute("DELETE FROM Cbtes WHERE ID_TRANS = 4");
    struct Case {
        const char* answer;
        const char* marked;
        Shots boxes;
    } cases[] = {{"Yes", "3", {"Elegir opción deseada|(Sí: Solo con Saldos Pendientes - No: Todos)", "Total Marcados 1"}},
                 {"No", "3,15", {"Elegir opción deseada|(Sí: Solo con Saldos Pendientes - No: Todos)", "Total Marcados 2"}},
                 {"Cancel", "", {"Elegir opción deseada|(Sí: Solo con Saldos Pendientes - No: Todos)"}}};
    // "Yes" keeps only Carla, whose voucher has a balance of 5; "No" adds Dario, whose balance is
    // 0. Carla appears although she is inactive, so this marking does not look at the active flag.
    // "Cancel" marks nothing and shows no total.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Outcome r = run(Clientes_ElegirConTagFile, std::string("press ?MOVPEND\nanswer \"") + c.answer + "\"\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(walk(true), c.marked);
        EXPECT_EQ(messages(r), c.boxes);
        clear();
    }
}

TEST_F(ClientMultiSelectTest, ARefusedMarkingSaysSoAndMarksNothing) {
    // The listener stays registered until the test ends, but only the first insert into the mark
    // table is refused.
    FailAt fault("INSERT INTO TAGFILE_", 1);
    Outcome r = run(Clientes_ElegirConTagFile, "press ?MERCINT\npress ?Cancelar");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_TRUE(messages(r)[0].starts_with("No se pudieron marcar los clientes.")) << messages(r)[0];
    EXPECT_EQ(walk(true), "");
}

TEST_F(ClientMultiSelectTest, ContinuarWithoutMarksIsAnAnswerOnTheTableAndRefusedInMemory) {
    Outcome file = run(Clientes_ElegirConTagFile, "press ?Continuar");
    ASSERT_EQ(file.failure, "");
    // The response is a global that the next run overwrites, so it is checked before the memory
    // window opens.
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_FALSE(GLO.ORDEN.get().empty()) << "the list's order is handed back";
    // The refusal leaves the window open: the same script then marks the current row and
    // continues, which ends with one mark and a completed request.
    Outcome memory = run(Clientes_ElegirConTag, "press ?Continuar\npress ?TagOne\npress ?Continuar");
    ASSERT_EQ(memory.failure, "");
    EXPECT_EQ(messages(memory), Shots{"Debe marcar por lo menos un cliente !"});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(CNTTAG_PTRM(kClientsSet), 1);
}

TEST_F(ClientMultiSelectTest, OldMarksAreAskedAboutOnOpening) {
    SETTAG_(kClientsSet, 2, "2");
    Outcome no = run(Clientes_ElegirConTagFile, "answer \"No\"\nsnapshot\npress ?Cancelar");
    ASSERT_EQ(no.failure, "");
    EXPECT_EQ(messages(no), Shots{"¿Desea borrar la selección anterior?"});
    EXPECT_EQ(scripted::column(of_kind(no.events, "snapshot")[0], 0), ">|*||") << "Alba, Bruno (marked), Dario, Elena";
    // This run needs the mark that "No" left in place above. The deletion happens on the answer
    // itself, so cancelling the window afterwards does not bring the mark back.
    Outcome yes = run(Clientes_ElegirConTagFile, "answer \"Yes\"\npress ?Cancelar");
    ASSERT_EQ(yes.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(walk(true), "");
}

// ---- Client types ----

TEST_F(ClientMultiSelectTest, ClientTypesUnmarkAllKeepsWhatTheFilterHidesAndContinuarAnswers1) {
    const char* types[][2] = {{"1", "Socio"}, {"2", "Socio Pleno"}, {"3", "Adherente"}};
    for (const auto& t : types)
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (?, ?)", {std::int64_t{std::stoi(t[0])}, t[1]});
    // All three types are marked before the window opens, which is what makes it ask about the
    // earlier selection.
    for (int t : {1, 2, 3}) SETTAG_PTRM(client_selection::kClientTypesSet, t);
    // "pleno" matches only "Socio Pleno", whatever the case of its letters. Unmarking all
    // therefore removes type 2 alone and leaves 3 - 1 = 2 marks.
    Outcome r = run(Clientes_Tipos_ElegirConTag,
                    "answer \"No\"\ntab ?CurrentTab 2\ntype ?CLIT:DESCRIPCION:2 \"pleno\"\npress ?UntagAll\npress ?Continuar");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), Shots{"Desea Borrar la selección anterior?"});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GETTAG_PTRM(client_selection::kClientTypesSet, 2), 0);
    EXPECT_EQ(CNTTAG_PTRM(client_selection::kClientTypesSet), 2) << "Socio and Adherente stay marked";
    Outcome cancel = run(Clientes_Tipos_ElegirConTag, "answer \"No\"\npress ?Cancelar");
    ASSERT_EQ(cancel.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(CNTTAG_PTRM(client_selection::kClientTypesSet), 2);
}

// ---- Text files ----

TEST_F(ClientMultiSelectTest, FileLinesMarkByIdCountingRepeatsAndSkippingWhatIsNoClient) {
    // The counts are of lines, while the marked list is of clients. In the 80-character case the
    // line is 79 spaces plus "15", 81 in all: cut at 80 it would read as "1" and mark Alba, so it
    // must be skipped whole.
    struct Case {
        const char* what;
        std::string bytes;
        LineKey by;
        long long counted, skipped;
        const char* marked;
    } cases[] = {
        {"ids, LF", "15\n999\n15\n", LineKey::Id, 2, 1, "15"},
        {"ids, CR LF, blanks and a BOM", "\xEF\xBB\xBF 1 \r\n\r\n2\r\n", LineKey::Id, 2, 0, "1,2"},
        {"not ids", "1x\n-2\n12345678901234\n1.5\n", LineKey::Id, 0, 4, ""},
        {"a line over 80 characters", std::string(79, ' ') + "15\n2\n", LineKey::Id, 1, 1, "2"},
        {"external codes", "A102\nX2\nZZZ\n", LineKey::ExternalCode, 2, 1, "2,20"},
        {"an external code too long is not cut", "A1020000000000000\n", LineKey::ExternalCode, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const client_selection::FileMarking m =
            client_selection::mark_clients_from_file(file("c.txt", c.bytes), c.by, datos::TagStore::File, true);
        EXPECT_EQ(m.rc, 0) << m.error;
        // A repeated line counts each time: "15, 999, 15" gives 2 counted and 1 skipped, yet a
        // single client is marked.
        EXPECT_EQ(m.counted, c.counted);
        // Blank lines are in neither count, as the case with the byte order mark shows: three
        // lines, two counted, none skipped.
        EXPECT_EQ(m.skipped, c.skipped);
        EXPECT_EQ(walk(true), c.marked);
        clear();
    }
}

TEST_F(ClientMultiSelectTest, Latin1FilesReadAsTheirCharacters) {
    execute("UPDATE Clientes SET ID_CLIENTE_EXTERNO = ? WHERE ID_CLIENTE = 2", {std::string("ÑAÑÚ")});
    // The literal is split after \xD1 because a hex escape takes every hex digit that follows, and
    // the A would be read as part of it. The bytes D1 41 D1 DA are ÑAÑÚ in Latin-1; they are not
    // valid UTF-8, since 41 cannot follow D1.
    const client_selection::FileMarking m =
        client_selection::mark_clients_from_file(file("l.csv", "\xD1" "A\xD1\xDA\n"), LineKey::ExternalCode, datos::TagStore::Ptrm, true);
    EXPECT_EQ(m.rc, 0) << m.error;
    EXPECT_EQ(walk(false), "2");
}

TEST_F(ClientMultiSelectTest, FilesThatCannotBeReadOrMarkedAreToldAndChangeNothing) {
    const std::string path = file("c.txt", "1\n2\n");
    EXPECT_EQ(client_selection::mark_clients_from_file("", LineKey::Id, datos::TagStore::File, true).error, "Debe indicar el archivo.");
    const auto missing = client_selection::mark_clients_from_file(path + ".no", LineKey::Id, datos::TagStore::File, true);
    EXPECT_NE(missing.rc, 0);
    EXPECT_TRUE(missing.error.starts_with("No se pudo leer el archivo")) << missing.error;
    {
        // Lines are marked a batch of 500 at a time: the second batch's statement fails.
        std::string lines;
        // 600 lines make one batch of 500 and one of 100, hence two inserts. Repeating two clients
        // is enough, since the batches go by lines.
        for (int i = 0; i < 300; ++i) lines += "1\n2\n";
        const std::string many = file("many.txt", lines);
        // Letting the first insert through is the point: marks already written must be undone when
        // a later batch fails.
        FailAt fault("INSERT INTO TAGFILE_", 2);
        EXPECT_NE(client_selection::mark_clients_from_file(many, LineKey::Id, datos::TagStore::File, true).rc, 0);
    }
    EXPECT_EQ(walk(true), "") << "the first batch's marks went with the second's";
}

TEST_F(ClientMultiSelectTest, TheFileWindowsSayHowManyWereMarkedAndKeepTheChosenFormat) {
    const std::string ids = file("ids.txt", "15\n999\n15\n");
    Outcome r = run(Clientes_Marcar_Text, "type ?LOC:ARCH \"" + ids + "\"\npress ?MARCAR\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    // The total is 2 although one client ends up marked, because the repeated 15 is counted per
    // line. The | stands for a line break in the box.
    EXPECT_EQ(messages(r), Shots{"Se marcaron 2 registros.|Líneas salteadas (sin cliente con ese código): 1"});
    EXPECT_EQ(walk(false), "15");
    const std::string codes = file("codes.txt", "A102\n");
    Outcome t = run(Clientes_Marcar_TagFile_Text,
                    "press ?LOC:FORMATO:RADIO2\ntype ?LOC:ARCH \"" + codes + "\"\npress ?MARCAR\npress ?CLOSE");
    ASSERT_EQ(t.failure, "");
    EXPECT_EQ(messages(t), Shots{"Se marcaron 1 registros."});
    EXPECT_EQ(walk(true), "20");
    // The format is not chosen again here. "A102" is not a valid id, so unmarking one record is
    // possible only if the file is still read as external codes.
    Outcome again = run(Clientes_Marcar_TagFile_Text, "type ?LOC:ARCH \"" + codes + "\"\npress ?DESMARCAR\npress ?CLOSE");
    ASSERT_EQ(again.failure, "");
    EXPECT_EQ(messages(again), Shots{"Se desmarcaron 1 registros."}) << "the external-code choice was kept";
    EXPECT_EQ(walk(true), "");
    // The path typed in the first run of this window is not kept: a new opening starts with no
    // file.
    Outcome empty = run(Clientes_Marcar_Text, "press ?MARCAR\npress ?CLOSE");
    EXPECT_EQ(messages(empty), Shots{"Debe indicar el archivo."});
}

}  // namespace

TEST_F(ClientMultiSelectTest, TheMemoryWindowTracesEachStepOfItsRestrictionAndOfTheAccountMarking) {
    // The two prefixes differ after "Embed:", where only this one has a space, so a line of the
    // marking button can never be taken for one of the window's own.
    const std::string proc = "APP: MOLTRA.APP. Proc: Clientes:ElegirConTag. Embed: ";
    const std::string marking = "APP: MOLTRA.APP. Proc: Clientes:ElegirConTag. Embed:MovPend(button)Accepted. ";
    const std::int32_t user = datos::current_user();
    // The seller restriction looks up the sellers of the current user, so the test works as user
    // 5, who is given seller V1, and puts the earlier user back at the end.
    SSEC::set_current_user(5);
    seller_of(5, "V1");
    struct Case {
        const char* sellers;   // "Vend_Filtrar_Cli"
        const char* unit;
        Shots lines;           // FiltrosClientes' lines, in order
    } cases[] = {
        // Nothing restricts: no "Loc:Filtro(2): " line.
        {"0", "", {"Ingreso a Procedimiento.", "Loc:Filtro(1): ", "Parametro: Vend_Filtrar_Cli: 0", "Loc:Filtro(3): "}},
        {"1", "U1",
         {"Ingreso a Procedimiento.", "Loc:Filtro(1): ISNULL(Clientes.Id_Unid_Negocio,'') IN (?)", "Parametro: Vend_Filtrar_Cli: 1",
          "Loc:Filtro(2): ISNULL(Clientes.Id_Unid_Negocio,'') IN (?) AND (Clientes.Id_Vendedor IN "
          "(SELECT v.Id_Vendedor FROM Vendedores_Usuarios v WHERE v.Id_Usuario = ?))",
          "Loc:Filtro(3): ISNULL(Clientes.Id_Unid_Negocio,'') IN (?) AND (Clientes.Id_Vendedor IN "
          "(SELECT v.Id_Vendedor FROM Vendedores_Usuarios v WHERE v.Id_Usuario = ?))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sellers);
        ASSERT_EQ(core::set_parameter("Vend_Filtrar_Cli", c.sellers), "");
        GLO.ID_UNID_NEGOCIO = c.unit;
        // A recognisable old value shows that the first query trace is taken before the marking
        // replaces it with its own condition.
        GLO.QUERY = "anterior";
        Outcome r = run(Clientes_ElegirConTag, "press ?MOVPEND\nanswer \"No\"\npress ?Cancelar");
        ASSERT_EQ(r.failure, "");
        Shots filters, lists, movpend;
        for (const auto& t : of_kind(r.events, "trace")) {
            const std::string text = t["text"];
            // 17 is the length of "FiltrosClientes. " and 12 that of "MasFiltros. "; the offsets
            // must change with those names.
            if (text.starts_with(proc + "FiltrosClientes. ")) filters.push_back(text.substr(proc.size() + 17));
            else if (text.starts_with(proc + "MasFiltros. ")) lists.push_back(text.substr(proc.size() + 12));
            else if (text.starts_with(marking)) movpend.push_back(text.substr(marking.size()));
        }
        EXPECT_EQ(filters, c.lines);
        ASSERT_GE(lists.size(), 4u) << "the list's restriction is traced as it opens";
        EXPECT_EQ(lists[0], "Ingreso a Procedimiento.");
        const std::string condition =
            "Clientes.Id_Cliente IN (SELECT DISTINCT(C.Id_Cliente) FROM Cbtes C WHERE C.id_cliente NOT IN (1,0) AND C.Id_Estado_Cbte <> 3)";
        // substr(15) drops "Loc:Filtro(3): " so that the marking is held to the same final
        // restriction as the list: empty in the first case, unit and seller in the second. The
        // count is 0 because this test inserts no vouchers.
        EXPECT_EQ(movpend, (Shots{"Ingreso a Procedimiento.", "Glo:Query(1): anterior", "Selec#: 2", "Glo:Query(2): " + condition,
                                  "Glo:Query(3): " + condition, "Loc:Filtro: " + c.lines.back().substr(15), "Fin SqlFiltro.",
                                  "cant#: 0"}));
    }
    // These globals outlive the test, so the query text and the user are reset for whatever runs
    // next.
    GLO.QUERY = "";
    SSEC::set_current_user(user);
}
