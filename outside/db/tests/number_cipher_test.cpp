// The conversion of stored card numbers: FF1 as its standard's samples give it, every length a
// clients' field holds both ways, the key file kept to its owner.
#include "outside/db/server/number_cipher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "outside/runtime/text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes two characters at a time in base 16, so "2B7E" gives 0x2B, 0x7E. A lone last character is
// dropped, and std::stoi throws when a pair starts with something that is no digit.
Bytes hex(std::string_view h) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(NumberCipher, FF1GivesTheStandardsSamples) {
    const Bytes k128 = hex("2B7E151628AED2A6ABF7158809CF4F3C");
    const Bytes k256 = hex("2B7E151628AED2A6ABF7158809CF4F3CEF4359D8D580AA4F7F036D6F04FC6A94");
    const Bytes tweak = hex("39383736353433323130");
    const struct {
        const Bytes& key;
        Bytes tweak;
        const char* cipher;
    } samples[] = {{k128, {}, "2433477484"}, {k128, tweak, "6124200773"}, {k256, {}, "6657667009"}, {k256, tweak, "1001623463"}};
    for (const auto& s : samples) {
        EXPECT_EQ(db::server::ff1_encrypt(s.key, s.tweak, "0123456789"), s.cipher);
        EXPECT_EQ(db::server::ff1_decrypt(s.key, s.tweak, s.cipher), "0123456789");
    }
}

TEST(NumberCipher, EveryLengthComesBackAndTheStoredFormIsMarkedAndAsLong) {
    const Bytes key = hex("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
    // A fixed seed gives the same digits on every run, so a failing length can be repeated.
    std::mt19937 random(7);
    for (std::size_t n = 1; n <= 25; ++n) {
        std::string readable;
        for (std::size_t i = 0; i < n; ++i) readable += static_cast<char>('0' + random() % 10);
        SCOPED_TRACE(readable);
        const std::string stored = db::server::convert_number_with(key, readable).value();
        EXPECT_TRUE(db::server::is_stored_number(stored));
        // One function converts both ways, so the text itself has to tell which form it is in; a
        // readable number taken for a stored one would be converted the wrong way.
        EXPECT_FALSE(db::server::is_stored_number(readable));
        // Counted in characters, not bytes: a mark that takes several bytes still has to fit the
        // field.
        EXPECT_EQ(rt::char_count(stored), n);
        EXPECT_EQ(db::server::convert_number_with(key, stored).value(), readable);
    }
    // Other characters stay where they are; a text without digits is its own stored form.
    const std::string spaced = db::server::convert_number_with(key, "4509 9535-6623").value();
    // 4 + 1 + 4 + 1 + 4 characters: the space and the hyphen count too.
    EXPECT_EQ(rt::char_count(spaced), 14u);
    EXPECT_EQ(db::server::convert_number_with(key, spaced).value(), "4509 9535-6623");
    EXPECT_EQ(db::server::convert_number_with(key, "ABC").value(), "ABC");
}

TEST(NumberCipher, AnotherKeyReadsNoNumber) {
    // Parentheses matter: 32 bytes of one value, where braces would make a vector of two elements.
    const Bytes key(32, 1), other(32, 2);
    const std::string readable = "4111111111111111";
    const std::string stored = db::server::convert_number_with(key, readable).value();
    // A wrong key still yields a value, since value() would throw otherwise; it shows only as
    // different digits.
    EXPECT_NE(db::server::convert_number_with(other, stored).value(), readable);
    EXPECT_EQ(stored.find("111111"), std::string::npos);
}

TEST(NumberCipher, TheKeyFileIsItsOwnersAndAnotherCopyOfItAgrees) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("moltra-key-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The directory "a" does not exist yet, so making the key has to create it as well.
    const std::string first = (dir / "a" / "tarjetas.key").string(), second = (dir / "tarjetas.key").string();
    setenv("MOLTRA_CARD_KEY", first.c_str(), 1);
    std::string error;
    EXPECT_FALSE(db::server::convert_number("4111", error)) << "no key yet";
    EXPECT_NE(error.find(first), std::string::npos);
    ASSERT_EQ(db::server::make_number_key_if_missing(), "");
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // value_or(error) puts the reason into the comparison below if a conversion fails.
    const std::string stored = db::server::convert_number("4111111111111111", error).value_or(error);

    // A second workstation with a copy of the same file reads the same number back.
    fs::copy_file(first, second);
    fs::permissions(second, fs::perms::owner_read | fs::perms::owner_write);
    setenv("MOLTRA_CARD_KEY", second.c_str(), 1);
    EXPECT_EQ(db::server::convert_number(stored, error).value_or(error), "4111111111111111");

    // One that others may read is refused.
    fs::permissions(second, fs::perms::group_read, fs::perm_options::add);
    // The same path was accepted a moment ago, so the permissions have to be looked at again on
    // each call, not remembered.
    EXPECT_FALSE(db::server::convert_number(stored, error));
    EXPECT_NE(error.find("0600"), std::string::npos);
    // The message may name the file and the mode, but must not show the number's digits.
    EXPECT_EQ(error.find("4111"), std::string::npos);
    unsetenv("MOLTRA_CARD_KEY");
    fs::remove_all(dir);
}

TEST(NumberCipher, TheEarlierDigitSwapIsUndone) {
    // 5 goes back to 4 and 8 to 1; the space stays.
    EXPECT_EQ(db::server::undo_digit_swap("5888 8888"), "4111 1111");
}

}  // namespace
