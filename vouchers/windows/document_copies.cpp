/*
 * Prepares what is needed to take in and show attached documents: normalised extensions, a size
 * limit read from a parameter, and temporary copies for a viewer. The free functions keep no
 * state, while the copies share a folder path and a running number held by their object. The first
 * write makes the folder, later ones reuse it and the destructor removes it. A failed system call
 * in write comes back as an empty path and a text in the caller's error argument.
 */
#include "vouchers/windows/document_copies.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/services/parameters.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/text.h"

namespace vouchers {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 18> kViewable{
    ".PDF", ".JPG", ".JPEG", ".PNG", ".GIF", ".BMP", ".TIF", ".TIFF", ".TXT",
    ".CSV", ".ODT", ".ODS", ".DOC", ".DOCX", ".XLS", ".XLSX", ".RTF", ".XML"};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string document_extension(std::string_view file_name) {
    const fs::path name = fs::path(std::string(file_name)).filename();
    const std::string ext = name.extension().string();
    if (ext.size() <= 1) return {};
    return std::string(rt::first_chars(upper(ext), 20));
}

std::string viewable_extension(std::string_view stored) {
    const std::string ext = upper(rt::clip(stored));
    return std::find(kViewable.begin(), kViewable.end(), ext) != kViewable.end() ? ext : std::string();
}

std::int64_t document_size_limit() {
    const rt::Value v = XPARAM.Get("Adj_Size");
    const auto d = rt::Decimal::parse(rt::clip(rt::trim_left(v.text())));
    long long kilobytes = d ? d->truncated().to_integer() : 0;
    // Zero and negative settings share the default, which gives 1,024,000 bytes; "2.7" is cut to 2
    // and gives 2,000.
    if (kilobytes <= 0) kilobytes = 1024;
    return static_cast<std::int64_t>(kilobytes) * 1000;
}

ViewCopies::~ViewCopies() {
    if (folder_.empty()) return;
    // The error_code form reports a failed removal without throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string ViewCopies::write(std::string_view stored_extension, std::string_view bytes, std::string& error) {
    if (folder_.empty()) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "moltra-documentos-XXXXXX").string();
        // mkdtemp makes the folder 0700: only this user reads the copies.
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            error = std::string("no se pudo crear la carpeta temporal: ") + std::strerror(ec ? ec.value() : errno);
            return {};
        }
        // Set only on success, so after a failure the next write tries again.
        folder_ = pattern;
    }
    const std::string ext = viewable_extension(stored_extension);
    // A name that stands already (a copy still open, anything put there) is passed over, never
    // written through.
    for (int tries = 0; tries < 1000; ++tries) {
        // The number moves on even when the name is taken, so one object never tries a name twice.
        const std::string path = (fs::path(folder_) / ("TempDoc-" + std::to_string(next_++) + ext)).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = std::string(std::strerror(errno)) + ": " + path;
            return {};
        }
        // One call may take fewer bytes than asked, so the loop goes on from done; empty input
        // leaves an empty file.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string(std::strerror(errno)) + ": " + path;
                ::close(fd);
                ::unlink(path.c_str());
                return {};
            }
            done += static_cast<std::size_t>(n);
        }
        // A delayed write error can surface at close, so the copy counts only once this succeeds.
        if (::close(fd) != 0) {
            error = std::string(std::strerror(errno)) + ": " + path;
            ::unlink(path.c_str());
            return {};
        }
        return path;
    }
    error = "no queda un nombre libre en " + folder_;
    return {};
}

}  // namespace vouchers
