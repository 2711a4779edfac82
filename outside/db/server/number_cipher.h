#pragma once
// The conversion of stored card numbers, CBU keys and subscription numbers: the digits are
// enciphered in place (FF1 of NIST SP 800-38G on AES, radix 10), other characters kept, under a
// key that no database holds. The stored form marks its first digit with a circled digit
// ("⓪" … "⑨"), so that one conversion knows its direction: a stored form gives the readable number
// and a readable number its stored form, of the same length. A text without digits stays as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::server {

// The key file: the path MOLTRA_CARD_KEY names, else "tarjetas.key" in the user's settings folder.
// It holds the key in hexadecimal (32 bytes, AES-256), is a regular file of the user's own and is
// readable by no one else; the same file serves every workstation of an installation.
std::string number_key_path();
// Makes the key file with a fresh random key when there is none (the demo's first run); a file
// that is there is left as it is. Empty, or why it could not.
std::string make_number_key_if_missing();

// The other direction of `text`, or nullopt with `error` saying why (no key, a key file that
// others can read, …). Never puts the number in `error`.
std::optional<std::string> convert_number(std::string_view text, std::string& error);
// Whether `text` is in the stored form.
bool is_stored_number(std::string_view text);

// The earlier release's stored form (each digit d as 9 - d) back to the readable number.
std::string undo_digit_swap(std::string_view text);

// FF1 itself, for its own tests: the digits string `x` (radix 10, at least 2 digits) under `key`
// (16, 24 or 32 bytes) and `tweak`.
std::string ff1_encrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& tweak, std::string_view x);
std::string ff1_decrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& tweak, std::string_view x);

// What convert_number does under a key given here, without the key file (tests).
std::optional<std::string> convert_number_with(const std::vector<std::uint8_t>& key, std::string_view text);

}  // namespace db::server
