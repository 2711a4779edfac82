/*
 * Turns the digits of a text into other digits under an AES key and back, leaving the remaining
 * characters where they are. The stored form has a circled digit in place of its first digit, and
 * that mark decides the direction: convert_number_with enciphers a text without it and deciphers
 * one that starts its digits with it. The text is split into characters, its digits pass through
 * cipher_digits and ff1, and the results go back to their places. convert_number reads the key
 * file on each call that finds a digit, so a key must exist by then; make_number_key_if_missing
 * creates one.
 */
#include "outside/db/server/number_cipher.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "outside/runtime/ini.h"

namespace db::server {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ⓪ then ① … ⑨: the first digit of a stored form.
const char* const kMarks[10] = {"\u24EA", "\u2460", "\u2461", "\u2462", "\u2463",
                                "\u2464", "\u2465", "\u2466", "\u2467", "\u2468"};

// The shortest digit string FF1 takes as its own domain (radix^minlen of at least a million):
// shorter numbers walk the cycle of a six-digit one.
constexpr std::size_t kMinDigits = 6;
// Two halves of 18 digits: the sum of two values below 10^18 fits 64 bits, while with 20-digit
// halves not even one value would.
constexpr std::size_t kMaxDigits = 36;

// The bare AES block function that ff1 builds its chaining on, hence ECB. The key's length picks
// the variant (16, 24 or 32 bytes); another length throws from the constructor.
class Aes {
public:
    explicit Aes(const Bytes& key) : ctx_(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
        const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                                   : key.size() == 24 ? EVP_aes_192_ecb()
                                   : key.size() == 32 ? EVP_aes_256_ecb()
                                                      : nullptr;
        if (!ctx_ || !cipher || EVP_EncryptInit_ex(ctx_.get(), cipher, nullptr, key.data(), nullptr) != 1)
            throw std::runtime_error("the card-number key is not an AES key");
        EVP_CIPHER_CTX_set_padding(ctx_.get(), 0);
    }
    // One whole block in, one out. The context is never finalised, so it serves as many calls as
    // ff1 needs with a single key setup.
    void block(const std::uint8_t in[16], std::uint8_t out[16]) {
        int len = 0;
        if (EVP_EncryptUpdate(ctx_.get(), out, &len, in, 16) != 1 || len != 16)
            throw std::runtime_error("AES failed");
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx_;
};

// Expects digits alone and does not check them; up to 19 digits fit the result.
std::uint64_t num(std::string_view digits) {
    std::uint64_t n = 0;
    for (char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// Exactly m digits, zeros in front: str(42, 5) is "00042". The leading zeros matter, since a half
// that lost one would change the length of the number.
std::string str(std::uint64_t value, std::size_t m) {
    std::string out(m, '0');
    for (std::size_t i = m; i-- > 0; value /= 10) out[i] = static_cast<char>('0' + value % 10);
    return out;
}

std::uint64_t pow10(std::size_t m) {
    std::uint64_t p = 1;
    while (m-- > 0) p *= 10;
    return p;
}

// The Feistel rounds of FF1, radix 10; halves of up to 18 digits keep every sum in 64 bits.
std::string ff1(const Bytes& key, const Bytes& tweak, std::string_view x, bool encrypt) {
    // With an odd length the right half is the longer: 7 digits split into 3 and 4.
    const std::size_t n = x.size(), u = n / 2, v = n - u, t = tweak.size();
    if (n < 2 || n > kMaxDigits) throw std::invalid_argument("FF1 takes 2 to 36 digits here");
    // b is the bytes that hold v digits, d the bytes of keystream taken per round. For 16 digits v
    // is 8, which needs 27 bits, so b is 4 and d is 8.
    const std::size_t b = (static_cast<std::size_t>(std::ceil(static_cast<double>(v) * std::log2(10.0))) + 7) / 8;
    const std::size_t d = 4 * ((b + 3) / 4) + 4;
    Aes aes(key);
    // The fixed first block binds the result to the radix, the ten rounds, the split, and the
    // lengths of number and tweak. It is the same in each round, so it is enciphered once, ahead
    // of the loop.
    std::uint8_t p[16] = {1, 2, 1, 0, 0, 10, 10, static_cast<std::uint8_t>(u % 256),
                          static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                          static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n),
                          static_cast<std::uint8_t>(t >> 24), static_cast<std::uint8_t>(t >> 16),
                          static_cast<std::uint8_t>(t >> 8), static_cast<std::uint8_t>(t)};
    std::uint8_t p_mac[16];
    aes.block(p, p_mac);
    // Zeros that bring tweak, round number and half to whole blocks: a 16-byte tweak with b of 4
    // gives 21 bytes, so pad is 11 and q is 32 long.
    const std::size_t pad = (16 - (t + b + 1) % 16) % 16;
    std::string a(x.substr(0, u)), bb(x.substr(u));
    for (int step = 0; step < 10; ++step) {
        // Deciphering runs the same rounds from 9 down to 0, each undoing its counterpart.
        const int i = encrypt ? step : 9 - step;
        Bytes q(tweak);
        q.resize(t + pad, 0);
        q.push_back(static_cast<std::uint8_t>(i));
        // The half that the round leaves unchanged feeds the PRF. After an enciphering round it
        // sits in a, which is why deciphering reads it from there.
        std::uint64_t half = num(encrypt ? bb : a);
        for (std::size_t k = 0; k < b; ++k) q.push_back(static_cast<std::uint8_t>(half >> (8 * (b - 1 - k))));
        // PRF: CBC-MAC of P || Q, P's block taken above.
        std::uint8_t r[16];
        std::copy(p_mac, p_mac + 16, r);
        for (std::size_t off = 0; off < q.size(); off += 16) {
            std::uint8_t in[16];
            for (int k = 0; k < 16; ++k) in[k] = r[k] ^ q[off + static_cast<std::size_t>(k)];
            aes.block(in, r);
        }
        Bytes s(r, r + 16);
        for (std::uint8_t j = 1; s.size() < d; ++j) {
            std::uint8_t in[16], out[16];
            for (int k = 0; k < 16; ++k) in[k] = r[k] ^ (k == 15 ? j : 0);
            aes.block(in, out);
            s.insert(s.end(), out, out + 16);
        }
        // The replaced half alternates in length: u digits in even rounds, v in odd ones.
        const std::size_t m = i % 2 == 0 ? u : v;
        const std::uint64_t mod = pow10(m);
        // Reduced byte by byte, so that y stays below 10^18; times 256 that still exceeds 64 bits,
        // hence the wider type.
        unsigned __int128 y = 0;
        for (std::size_t k = 0; k < d; ++k) y = (y * 256 + s[k]) % mod;
        const std::uint64_t ym = static_cast<std::uint64_t>(y);
        if (encrypt) {
            const std::string c = str((num(a) % mod + ym) % mod, m);
            a = std::move(bb);
            bb = c;
        } else {
            // mod is added before ym is taken away because the unsigned difference would otherwise
            // wrap below zero.
            const std::string c = str((num(bb) % mod + mod - ym) % mod, m);
            bb = std::move(a);
            a = c;
        }
    }
    return a + bb;
}

// Digits shorter than FF1's domain: the six-digit permutation applied until it lands on a number
// of as many digits (its leading ones zero), which is a permutation of the shorter numbers.
std::string cipher_digits(const Bytes& key, const Bytes& tweak, std::string_view digits, bool encrypt) {
    // A tweak or key change alters the result, so both directions must pass the same ones.
    if (digits.size() >= kMinDigits) return ff1(key, tweak, digits, encrypt);
    const std::size_t lead = kMinDigits - digits.size();
    // "1234" becomes "001234", and the walk goes on until a result again has two leading zeros. It
    // ends, because a permutation's cycle comes back to its start, which has them. A result of all
    // zeros also stops it, as npos is greater than lead.
    std::string x = std::string(lead, '0') + std::string(digits);
    do x = ff1(key, tweak, x, encrypt);
    while (x.find_first_not_of('0') < lead);
    return x.substr(lead);
}

// The characters of a UTF-8 text.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

int mark_value(const std::string& c) {
    for (int d = 0; d < 10; ++d)
        if (c == kMarks[d]) return d;
    return -1;
}

bool is_digit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// The first digit or mark, and whether it is a mark; npos when the text has neither.
std::pair<std::size_t, bool> first_digit(const std::vector<std::string>& chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (is_digit(chars[i])) return {i, false};
        if (mark_value(chars[i]) >= 0) return {i, true};
    }
    return {std::string::npos, false};
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key, or nullopt with the reason in error. The file holds 64 hexadecimal digits, with
// trailing white space allowed.
std::optional<Bytes> load_key(std::string& error) {
    const std::string path = number_key_path();
    // O_NOFOLLOW refuses a symbolic link as the last part of the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "no card-number key in " + path;
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    // Checked on the open descriptor, not the path, so the file examined is the one read. Any
    // permission for group or others rejects it.
    bool safe = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    if (safe) {
        char buf[256];
        ssize_t got = 0;
        while ((got = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 4096) text.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!safe) {
        error = "the card-number key " + path + " must be a file of its owner's alone (mode 0600)";
        return std::nullopt;
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    Bytes key;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // An odd number of digits leaves lo at -1, and a bad digit does the same; the key is then
        // emptied and fails the length test below.
        const int hi = hex_value(text[i]), lo = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            key.clear();
            break;
        }
        key.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    if (key.size() != 32) {
        error = "the card-number key " + path + " does not hold 64 hexadecimal digits";
        return std::nullopt;
    }
    return key;
}

}  // namespace

// An empty variable counts as unset.
std::string number_key_path() {
    const char* named = std::getenv("MOLTRA_CARD_KEY");
    return named && *named ? std::string(named) : rt::user_settings_path("tarjetas.key");
}

// Answers an empty text on success and otherwise the error to show.
std::string make_number_key_if_missing() {
    namespace fs = std::filesystem;
    const fs::path path = number_key_path();
    std::error_code ec;
    // Looks at the entry itself, so even a dangling link counts as present. What is already there
    // is not opened or validated.
    if (fs::exists(fs::symlink_status(path, ec))) return {};
    fs::create_directories(path.parent_path(), ec);
    std::uint8_t key[32];
    if (RAND_bytes(key, sizeof key) != 1) return "no random bytes for a card-number key";
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t k : key) text += {kHex[k >> 4], kHex[k & 15]};
    text += '\n';
    // Written whole under a name of its own, then linked: another process making it at the same
    // time keeps its key, and this one then reads that.
    const fs::path temporary = path.string() + ".new" + std::to_string(::getpid());
    // Mode 0600 from the start, as load_key demands of the file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write the card-number key " + path.string();
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link does not replace an existing name, unlike rename. EEXIST therefore means another
    // process was first, which counts as success.
    const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    return linked ? std::string() : "cannot write the card-number key " + path.string();
}

std::string ff1_encrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& tweak, std::string_view x) {
    return ff1(key, tweak, x, true);
}

std::string ff1_decrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& tweak, std::string_view x) {
    return ff1(key, tweak, x, false);
}

// True when a mark comes before any plain digit; "12①" is not a stored form.
bool is_stored_number(std::string_view text) { return first_digit(characters(text)).second; }

// Its own inverse under one key. A text without digits comes back unchanged, and more than 36
// digits give nullopt; a key of the wrong length throws from Aes.
std::optional<std::string> convert_number_with(const std::vector<std::uint8_t>& key, std::string_view text) {
    std::vector<std::string> chars = characters(text);
    const auto [first, stored] = first_digit(chars);
    if (first == std::string::npos) return std::string(text);
    // The mark becomes a plain digit before the tweak is built, so both directions see the same
    // layout: "12-34" and its stored form both give "00-00".
    if (stored) chars[first] = std::string(1, static_cast<char>('0' + mark_value(chars[first])));
    // The layout (every digit as "0", the other characters as they are) is the tweak: the same
    // digits in another layout encipher otherwise.
    std::string digits;
    Bytes tweak;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (is_digit(chars[i])) {
            digits += chars[i];
            at.push_back(i);
            tweak.push_back('0');
        } else {
            tweak.insert(tweak.end(), chars[i].begin(), chars[i].end());
        }
    }
    if (digits.size() > kMaxDigits) return std::nullopt;
    const std::string out = cipher_digits(key, tweak, digits, !stored);
    for (std::size_t k = 0; k < at.size(); ++k) chars[at[k]] = std::string(1, out[k]);
    // After enciphering, the first digit is put in its circled form, which tells the next call to
    // decipher.
    if (!stored) chars[first] = kMarks[out[0] - '0'];
    std::string result;
    for (const std::string& c : chars) result += c;
    return result;
}

std::optional<std::string> convert_number(std::string_view text, std::string& error) {
    // Tested before the key is loaded, so a text without digits needs no key file.
    if (first_digit(characters(text)).first == std::string::npos) return std::string(text);
    std::optional<Bytes> key = load_key(error);
    if (!key) return std::nullopt;
    try {
        std::optional<std::string> out = convert_number_with(*key, text);
        if (!out) error = "a number of more than 36 digits cannot be converted";
        return out;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Each digit d becomes 9 - d, so "1234" gives "8765", and a second call restores it. Other bytes
// stay, including those of multi-byte characters.
std::string undo_digit_swap(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= '0' && c <= '9') c = static_cast<char>('9' - (c - '0'));
    return out;
}

}  // namespace db::server
