#pragma once
// Reads single values out of a short JSON reply by a dotted path ("data.Flag_Carga_Exitosa")
// by searching its text; no parser. Keys match without case and values come back upper-cased.
#include <string>
#include <string_view>

class JsonPathClass {
public:
    static constexpr std::size_t kJsonChars = 2000;
    static constexpr std::size_t kValueChars = 500;
    static constexpr std::size_t kObjectChars = 1000;
    static constexpr std::size_t kHeadChars = 50;
    static constexpr std::size_t kRestChars = 200;

    // Keeps text upper-cased, without trailing blanks, cut at kJsonChars characters.
    void SetJson(std::string_view text);
    // The value at path, or empty when the path is not found. A text value ends at its first
    // unescaped quote (its escapes are returned as written); any other value at the next comma,
    // else the next closing brace, else the end of the text.
    std::string GetValue(std::string_view path) const;
    // The inside of the object written as "name":{…} (no blank before the brace), or empty.
    std::string GetObject(std::string_view name) const;

    std::string JSONSTRING;
};
