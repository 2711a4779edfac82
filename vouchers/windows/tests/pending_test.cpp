// Usuarios:Cbtes_Pendientes: the count a caller blocks a user on, and the list the user sees.
#include <algorithm>
#include <string>

#include "outside/datos/globals.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/windows/windows.h"

namespace {

using scripted::Outcome;

// Every statement that reads the vouchers fails while the object lives.
class FailingRead {
public:
    // The listener throws on any statement containing this exact text, case included, so it relies
    // on the window's query keeping that spelling and alias. The fixture's inserts do not match
    // it.
    FailingRead()
        : id_(db::add_statement_listener([](const db::LoggedStatement& s) {
              if (s.sql.find("FROM CBTES C") != std::string::npos) throw db::Error("refused by the test");
          })) {}
    ~FailingRead() { db::remove_statement_listener(id_); }
    // A copy would hold the same id, and both destructors would then remove the one listener.
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;

private:
    int id_;
};

class Pending : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        // The three types cover each sign of COMPROMETE_FACTURA. The tests expect 1 and -1 to
        // count as pending and 0 to be left out.
        execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, COMPROMETE_FACTURA) VALUES ('FA', 'Factura', 1), "
                "('NC', 'Nota de Crédito', -1), ('PR', 'Presupuesto', 0)");
        execute("INSERT INTO SEG_USUARIOS (USERNO, LOGIN, NOMBRE, ACTIVO, BLOQUEAR_CBTES_PENDIENTES) VALUES "
                "(7, 'ana', 'Ana', 1, 1), (8, 'luis', 'Luis', 1, 0)");
    }
    // A voucher of the user, dated `days_ago` days before today at the hour.
    void voucher(std::int32_t id, std::int32_t user, const char* type, int days_ago, int state = 1, int hour = 0) {
        // Dates are set relative to today, so the ages hold on whatever day the tests run.
        execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO, FECHA, DESTINATARIO, IMP_TOTAL, ID_ESTADO_CBTE) "
                "VALUES (?, ?, ?, ?, ?, 100.50, ?)",
                {std::int64_t{id}, std::string(type), std::int64_t{id * 10},
                 db::DateTimeParam{rt::today() - days_ago, rt::time_of(hour, 0, 0)}, "Cliente " + std::to_string(id),
                 std::int64_t{state}});
        // The user is recorded here and not in Cbtes, so a voucher needs both rows to belong to
        // someone.
        execute("INSERT INTO Transacciones (ID_TRANS, DESCRIPCION, ID_USUARIO) VALUES (?, 'Factura', ?)",
                {std::int64_t{id}, std::int64_t{user}});
    }
    static std::int32_t pending(std::int16_t days, std::string_view script, Outcome& r) {
        // No test expects -5, so it shows up if the window never gave an answer.
        std::int32_t n = -5;
        r = scripted::run(0, script, [&n, days] { n = Usuarios_Cbtes_Pendientes(days); });
        return n;
    }
};

TEST_F(Pending, TheUsersOverdueInvoicesAreListedAndCounted) {
    voucher(1, 7, "FA", 31);
    voucher(2, 7, "FA", 10);
    voucher(3, 7, "FA", 40, 3);   // annulled
    voucher(4, 7, "PR", 40);      // commits no invoice
    voucher(5, 7, "NC", 35, 4);
    voucher(6, 8, "FA", 60);      // another user's
    voucher(7, 7, "FA", 0);       // today at midnight
    SSEC::set_current_user(7);
    const struct {
        std::int16_t days;
        std::vector<std::string> transactions;
    } cases[] = {{30, {"1", "5"}}, {0, {"1", "2", "5", "7"}}, {100, {}}};
    // At 30 days, voucher 1 (31 days) and voucher 5 (35) qualify. Vouchers 2 and 7 are too recent,
    // 3 is annulled, 4 is of a type that commits nothing and 6 is another user's. At 0 days 2 and
    // 7 join them, so a voucher dated today already counts. At 100 none is old enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        Outcome r;
        const std::int32_t n = pending(c.days, c.transactions.empty() ? "" : "snapshot\npress ?OKBUTTON", r);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(n, static_cast<std::int32_t>(c.transactions.size()));
        EXPECT_TRUE(messages(r).empty());
        if (c.transactions.empty()) {
            EXPECT_TRUE(scripted::of_kind(r.events, "snapshot").empty()) << "nothing pending: the window closes itself";
            continue;
        }
        std::vector<std::string> listed;
        const core::Json shot = last_snapshot(r);
        for (const auto& row : scripted::control(shot, "?LIST1")["rows"]) listed.push_back(row[0]);
        // Sorting leaves the window's own row order out of the test. The ids have one digit, so
        // text order equals number order.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.transactions);
        EXPECT_EQ(last_snapshot(r)["title"], "Comprobantes Pendientes ");
    }
}

TEST_F(Pending, AUserNotBlockedByPendingVouchersGetsNothing) {
    // At 60 days this voucher is well overdue, so the zero below comes from the user's setting and
    // not from its age.
    voucher(6, 8, "FA", 60);
    SSEC::set_current_user(8);
    Outcome r;
    EXPECT_EQ(pending(30, "", r), 0);
    ASSERT_EQ(r.failure, "");
}

TEST_F(Pending, AReadingThatFailsIsToldAndBlocksInsteadOfAnsweringNothingPending) {
    voucher(1, 7, "FA", 31);
    SSEC::set_current_user(7);
    Outcome r;
    std::int32_t n = 0;
    {
        // The listener lives only for this call, after the voucher was inserted, so no other
        // statement of the test can fail by it.
        FailingRead failing;
        n = pending(30, "", r);
    }
    ASSERT_EQ(r.failure, "");
    // The one overdue voucher would also give 1 on a good read; the message checked next is what
    // tells the two apart.
    EXPECT_EQ(n, 1);
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_EQ(messages(r)[0].rfind("No se pudieron leer los comprobantes pendientes", 0), 0u) << messages(r)[0];
}

}  // namespace
