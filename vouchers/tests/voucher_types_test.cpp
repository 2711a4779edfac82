/*
 * Checks which voucher types each picker lists, what a choice hands back and how user rights
 * narrow both. SetUp inserts types that differ in kind, branch, invoice sign, unit and active
 * flag, and most cases are tables of calls with the codes expected when the window opens. The
 * working unit, the company and the current user are globals that the pickers read, so a case sets
 * them before it runs a script. The last part repeats its scripts for two stores of set 120, whose
 * marks carry over from one window to the next.
 */
#include "vouchers/pickers/voucher_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/kits/security.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace {

using scripted::Outcome;

// Types by description: Egreso viejo (OX, inactive), Factura A (FA), Factura B (FB), Inactiva (XX,
// inactive), Nota de Crédito (NC), Orden de Pago (OP), Recibo (RE).
class VoucherTypes : public VouchersTest {
protected:
    // The unit is emptied at the start because Cbtes_Tipos_ElegirConFiltro narrows its list by it
    // without being passed it.
    void SetUp() override {
        VouchersTest::SetUp();
        GLO.ID_UNID_NEGOCIO = "";
        const struct {
            const char *code, *description, *kind;
            int active, branch, invoice;
            const char* unit;
        } rows[] = {
            {"FA", "Factura A", "V", 1, 1, 1, nullptr},      {"FB", "Factura B", "V", 1, 2, 1, "U1"},
            {"NC", "Nota de Crédito", "V", 1, 1, -1, "U2"}, {"RE", "Recibo", "", 1, 0, 0, "U3"},
            {"OP", "Orden de Pago", "E", 1, 0, 0, nullptr}, {"OX", "Egreso viejo", "E", 0, 0, 0, nullptr},
            {"XX", "Inactiva", "V", 0, 1, 1, nullptr},
        };
        // A null unit is bound as SQL NULL and not as an empty string. FA, OP, OX and XX have
        // none, and the active ones among them stay listed whichever unit is at work.
        for (const auto& r : rows)
            execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, LETRA, PROX_NRO, TIPO, USO, ID_SUCURSAL, "
                    "UTILIZA_ORIGEN, ACTIVO, COMPROMETE_STOCK, COMPROMETE_FACTURA, ID_UNID_NEGOCIO) "
                    "VALUES (?, ?, 'A', 1, ?, '', ?, 0, ?, 0, ?, ?)",
                    {r.code, r.description, r.kind, std::int64_t{r.branch}, std::int64_t{r.active},
                     std::int64_t{r.invoice}, r.unit ? db::Param{std::string(r.unit)} : db::Param{db::Null{}}});
        // Branch 2, which FB uses, gets no row, so the join for the branch number has a case that
        // finds nothing.
        execute("INSERT INTO Empresas_Suc (ID_SUCURSAL, SUCURSAL_NRO) VALUES (1, 5)");
        // With the doubled quotes resolved, the text stored for U9 is 'U2','U3', quotes included.
        // U1 includes no other unit.
        execute("INSERT INTO EMPRESAS_UNID_NEGOCIOS (ID_UNID_NEGOCIO, ID_UNID_NEGOCIO_INC) VALUES ('U1', ''), "
                "('U9', '''U2'',''U3''')");
        execute("INSERT INTO EMPRESAS (ID_EMPRESA, RAZON_SOCIAL) VALUES (1, 'Mi Empresa')");
        GLO.ID_EMPRESA = 1;
    }
    // clear_sets does not reset these two globals, so without this they would carry over into the
    // next test.
    void TearDown() override {
        GLO.ID_UNID_NEGOCIO = "";
        GLO.ID_EMPRESA = 0;
        VouchersTest::TearDown();
    }
    // A type without rows here is open to everyone. The first row closes it to all users but the
    // one named, and the unrestricted user.
    void only_user_may_use(const char* code, int user) {
        execute("INSERT INTO CBTES_TIPOS_USUARIOS (ID_TIPO_CBTE, ID_USUARIO) VALUES (?, ?)", {code, std::int64_t{user}});
    }
    // The codes listed as the window opens.
    static std::string opened_with(const std::function<void()>& picker, std::string_view script = "snapshot\npress ?Cancelar") {
        // Checks failure with EXPECT because ASSERT needs a function that returns void. "(none)"
        // means that no snapshot was taken, which keeps it apart from "", a list without rows.
        const Outcome r = scripted::run(SelectRecord, script, picker);
        EXPECT_EQ(r.failure, "");
        const Shots shots = listed(r, 0);
        return shots.empty() ? "(none)" : shots.front();
    }
};

TEST_F(VoucherTypes, ElegirListsTheActiveTypesOfItsFiveArguments) {
    // An empty kind is a value to match, so the call without arguments lists only RE. Branch 0 is
    // no restriction: "V" alone lists FB on branch 2 beside FA and NC on branch 1. XX has kind V
    // too but is inactive.
    const struct {
        std::function<void()> call;
        const char* listed;
    } cases[] = {
        {[] { Cbtes_Tipos_Elegir(); }, ">RE"},                       // empty kind and use, flags 0
        {[] { Cbtes_Tipos_Elegir("V"); }, ">FA|FB|NC"},
        {[] { Cbtes_Tipos_Elegir("V  "); }, ">FA|FB|NC"},            // trailing blanks cut
        {[] { Cbtes_Tipos_Elegir("V", 1); }, ">FA|NC"},
        {[] { Cbtes_Tipos_Elegir("E"); }, ">OP"},
        {[] { Cbtes_Tipos_Elegir("V", 0, 1); }, ""},                   // no type commits stock
        {[] { Cbtes_Tipos_Elegir("V", 0, 0, "X"); }, ""},
        {[] { Cbtes_Tipos_Elegir("V", 0, 0, "", 1); }, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(opened_with(c.call), c.listed);
}

TEST_F(VoucherTypes, TheTitleNamesTheWorkingCompanyOrSaysItCouldNotBeRead) {
    // Company 2 has no row. The failed read is reported but the window still opens, with nothing
    // after "Empresa " in its title.
    GLO.ID_EMPRESA = 2;
    Outcome missing = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", [] { Cbtes_Tipos_Elegir("V"); });
    ASSERT_EQ(missing.failure, "");
    EXPECT_EQ(messages(missing), Shots{"Error al intentar leer la Empresa."});
    EXPECT_EQ(last_snapshot(missing)["title"], "Tipos de Comprobantes   Empresa ");
    GLO.ID_EMPRESA = 1;
    Outcome found = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", [] { Cbtes_Tipos_Elegir("V"); });
    EXPECT_EQ(last_snapshot(found)["title"], "Tipos de Comprobantes   Empresa Mi Empresa");
}

TEST_F(VoucherTypes, ElegirConFiltroBracketsTheCallersConditionAndAddsTheBranchAndTheUnit) {
    // AND binds tighter than OR, so without brackets the active, branch and unit conditions would
    // hold for one side of the caller's OR only. In the last case branch 1 leaves FA and NC, the
    // condition drops NC with its -1, and FA passes U1 because it has no unit.
    const struct {
        std::int16_t branch;
        const char* condition;
        const char* unit;
        const char* listed;
    } cases[] = {
        {0, "", "", ">FA|FB|NC|OP|RE"},
        {0, "   ", "", ">FA|FB|NC|OP|RE"},
        // A top-level OR stays inside its brackets: the inactive XX invoices too but is not listed.
        {0, "Compromete_Factura = 1 OR Compromete_Factura = -1", "", ">FA|FB|NC"},
        {1, "", "", ">FA|NC"},
        {-1, "", "", ""},
        {0, "", "U1", ">FA|FB|OP"},               // no included units: the unit's and those without
        {0, "", "U9", ">FA|NC|OP|RE"},            // U9 includes U2 and U3
        {0, "", "UX", ">FA|FB|NC|OP|RE"},         // a unit that is not found restricts nothing
        {1, "A.Compromete_Factura = 1", "U1", ">FA"},
    };
    for (const auto& c : cases) {
        GLO.ID_UNID_NEGOCIO = c.unit;
        EXPECT_EQ(opened_with([&] { Cbtes_Tipos_ElegirConFiltro(c.branch, c.condition); }), c.listed)
            << c.branch << " " << c.condition << " " << c.unit;
    }
}

TEST_F(VoucherTypes, TheAliasTwinsBracketTooButApplyNoUnit) {
    // With U1 at work Cbtes_Tipos_ElegirConFiltro would drop NC (U2) and RE (U3); the twins must
    // still list both.
    GLO.ID_UNID_NEGOCIO = "U1";
    const struct {
        std::function<void()> call;
        const char* listed;
    } cases[] = {
        {[] { Cbtes_Tipos2_ElegirConFiltro(); }, ">FA|FB|NC|OP|RE"},
        {[] { Cbtes_Tipos3_ElegirConFiltro(0, "Compromete_Factura = 1 OR Compromete_Factura = -1"); }, ">FA|FB|NC"},
        {[] { Cbtes_Tipos4_ElegirConFiltro(1); }, ">FA|NC"},
        {[] { Cbtes_Tipos5_ElegirConFiltro(0, "Tipo = 'E' OR Tipo = ''"); }, ">OP|RE"},
        {[] { Cbtes_Tipos2_Elegir(); }, ">OX|FA|FB|XX|NC|OP|RE"},   // plain twins list inactive types too
        {[] { Cbtes_Tipos4_Elegir(); }, ">OX|FA|FB|XX|NC|OP|RE"},
    };
    for (const auto& c : cases) EXPECT_EQ(opened_with(c.call), c.listed);
}

TEST_F(VoucherTypes, TheBranchNumberComesFromTheJoinAndATypeWithoutABranchIsStillListed) {
    const Outcome r = scripted::run(SelectRecord, "snapshot\npress ?Cancelar", [] { Cbtes_Tipos_ElegirConFiltro(); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 3), Shots{">00000000000005|00000000000000|00000000000005|00000000000000|00000000000000"})
        << "FA and NC stand on branch 1, number 5; FB's branch 2 is missing";
}

TEST_F(VoucherTypes, AChoiceTheRightsRefuseSaysWhyOnceAndTheWindowStays) {
    only_user_may_use("FA", 7);
    SSEC::set_current_user(8);
    // User 8 is refused FA, which is reserved for 7, and then takes FB from the next row. The
    // plain twin also lists the inactive OX first, which moves FA from row 1 to row 2. Each picker
    // leaves its choice in the record of its own alias.
    const struct {
        std::function<void()> call;
        int fa_row;   // Factura B follows it
        std::function<std::string()> chosen;
    } cases[] = {
        {[] { Cbtes_Tipos_ElegirConFiltro(); }, 1, [] { return std::string(rt::clip(CBTT.ID_TIPO_CBTE.text())); }},
        {[] { Cbtes_Tipos2_ElegirConFiltro(); }, 1, [] { return std::string(rt::clip(CBTT2.ID_TIPO_CBTE.text())); }},
        {[] { Cbtes_Tipos3_Elegir(); }, 2, [] { return std::string(rt::clip(CBTT3.ID_TIPO_CBTE.text())); }},
    };
    for (const auto& c : cases) {
        const std::string script = "select ?List " + std::to_string(c.fa_row) + "\npress ?Elegir\nsnapshot\nselect ?List " +
                                   std::to_string(c.fa_row + 1) + "\npress ?Elegir";
        const Outcome r = scripted::run(SelectRecord, script, c.call);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{"Usuario no autorizado para utilizar este Tipo de Comprobante."});
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        EXPECT_EQ(c.chosen(), "FB");
    }
    SSEC::set_current_user(7);
    // Here 0 means that the user may use the type.
    EXPECT_EQ(CBTES_TIPOS_VERIFICAR_USU("FA", 1), 0);
    SSEC::set_current_user(datos::kUnrestrictedUser);
    EXPECT_EQ(CBTES_TIPOS_VERIFICAR_USU("FA", 1), 0) << "user -1 passes";
    SSEC::set_current_user(8);
    EXPECT_EQ(CBTES_TIPOS_VERIFICAR_USU("FB", 1), 0) << "a type without rows is open to everyone";
}

TEST_F(VoucherTypes, EgrElegirLeavesOutSilentlyTheTypesTheUserMayNotUse) {
    only_user_may_use("OP", 7);
    // This picker lists kind E, inactive types included. OP is reserved for user 7, so user 8 sees
    // only OX, which has no rights row.
    const struct {
        int user;
        const char* listed;
    } cases[] = {{8, ">OX"}, {7, ">OX|OP"}, {datos::kUnrestrictedUser, ">OX|OP"}};
    for (const auto& c : cases) {
        SSEC::set_current_user(c.user);
        const Outcome r = scripted::run(SelectRecord, "snapshot\npress ?Salir", [] { Cbtes_Tipos_EgrElegir(); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(listed(r, 0), Shots{c.listed}) << c.user;
        EXPECT_EQ(messages(r), Shots{}) << "the row check is silent";
    }
}

TEST_F(VoucherTypes, RightsThatCannotBeReadRefuseEveryTypeAndSaySoOnce) {
    // Makes the rights query itself fail. That must refuse even OX, which is open to everyone
    // while the table can be read, and two refused rows must give one message, not two.
    execute("DROP TABLE CBTES_TIPOS_USUARIOS");
    SSEC::set_current_user(8);
    const Outcome egr = scripted::run(SelectRecord, "snapshot\npress ?Salir", [] { Cbtes_Tipos_EgrElegir(); });
    ASSERT_EQ(egr.failure, "");
    EXPECT_EQ(listed(egr, 0), Shots{""});
    ASSERT_EQ(messages(egr).size(), 1u);
    // rfind with position 0 matches only at the start, so the text that follows this sentence is
    // left unchecked.
    EXPECT_EQ(messages(egr)[0].rfind("No se pudieron leer los permisos de los Tipos de Comprobantes.", 0), 0u);
    const Outcome pick = scripted::run(SelectRecord, "press ?Elegir\npress ?Cancelar", [] { Cbtes_Tipos_ElegirConFiltro(); });
    ASSERT_EQ(pick.failure, "");
    EXPECT_EQ(messages(pick).size(), 1u);
    EXPECT_EQ(GlobalResponse, RequestCancelled) << "nothing was chosen";
}

// ---- The multi-selects of set 120 ----

struct TypeStore {
    void (*procedure)(std::string_view);
    std::function<int()> count;
    std::function<void(const char*)> mark;
};
// Both stores are keyed by the type code; the second also takes a text, for which the code is used
// again.
const TypeStore kTypeStores[] = {
    {Cbtes_Tipos_ElegirConTag, [] { return CNTTAG_POSM(120); }, [](const char* k) { SETTAG_POSM(120, k); }},
    {Cbtes_Tipos_ElegirConTagFile, [] { return CNTTAGPOS_(120); }, [](const char* k) { SETTAGPOS_(120, k, k); }},
};

TEST_F(VoucherTypes, TheMultiSelectHandsBackQuotedCodesAndNeedsAMark) {
    // A code with a quote in it shows whether the list handed back escapes it. Its kind is not
    // set, so the condition below has to name it after an OR.
    execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, ACTIVO) VALUES ('Q''1', 'Zeta', 1)");
    for (const TypeStore& s : kTypeStores) {
        clear_sets();
        GLO.FILTRO = "(sin cambio)";
        // The first ?Continuar finds no mark and only warns. Row 1 (FA) is then marked with the
        // button and row 4 (Q'1) with a click in the list, which leaves the highlight where it is.
        const Outcome r = scripted::run(SelectRecord,
                                        "press ?Continuar\ntab ?CurrentTab 3\nselect ?List 1\npress ?TagOne\n"
                                        "select ?List 4\nclick ?List 4 1\nsnapshot\npress ?Continuar",
                                        [&] { s.procedure("Tipo = 'V' OR ID_TIPO_CBTE = 'Q''1'"); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{"Debe marcar por lo menos un tipo de comprobante !"});
        EXPECT_EQ(listed(r, 0), Shots{"*|||>*|"}) << "FA, FB, NC, Q'1 and XX by code";
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        EXPECT_EQ(GLO.FILTRO.get(), "('FA','Q''1')");
    }
}

TEST_F(VoucherTypes, KeptMarksCountEvenWhenTheConditionHidesThemAndCancelKeepsTheList) {
    for (const TypeStore& s : kTypeStores) {
        clear_sets();
        // OP has kind E, so the condition Tipo = 'V' hides it in the windows below. Each of them
        // answers No, which keeps the mark for the next one.
        s.mark("OP");
        GLO.FILTRO = "('ZZ')";
        const Outcome cancel = scripted::run(SelectRecord, "answer \"No\"\nsnapshot\npress ?Cancelar",
                                             [&] { s.procedure("Tipo = 'V'"); });
        ASSERT_EQ(cancel.failure, "");
        EXPECT_EQ(messages(cancel), Shots{"¿Limpiar la selección anterior?"});
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(GLO.FILTRO.get(), "('ZZ')");
        const Outcome r = scripted::run(SelectRecord, "answer \"No\"\npress ?Continuar",
                                        [&] { s.procedure("Tipo = 'V'"); });
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(GLO.FILTRO.get(), "('OP')") << "the hidden mark is handed back";
        // No type has kind Z, so the list is empty. ?Continuar goes by the marks in the set and
        // not by the rows shown, and so it still succeeds.
        const Outcome none = scripted::run(SelectRecord, "answer \"No\"\nsnapshot\npress ?Continuar",
                                           [&] { s.procedure("Tipo = 'Z'"); });
        ASSERT_EQ(none.failure, "");
        const core::Json shot = scripted::of_kind(none.events, "snapshot").at(0);
        EXPECT_TRUE(scripted::control(shot, "?TagAll")["disabled"].get<bool>()) << "an empty list offers no marking";
        EXPECT_EQ(GLO.FILTRO.get(), "('OP')") << "and Continuar still hands back the kept marks";
        const Outcome untag = scripted::run(SelectRecord, "answer \"No\"\npress ?UntagAll\npress ?Cancelar",
                                            [&] { s.procedure("Tipo = 'V'"); });
        ASSERT_EQ(untag.failure, "");
        EXPECT_EQ(s.count(), 0) << "unmark all empties the whole set";
    }
}

}  // namespace
