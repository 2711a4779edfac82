/*
 * Reads and edits INI files as lists of lines, so that whatever a change does not touch survives
 * it. A lookup loads the file, finds the section's span of lines and then the key inside it. A
 * change does the same, edits the list and writes it all back through a temporary file. Nothing is
 * cached between calls. The object's own mutex is taken first and the process-wide rewrite mutex
 * second.
 */
#include "outside/runtime/ini.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "outside/runtime/text.h"

namespace rt {
namespace {

// The carriage return goes only from the end, where a CRLF file leaves it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Lines {
    std::vector<std::string> lines;
    std::string eol = "\n";   // a file written on Windows keeps its CRLF
};

// A file that is missing or cannot be opened reads as no lines at all, so a get falls back and a
// put starts from an empty list.
Lines read_lines(const std::string& path) {
    Lines out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A UTF-8 byte order mark would otherwise stick to the first line and hide a section
        // header there.
        if (first && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        // The first line alone decides the line ending for the whole file.
        if (first && !line.empty() && line.back() == '\r') out.eol = "\r\n";
        first = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.lines.push_back(line);
    }
    return out;
}

// The section a "[name]" line opens, or nullopt for other lines.
std::optional<std::string_view> section_of(std::string_view line) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    // The first ']' closes the name, and text after it is ignored.
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// The key of a "key=value" line (comments and blank lines have none).
std::optional<std::string_view> key_of(std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trimmed(t.substr(0, eq));
}

// Needs a line that has an '=', which find_key ensures. The split is at the first one, so `a =
// "x=1"` gives x=1. One pair of enclosing quotes is dropped after trimming, so blanks inside the
// quotes are kept.
std::string value_of(std::string_view line) {
    std::string_view v = trimmed(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Lines [first, end) of the section's body, or first == npos when the section is missing.
struct Span {
    std::size_t first = std::string::npos, end = 0;
};

// The first section of that name wins; a later one with the same name is not looked at. For the
// lines "[a]", "x=1", "[b]", section a gives first 1 and end 2.
Span find_section(const std::vector<std::string>& lines, std::string_view section) {
    Span span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = section_of(lines[i]);
        if (!name) continue;
        // Whatever header comes next ends the section, even one repeating its name.
        if (span.first != std::string::npos) {
            span.end = i;
            return span;
        }
        if (compare_nocase(*name, section) == 0) span.first = i + 1;
    }
    if (span.first != std::string::npos) span.end = lines.size();
    return span;
}

// Gives the index in the whole list, not within the span, and the first match when a key is
// repeated.
std::size_t find_key(const std::vector<std::string>& lines, Span span, std::string_view key) {
    if (span.first == std::string::npos) return std::string::npos;
    for (std::size_t i = span.first; i < span.end; ++i) {
        auto k = key_of(lines[i]);
        if (k && compare_nocase(*k, key) == 0) return i;
    }
    return std::string::npos;
}

// Rewrites the whole file through a temporary beside it, so a reader never sees half a file.
bool write_lines(const std::string& path, const Lines& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // An error here is not reported by itself: without the folder the temporary cannot be opened,
    // and the stream check below catches that.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    static std::atomic<unsigned> serial{0};
    // The process id separates processes and the serial separates writes within one, so two
    // writers do not share a temporary.
    std::string temp = path + "." + std::to_string(getpid()) + "." + std::to_string(++serial) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& line : file.lines) out << line << file.eol;
        // Buffered data must reach the file before the check, or a full disk could go unnoticed
        // until after the rename.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    // The temporary is in the target's own folder, so the rename stays on one file system and
    // replaces the target in one step.
    fs::rename(temp, target, ec);
    if (!ec) return true;
    fs::remove(temp, ec);
    return false;
}

// Rewrites of any INI file in this process, so that two objects on one file lose no update.
std::mutex& rewrite_mutex() {
    static std::mutex m;
    return m;
}

// A line break inside a value would split the entry, and its rest could be read back as another
// key or a section.
std::string one_line(std::string_view value) {
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    Lines file = read_lines(path_);
    std::size_t at = find_key(file.lines, find_section(file.lines, section), key);
    if (at == std::string::npos) return std::string(fallback);
    return value_of(file.lines[at]);
}

bool IniFile::put(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    // Held from the read to the rename. Otherwise two objects could load the same old lines and
    // the second write would undo the first.
    std::lock_guard rewrite(rewrite_mutex());
    Lines file = read_lines(path_);
    auto& lines = file.lines;
    Span span = find_section(lines, section);
    std::size_t at = find_key(lines, span, key);
    // The view points into lines[at], so the entry is built as a separate string before that line
    // is replaced.
    if (at != std::string::npos) key = *key_of(lines[at]);   // the file's own spelling stays
    std::string entry = std::string(key) + "=" + one_line(value);
    if (at != std::string::npos) {
        lines[at] = entry;
    } else if (span.first != std::string::npos) {
        // After the section's last non-blank line, so the blank line before the next section stays.
        std::size_t insert = span.end;
        while (insert > span.first && trimmed(lines[insert - 1]).empty()) --insert;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), entry);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    return write_lines(path_, file);
}

bool IniFile::remove(std::string_view section, std::string_view key) {
    std::lock_guard lock(mutex_);
    std::lock_guard rewrite(rewrite_mutex());
    Lines file = read_lines(path_);
    auto& lines = file.lines;
    Span span = find_section(lines, section);
    // Nothing to remove counts as success, and the file is not rewritten.
    if (span.first == std::string::npos) return true;
    if (key.empty()) {
        // The span starts after the header, so one line back takes the "[name]" line out too.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span.first - 1),
                    lines.begin() + static_cast<std::ptrdiff_t>(span.end));
    } else {
        std::size_t at = find_key(lines, span, key);
        if (at == std::string::npos) return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return write_lines(path_, file);
}

std::string local_path(std::string_view windows_path) {
    std::string out(windows_path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string user_settings_path(std::string_view name) {
    namespace fs = std::filesystem;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Without a usable XDG_CONFIG_HOME or HOME the settings go under the current folder.
    fs::path base = config && fs::path(config).is_absolute() ? fs::path(config)
                    : home && *home                          ? fs::path(home) / ".config"
                                                             : fs::current_path();
    return (base / "moltra" / name).string();
}

std::string window_settings_path() { return user_settings_path("Ventanas.cfg"); }

}  // namespace rt
