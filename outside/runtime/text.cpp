/*
 * Decodes, maps, cuts and compares UTF-8 text by walking it one code point at a time. next_char
 * and append_utf8 are the two ends of that walk: the first turns bytes into code points, the
 * second turns them back, and broken bytes pass through both unchanged. Case mapping, counting and
 * cutting build on them, and the fixed-size fields build on the cutting. Pure ASCII takes shorter
 * paths in case mapping and caseless comparison, which must give the same answers as the decoded
 * ones.
 */
#include "outside/runtime/text.h"

namespace rt {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Raw bytes of broken UTF-8 decode to code points above the Unicode range, so they stay distinct,
// ordered and survive re-encoding untouched.
constexpr char32_t kRawByte = 0x110000;

// Letters of Latin-1 and Latin Extended-A: the case pairs of the texts this system holds.
char32_t upper_cp(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // Latin-1 capitals sit 32 below their small letters. ÷ (0xF7) lies in the range without being
    // a letter, and ß (0xDF) stays outside it, so both come back unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c < 0x100 || c > 0x17F) return c;
    // These two map into ASCII, so the text gets a byte shorter, and lower_cp does not lead back:
    // 'I' becomes 'i', not ı.
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
    // Capitals are even and small letters odd in most of this block, but the two ranges tested
    // next are the other way round. ő (0x151) goes to 0x150 by the general rule; ł (0x142) is even
    // inside the first range and goes to 0x141.
    bool odd = c & 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return odd ? c : c - 1;
    return odd ? c - 1 : c;
}

char32_t lower_cp(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c < 0x100 || c > 0x17F) return c;
    // The plain "i" replaces İ without a combining dot, so one character stays one character.
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool odd = c & 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return odd ? c + 1 : c;
    return odd ? c : c + 1;
}

// Base letters of Latin Extended-A, U+0100 to U+017F, two code points per letter form.
constexpr char kExtendedABase[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooo"
    "rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// One entry for each code point of the block keeps the index folded - 0x100 within the table.
static_assert(sizeof(kExtendedABase) - 1 == 0x80);

// Primary weight of a case-folded code point: the base letter, with ñ as a letter of its own
// between n and o, as the Spanish collation sorts.
std::uint32_t primary_weight(char32_t folded) {
    char32_t base = folded;
    if (folded >= 0xE0 && folded <= 0xFF) {
        constexpr char kLatin1Base[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
        if (folded == 0xF1) return ('n' << 1) | 1;
        // æ, ÷ and þ keep their own code points as base, which places them after the ASCII
        // letters.
        if (folded != 0xE6 && folded != 0xF7 && folded != 0xFE) base = kLatin1Base[folded - 0xE0];
    } else if (folded == 0xDF) {
        base = 's';
    } else if (folded >= 0x100 && folded <= 0x17F) {
        base = kExtendedABase[folded - 0x100];
    }
    // Doubling leaves a free odd number between neighbouring letters: n weighs 220, ñ 221 and o
    // 222.
    return static_cast<std::uint32_t>(base) << 1;
}

int sign_of(long long v) { return (v > 0) - (v < 0); }

template <char32_t (*Map)(char32_t)>
std::string map_case(std::string_view text) {
    // ASCII is mapped in place over a copy (names and labels mostly are); from the first other
    // byte on, characters are decoded one by one.
    std::string out(text);
    std::size_t pos = 0;
    while (pos < out.size() && static_cast<unsigned char>(out[pos]) < 0x80) {
        out[pos] = static_cast<char>(Map(static_cast<unsigned char>(out[pos])));
        ++pos;
    }
    if (pos == out.size()) return out;
    // Keeps the mapped ASCII prefix and rebuilds the rest by appending, since a mapped letter may
    // take fewer or more bytes than it had.
    out.resize(pos);
    while (pos < text.size()) {
        auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            out += static_cast<char>(Map(c));
            ++pos;
            continue;
        }
        std::size_t start = pos;
        char32_t cp = next_char(text, pos);
        char32_t mapped = cp >= kRawByte ? cp : Map(cp);
        if (mapped == cp) out.append(text.substr(start, pos - start));
        else append_utf8(out, mapped);
    }
    return out;
}

}  // namespace

// pos must be inside text, as the first byte is read unchecked. Each call moves pos by at least
// one byte, so loops over it end.
char32_t next_char(std::string_view text, std::size_t& pos) {
    auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // Number of continuation bytes the lead byte asks for. 0x80 to 0xC1 cannot start a valid
    // character: they are continuations or leads of overlong forms.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
    if (b0 > 0xF4) extra = -1;
    // A sequence cut off by the end of the text is caught before its bytes are read. Only the lead
    // byte is consumed, so the bytes after it are decoded afresh: in "a\xC3z" the z is still found
    // as a letter.
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return kRawByte + b0;
    }
    char32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto b = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(b)) {
            ++pos;
            return kRawByte + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are treated as broken bytes; accepting
    // an overlong form would re-encode it shorter than it was.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kRawByte + b0;
    }
    pos += extra + 1;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    // Undoes the offset given by next_char: 0x1100C3 becomes the byte 0xC3 again.
    if (cp >= kRawByte) {
        out += static_cast<char>(cp - kRawByte);
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // ñ (0xF1) splits into 3 and 0x31, giving the bytes C3 B1.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t upper_char(char32_t c) { return upper_cp(c); }
char32_t lower_char(char32_t c) { return lower_cp(c); }

std::size_t char_count(std::string_view text) {
    std::size_t n = 0, pos = 0;
    while (pos < text.size()) {
        next_char(text, pos);
        ++n;
    }
    return n;
}

std::string_view first_chars(std::string_view text, std::size_t n) {
    if (text.size() <= n) return text;   // no more characters than bytes
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) next_char(text, pos);
    return text.substr(0, pos);
}

std::string sub(std::string_view text, std::size_t start_from_1, std::size_t n) {
    // A start of 0 counts as 1, and keeps the subtraction from wrapping.
    std::size_t skip = start_from_1 > 0 ? start_from_1 - 1 : 0;
    // The skipped characters are measured in bytes here: for "Hernández" from 6, head is "Herná",
    // 6 bytes. A start past the end takes the whole text as head and leaves nothing.
    std::string_view head = first_chars(text, skip);
    return std::string(first_chars(text.substr(head.size()), n));
}

std::string_view clip(std::string_view text) {
    // Trailing NUL bytes go along with the blanks, so compare and compare_nocase ignore them too.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return text.substr(0, end);
}

std::string_view trim_left(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}

int compare(std::string_view a, std::string_view b) {
    return sign_of(clip(a).compare(clip(b)));
}

std::string upper(std::string_view text) { return map_case<upper_cp>(text); }
std::string lower(std::string_view text) { return map_case<lower_cp>(text); }

bool upper_equals(std::string_view text, std::string_view upper_text) {
    if (text.size() != upper_text.size()) {
        // Only a letter outside ASCII can change its length in capitals.
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return upper(text) == upper_text;
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // From the first non-ASCII byte on, equal sizes prove nothing about the capitals, so the
        // full mapping decides.
        if (c >= 0x80) return upper(text) == upper_text;
        if (static_cast<char>(upper_cp(c)) != upper_text[i]) return false;
    }
    return true;
}

int compare_nocase(std::string_view a, std::string_view b) {
    a = clip(a);
    b = clip(b);
    std::size_t i = 0, j = 0;
    int accent_order = 0;   // first difference of accent or symbol, decides only on equal letters
    while (i < a.size() && j < b.size()) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[j]);
        if ((ca | cb) < 0x80) {
            ++i;
            ++j;
            if (ca == cb) continue;
            // Folding to small letters also places the symbols between Z and a: "_" (0x5F) comes
            // before "b" (0x62), though it would follow "B".
            int fa = lower_cp(ca), fb = lower_cp(cb);
            if (fa != fb) return fa < fb ? -1 : 1;
            continue;
        }
        char32_t fa = next_char(a, i), fb = next_char(b, j);
        if (fa < kRawByte) fa = lower_cp(fa);
        if (fb < kRawByte) fb = lower_cp(fb);
        if (fa == fb) continue;
        std::uint32_t pa = primary_weight(fa), pb = primary_weight(fb);
        if (pa != pb) return pa < pb ? -1 : 1;
        // Remembered, not returned: a later base letter outranks it, and so does a longer text.
        // "José" against "Jose" reaches the end with 1.
        if (accent_order == 0) accent_order = fa < fb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return accent_order;
}

String::String(std::size_t size, std::string_view init) : size_(size) { *this = init; }

// Both fit into the text they already hold: a record's fields are set for every row read.
// (assign copes with a value that is part of the text itself.)
String& String::operator=(std::string_view value) {
    std::string_view kept = first_chars(value, size_);
    // Must be counted before the assign, because kept may view text_ itself and its bytes change
    // there. It cannot go below zero, as kept has at most size_ characters.
    const std::size_t pad = size_ - char_count(kept);
    text_.assign(kept);
    text_.append(pad, ' ');
    return *this;
}

CString::CString(std::size_t size, std::string_view init) : size_(size) { *this = init; }

CString& CString::operator=(std::string_view value) {
    // Size 0 needs the guard: 0 - 1 would wrap to a huge limit and keep the whole text.
    text_.assign(first_chars(value, size_ > 0 ? size_ - 1 : 0));
    return *this;
}

std::string fit_string(std::string_view text, std::size_t size) {
    std::string_view kept = first_chars(text, size);
    std::string out(kept);
    out.append(size - char_count(kept), ' ');
    return out;
}

std::string fit_cstring(std::string_view text, std::size_t size) {
    return std::string(first_chars(text, size > 0 ? size - 1 : 0));
}

std::string without_mnemonic(std::string_view text) {
    std::string out;
    // Going byte by byte is enough, since "&" never occurs inside a multi-byte UTF-8 character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // The second "&" is consumed with the first, so "R&&D" gives "R&D". A lone "&" at the
            // end is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

char mnemonic_of(std::string_view text) {
    // Stops before the last byte, so a closing "&" with nothing after it yields no mnemonic.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Skips the pair, or its second "&" would be taken as the mark of the next letter.
            ++i;
            continue;
        }
        char c = text[i + 1];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

}  // namespace rt
