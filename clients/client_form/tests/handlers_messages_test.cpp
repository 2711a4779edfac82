// The mobile phone, message and e-mail handlers of the client form.
#include "clients/client_form/handlers_messages.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"

namespace {

using namespace clients::client_form;

class MessageHandlers : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        // message_senders() gives access to shared state, so what was there is kept here and put
        // back in TearDown.
        saved_ = message_senders();
        // These four values must reappear in every contact written; crm_texts compares them with
        // 3, 7, 8 and 9.
        for (auto [name, value] : {std::pair{"CRM_Tipo_Sms", "3"}, {"CRM_Mot_Sms", "7"}, {"CRM_SubMot_Sms", "8"},
                                   {"CRM_Obj_Sms", "9"}})
            ASSERT_EQ(core::set_parameter(name, value), "");
        CLI.clear();
        CLI.ID_CLIENTE = 42;
        CLI.TEL_MOVIL = "+5491122223333";
    }
    void TearDown() override {
        message_senders() = saved_;
        ClientsTest::TearDown();
    }
    // The senders answer `verified` and leave `result`; each call is kept.
    void senders_answer(std::uint8_t verified, std::string result) {
        // The answer and the result are captured by value because the function is called after
        // senders_answer has returned.
        message_senders().send = [this, verified, result](Channel c, std::string_view to, std::string_view mode,
                                                         std::string& out) {
            // Stored as "channel destination mode", for example "1 +5491122223333 VERIF". The
            // views are copied into strings because they need not outlive the call.
            calls_.push_back(std::to_string(int(c)) + " " + std::string(to) + " " + std::string(mode));
            out = result;
            return verified;
        };
    }
    // Returns the texts in contact order and checks the other columns on the way. It suits tests
    // whose table started empty, since it expects client 42 and numbers running from 1.
    std::vector<std::string> crm_texts() {
        std::vector<std::string> out;
        auto cursor = db.connection().query("SELECT TEXTO, ID_CLIENTE, ID_TIPO_CONTACTO, ID_MOTIVO, ID_SUBMOTIVO, "
                                            "ID_OBJETIVO, ORIGEN, ID_CONTACTO FROM CRM_Contactos ORDER BY ID_CONTACTO");
        while (cursor->next()) {
            out.push_back(cursor->column(0).text());
            EXPECT_EQ(cursor->column(1).integer(), 42);
            EXPECT_EQ(cursor->column(2).integer(), 3);
            EXPECT_EQ(cursor->column(3).integer(), 7);
            EXPECT_EQ(cursor->column(4).integer(), 8);
            EXPECT_EQ(cursor->column(5).integer(), 9);
            EXPECT_EQ(cursor->column(6).text(), "S");
            // The text has already been added, so size() is the position of this row counted from
            // 1.
            EXPECT_EQ(cursor->column(7).integer(), static_cast<long long>(out.size()));   // 1, 2, …
        }
        return out;
    }
    // Not emptied by senders_answer, so it holds the calls of the whole test in order.
    std::vector<std::string> calls_;

private:
    Senders saved_;
};

TEST_F(MessageHandlers, AnotherNumberIsNotVerifiedAndTheVerifiedOneStaysVerified) {
    // Belongs to the caller: verify_mobile stores the number it verified here and
    // mobile_number_changed compares the field with it.
    std::string last_verified;
    senders_answer(1, "Verificado");
    EXPECT_TRUE(verify_mobile(Channel::WhatsApp, last_verified));
    EXPECT_EQ(last_verified, "+5491122223333");
    EXPECT_EQ(calls_, std::vector<std::string>{"1 +5491122223333 VERIF"});
    EXPECT_EQ(int{CLI.FLAG_TEL_MOVIL_VERIF}, 1);

    CLI.TEL_MOVIL = "+5491122223333";   // retyped as it was
    mobile_number_changed(last_verified);
    EXPECT_EQ(int{CLI.FLAG_TEL_MOVIL_VERIF}, 1);
    CLI.TEL_MOVIL = "+5491144445555";
    // Only this change runs under run, because its trace is examined below.
    scripted::Outcome r = scripted::run(0, "", [&] { mobile_number_changed(last_verified); });
    EXPECT_EQ(int{CLI.FLAG_TEL_MOVIL_VERIF}, 0);
    // The number itself is not traced.
    EXPECT_TRUE(scripted::traced(r.events, "CLI:Tel_Movil (oculto)"));
    EXPECT_TRUE(scripted::traced(r.events, "CLI:Flag_Tel_Movil_Verif 0"));
    // Searches every event, not just the traces, for the end of the new number, so a partly masked
    // number would be noticed too.
    EXPECT_EQ(r.events.dump().find("44445555"), std::string::npos);
}

TEST_F(MessageHandlers, TheCrmRecordsWhatTheSenderReallyAnswered) {
    const struct {
        const char* name;
        std::function<void()> act;
        // What the sender returns. A verification writes a contact only for 0, while a sent
        // message is recorded for 0 and 1 alike. The text is the sender's result even when the
        // answer is 1, as the WhatsApp case shows.
        std::uint8_t answer;
        std::vector<std::string> rows;
    } cases[] = {
        {"failed verification", [] { std::string v; verify_mobile(Channel::Sms, v); }, 0,
         {"Error en la verificacion de telefonos.Número inexistente"}},
        {"verified", [] { std::string v; verify_mobile(Channel::Sms, v); }, 1, {}},
        {"SMS", [] { send_message(Channel::Sms); }, 0, {"Envío por SMS: Número inexistente"}},
        {"WhatsApp", [] { send_message(Channel::WhatsApp); }, 1, {"Envío por WhatsApp: Número inexistente"}},
        {"notification", [] { send_message(Channel::Notification); }, 1,
         {"Envío de notificación: Número inexistente"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Contact numbers start again from 1 once the table is empty, which crm_texts relies on.
        execute("DELETE FROM CRM_Contactos");
        senders_answer(c.answer, "Número inexistente");
        c.act();
        EXPECT_EQ(crm_texts(), c.rows);
    }
    // The notification case runs last, so its call is the last one kept. Channel 2 takes the id 42
    // as its destination, not the mobile number.
    EXPECT_EQ(calls_.back(), "2 42 ENVIO");   // a notification goes to the client's id
}

TEST_F(MessageHandlers, WithoutTheCrmReasonNoContactIsWritten) {
    // The other three parameters keep their values from SetUp, so the missing reason alone is
    // enough to stop the contact.
    ASSERT_EQ(core::set_parameter("CRM_Mot_Sms", "0"), "");
    // Answer 0 is the one that would otherwise record both the verification and the message.
    senders_answer(0, "Error");
    std::string v;
    verify_mobile(Channel::Sms, v);
    send_message(Channel::WhatsApp);
    EXPECT_EQ(count("CRM_Contactos"), 0);
}

TEST_F(MessageHandlers, ContactsTakeTheNextNumber) {
    execute("INSERT INTO CRM_Contactos (ID_CONTACTO, ID_CLIENTE) VALUES (41, 1)");
    // The next number is one above the highest stored: 41 gives 42 here and 43 on the second call.
    // A return of 0 means the row was written.
    EXPECT_EQ(record_crm_contact("uno"), 0);
    EXPECT_EQ(record_crm_contact("dos"), 0);
    EXPECT_EQ(db.connection().first_row("SELECT MAX(ID_CONTACTO) FROM CRM_Contactos")[0].integer(), 43);
}

TEST_F(MessageHandlers, TheMainEmailFillsOnlyEmptyOthers) {
    const struct {
        // The two pairs are the fields before and after. An address already present is kept, each
        // field is judged separately, and a main address of only spaces counts as empty and is not
        // copied.
        const char *email, *claims, *web, *claims_after, *web_after;
    } cases[] = {
        {"ana@ejemplo.com.ar", "", "", "ana@ejemplo.com.ar", "ana@ejemplo.com.ar"},
        {"ana@ejemplo.com.ar", "cobranzas@ejemplo.com.ar", "", "cobranzas@ejemplo.com.ar", "ana@ejemplo.com.ar"},
        {"ana@ejemplo.com.ar", "c@e.com", "w@e.com", "c@e.com", "w@e.com"},
        {"   ", "", "", "", ""},
    };
    for (const auto& c : cases) {
        CLI.EMAIL = c.email, CLI.EMAIL_COB = c.claims, CLI.EMAIL_WEB = c.web;
        fill_emails_from_main();
        EXPECT_EQ(std::string(CLI.EMAIL_COB), c.claims_after) << c.claims;
        EXPECT_EQ(std::string(CLI.EMAIL_WEB), c.web_after) << c.web;
    }
}

}  // namespace
