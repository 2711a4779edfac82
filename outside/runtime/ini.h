#pragma once
// INI files by section and key, as GETINI/PUTINI read and write them.
#include <mutex>
#include <string>
#include <string_view>

namespace rt {

// One INI file. Every call reads or rewrites the file so that several processes and threads see one
// another's writes; sections and keys compare without case. A value is read without the blanks
// around it and without enclosing double quotes; comments (";") and other lines are kept.
class IniFile {
public:
    explicit IniFile(std::string path);
    const std::string& path() const { return path_; }
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // Both answer false when the file could not be rewritten (the file is then left as it was).
    bool put(std::string_view section, std::string_view key, std::string_view value);
    bool remove(std::string_view section, std::string_view key);   // an empty key removes the section

private:
    std::string path_;
    mutable std::mutex mutex_;
};

// ".\Ventanas.cfg" style names: a leading ".\" is the current folder; backslashes become slashes.
std::string local_path(std::string_view windows_path);

// A per-user settings file of the program: $XDG_CONFIG_HOME/moltra/NAME, or ~/.config/moltra/NAME
// when XDG_CONFIG_HOME is not set (or not an absolute path). The folder is made on the first write.
std::string user_settings_path(std::string_view name);
// The per-user window settings (".\Ventanas.cfg"): the user's settings folder, not the folder the
// program was started from.
std::string window_settings_path();

}  // namespace rt
