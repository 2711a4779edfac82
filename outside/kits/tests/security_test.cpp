/*
 * Checks the security kit in three parts: rights and names against a temporary database with four
 * users, the card number conversion there and back, and the view-only state with its hooks. The
 * current user and the hooks outlive a single test, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "outside/datos/table.h"
#include "outside/datos/tables/services.h"
#include "outside/db/server/number_cipher.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"
#include "testing/temp_db.h"

namespace {

class SecurityTest : public ::testing::Test {
protected:
    // The users cover the pairs that matter: 1 is an active administrator, 2 active with one
    // grant, 3 inactive with the same grant, 4 an inactive administrator. Users 3 and 4 would pass
    // if ACTIVO were not looked at first.
    TempDb db_{[](db::Connection& c) {
        datos::create_schema(c);
        c.execute("INSERT INTO SEG_USUARIOS (USERNO, LOGIN, NOMBRE, ACTIVO, ADMIN, ID_SUCURSAL) VALUES "
                  "(1, 'admin', 'Administrador', 1, 1, 0), (2, 'cajero', 'Caja Uno', 1, 0, 3), "
                  "(3, 'baja', 'Dado de Baja', 0, 0, 0), (4, 'jefe', 'Jefe Retirado', 0, 1, 0)");
        c.execute("INSERT INTO SEG_USUARIOS_DERECHOS (ID_USUARIO, ID_DERECHO) VALUES (2, 269), (3, 269)");
    }};
    // Back to the unrestricted user, so that no later test runs as the user set here.
    void TearDown() override { SSEC::set_current_user(-1); }
};

TEST_F(SecurityTest, RightsComeFromTheUserAndTheGrants) {
    struct Case {
        std::int32_t user;
        std::int32_t right;
        bool allowed;
    } cases[] = {
        {-1, 630, true},    // the unrestricted user
        {1, 630, true},     // an administrator holds every right
        {2, 269, true},     // granted
        {2, 278, false},    // not granted
        {3, 269, false},    // granted, but the user is inactive
        {4, 269, false},    // inactive administrator
        {9, 269, false},    // no such user
    };
    for (const auto& c : cases) {
        SSEC::set_current_user(c.user);
        EXPECT_EQ(Security_.CurrentUser(1), c.user);
        EXPECT_EQ(Security_.CheckRight(c.right, 0) != 0, c.allowed) << "user " << c.user << " right " << c.right;
    }
}

TEST_F(SecurityTest, CurrentUserNameIsReadFromTheUsersTable) {
    SSEC::set_current_user(2);
    EXPECT_EQ(Security_.CurrentUserName(), "Caja Uno");
    SSEC::set_current_user(9);
    EXPECT_EQ(Security_.CurrentUserName(), "");
}

TEST_F(SecurityTest, MissingUsersTableRefusesRights) {
    // User 1 is an active administrator and would hold every right, so the refusal below can only
    // come from the failed read.
    db::thread_connection().execute("DROP TABLE SEG_USUARIOS");
    SSEC::set_current_user(1);
    EXPECT_EQ(Security_.CheckRight(630), 0);
}

TEST(SecurityConversion, StoredNumbersConvertBothWaysAndOnlyTheFirstLengthCharacters) {
    // The conversion needs a key. An assertion that ends the test is used because nothing after it
    // means anything without one.
    ASSERT_EQ(db::server::make_number_key_if_missing(), "");
    const std::string readable = "4509 9535 6623 3704";
    const std::string stored = Security_.EncryptPassword(readable, static_cast<int>(readable.size()));
    EXPECT_EQ(rt::char_count(stored), rt::char_count(readable));
    EXPECT_EQ(stored.find("9535"), std::string::npos);
    // Converting twice gives the text back. The length is counted again in characters, since the
    // converted text may take more bytes than the readable one.
    EXPECT_EQ(Security_.EncryptPassword(stored, static_cast<int>(rt::char_count(stored))), readable);
    // The cut falls before the bar: eight digits are converted and the five bytes "|9999" are
    // carried over as they are.
    const std::string part = Security_.EncryptPassword("12345678|9999", 8);
    EXPECT_EQ(part.substr(part.size() - 5), "|9999") << "only the first `length` characters";
    EXPECT_EQ(Security_.EncryptPassword(part, 8), "12345678|9999") << "length counts characters, not bytes";
}

TEST(SecurityViewWindow, RecordsTheStatePerThreadAndHandsTheWindowPartToItsHooks) {
    std::string seen;
    // The first hook writes to `seen` by reference and the second takes an event only when the
    // view-only flag it is handed is not 0.
    SSEC::set_view_window_hooks({[&](std::uint8_t v, int control) { seen += "prepare " + std::to_string(v) + " " + std::to_string(control) + ";"; },
                                 [&](std::uint8_t v, int) { return v != 0 ? 1 : 0; }});
    Security_.PrepareViewWindow(1, 42);
    EXPECT_TRUE(Security_.view_only());
    EXPECT_EQ(Security_.cancel_control(), 42);
    EXPECT_EQ(seen, "prepare 1 42;");
    EXPECT_NE(Security_.TakeViewWindowEvent(1, 42), 0);
    EXPECT_EQ(Security_.TakeViewWindowEvent(0, 42), 0);
    // A new thread starts with its own state at 0, although this thread has just recorded 1.
    std::thread([] { EXPECT_FALSE(Security_.view_only()); }).join();

    // Must come before `seen` goes out of scope, because the installed hook still refers to it.
    SSEC::set_view_window_hooks({});
    Security_.PrepareViewWindow(0, 42);
    EXPECT_FALSE(Security_.view_only());
    EXPECT_EQ(Security_.TakeViewWindowEvent(1, 42), 0) << "without a window part nothing is taken";
}

}  // namespace
