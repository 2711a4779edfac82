#pragma once
// Text values of the runtime: UTF-8 everywhere, sizes count characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The code point at pos, moving pos past it. A byte that is not valid UTF-8 comes back as one
// character of its own (above U+10FFFF), so broken text is kept and re-encoded byte for byte.
char32_t next_char(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);
char32_t upper_char(char32_t c);
char32_t lower_char(char32_t c);

// Number of characters (code points) in UTF-8 text.
std::size_t char_count(std::string_view text);
// The first n characters of text, never splitting a character.
std::string_view first_chars(std::string_view text, std::size_t n);
// Characters [start, start+n) counted in characters (SUB).
std::string sub(std::string_view text, std::size_t start_from_1, std::size_t n);

// Text without trailing blanks (CLIP) and without leading blanks (LEFT).
std::string_view clip(std::string_view text);
std::string_view trim_left(std::string_view text);

// The runtime's comparison: trailing blanks do not count; byte order otherwise.
int compare(std::string_view a, std::string_view b);
inline bool same(std::string_view a, std::string_view b) { return compare(a, b) == 0; }

// Upper and lower case of every letter, accented ones included ("muñoz" -> "MUÑOZ").
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// upper(text) == upper_text, without building the capitals when text is ASCII.
bool upper_equals(std::string_view text, std::string_view upper_text);
// Comparison as the server's Spanish collation: case folded, accents kept, trailing blanks ignored.
// Letters sort by their base letter first ("árbol" before "bote", ñ between n and o); accents only
// decide between texts with the same letters. Allocates nothing; fit for a database collation.
int compare_nocase(std::string_view a, std::string_view b);

// A caption without its "&" mnemonic marks ("&&" stays one "&"), and the mnemonic's letter in
// capitals (0 when the caption has none).
std::string without_mnemonic(std::string_view text);
char mnemonic_of(std::string_view text);

// STRING(n): always exactly n characters, padded with blanks, longer input cut at a character.
class String {
public:
    explicit String(std::size_t size, std::string_view init = {});
    String& operator=(std::string_view value);
    std::size_t size() const { return size_; }
    const std::string& value() const { return text_; }   // padded
    std::string_view clipped() const { return clip(text_); }
    operator std::string_view() const { return text_; }
    bool operator==(std::string_view other) const { return same(text_, other); }

private:
    std::size_t size_;
    std::string text_;
};

// CSTRING(n): at most n - 1 characters, no padding.
class CString {
public:
    explicit CString(std::size_t size, std::string_view init = {});
    CString& operator=(std::string_view value);
    std::size_t size() const { return size_; }
    const std::string& value() const { return text_; }
    operator std::string_view() const { return text_; }
    bool operator==(std::string_view other) const { return same(text_, other); }

private:
    std::size_t size_;
    std::string text_;
};

// Fits text to a STRING(n) / CSTRING(n) without the class.
std::string fit_string(std::string_view text, std::size_t size);
std::string fit_cstring(std::string_view text, std::size_t size);

}  // namespace rt
