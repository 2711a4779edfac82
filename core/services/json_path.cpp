/*
 * Finds single values in a JSON text by searching for quoted names, one dotted segment at a time.
 * SetJson stores the text in capitals and GetValue capitalises its path, so plain searches match
 * without case. For a dotted path GetValue takes the first segment's object from GetObject, loads
 * it into a temporary JsonPathClass and calls itself with the rest. SetJson has to run before
 * either look-up, and a name that is not found gives an empty result.
 */
#include "core/services/json_path.h"

#include "outside/runtime/text.h"

namespace {

std::string cut(std::string_view text, std::size_t chars) {
    return std::string(rt::first_chars(text, chars));
}

// End of a text value that starts at from: its first quote not escaped by a backslash.
std::size_t text_value_end(std::string_view json, std::size_t from) {
    for (std::size_t i = from; i < json.size(); ++i) {
        if (json[i] == '\\') ++i;
        else if (json[i] == '"') return i;
    }
    return std::string_view::npos;
}

}  // namespace

void JsonPathClass::SetJson(std::string_view text) {
    JSONSTRING = cut(rt::upper(rt::clip(text)), kJsonChars);
}

// The name must already be in capitals, because the search compares it exactly with the
// capitalised text.
std::string JsonPathClass::GetObject(std::string_view name) const {
    std::string opening = "\"" + std::string(name) + "\":{";
    std::size_t at = JSONSTRING.find(opening);
    if (at == std::string::npos) return {};
    std::size_t inside = at + opening.size();
    // The pattern has consumed the opening brace, so the count starts at 1. With
    // "DATA":{"A":{"B":1}} the first closing brace only brings it back to 1, and the result is
    // "A":{"B":1}.
    int depth = 1;
    for (std::size_t i = inside; i < JSONSTRING.size(); ++i) {
        if (JSONSTRING[i] == '{') {
            ++depth;
        } else if (JSONSTRING[i] == '}' && --depth == 0) {
            return cut(std::string_view(JSONSTRING).substr(inside, i - inside), kObjectChars);
        }
    }
    return {};
}

std::string JsonPathClass::GetValue(std::string_view path_in) const {
    std::string path = rt::upper(rt::clip(path_in));

    if (std::size_t dot = path.find('.'); dot != std::string::npos) {
        std::string head = cut(rt::trim_left(std::string_view(path).substr(0, dot)), kHeadChars);
        std::string rest = cut(std::string_view(path).substr(dot + 1), kRestChars);
        std::string inner = GetObject(head);
        if (inner.empty()) return {};
        JsonPathClass step;
        step.SetJson(inner);
        // Each call removes one segment, "A.B.C" leaving "B.C" and then "C", so the recursion
        // ends.
        return step.GetValue(rest);
    }

    std::string key = "\"" + path + "\":";
    std::size_t at = JSONSTRING.find(key);
    if (at == std::string::npos) return {};
    std::string_view json = JSONSTRING;
    std::size_t start = at + key.size();
    while (start < json.size() && (json[start] == ' ' || json[start] == '"')) ++start;

    bool is_text = json[start - 1] == '"';
    std::size_t end;
    if (is_text) {
        end = text_value_end(json, start);
    } else {
        end = json.find(',', start);
        if (end == std::string_view::npos) end = json.find('}', start);
        // Inside an object taken out by GetObject the closing brace is gone.
        if (end == std::string_view::npos) end = json.size();
    }
    // A text value that never ends is a malformed reply.
    if (end == std::string_view::npos) return {};
    std::string_view value = json.substr(start, end - start);
    return cut(is_text ? value : rt::clip(value), kValueChars);
}
