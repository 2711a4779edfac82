/*
 * Builds a delimited file under a private name and gives it the destination name at the end. The
 * order is Init, AddColumn, one WriteLine per row, then Close; Init empties the columns, so any
 * bound earlier are lost. WriteLine asks each bound source for its value, cell turns it into text,
 * append_quoted quotes it, and flush sends the shared buffer to the descriptor. The first error
 * stays in error_code_, stops later lines and makes Close remove the private file instead of
 * renaming it. Two free functions choose the path beforehand and offer to open the result.
 */
#include "vouchers/csv/exportar_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "outside/datos/client_services.h"
#include "outside/datos/record.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/files.h"
#include "outside/runtime/message.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/text.h"

namespace vouchers {

namespace {

namespace fs = std::filesystem;

// A threshold, not a cap: WriteLine tests it after adding a whole line, so the buffer can grow
// past 65536 bytes.
constexpr std::size_t kFlushAt = 1 << 16;

std::string trimmed_delimiter(std::string_view d) { return std::string(rt::clip(d)); }

// "N-20`4": four places, comma for the decimal point, period between thousands, right-aligned in
// 20; a number wider than that is written whole.
std::string number_text(const rt::Decimal& d) {
    const std::string plain = d.rounded(4).to_string();   // "-1234.5000"
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t point = plain.find('.');
    const std::string whole = plain.substr(start, (point == std::string::npos ? plain.size() : point) - start);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Counted from the right: in "1234567" periods go before i = 1 and i = 4, with 6 and 3
        // digits left, giving 1.234.567. The test on i keeps "123456" from starting with a period.
        if (i > 0 && (whole.size() - i) % 3 == 0) out += '.';
        out += whole[i];
    }
    out += ',';
    out += point == std::string::npos ? std::string("0000") : plain.substr(point + 1);
    if (out.size() < 20) out.insert(0, 20 - out.size(), ' ');
    return out;
}

// "d06": dd/mm/yyyy; no date is an empty cell.
std::string date_text(rt::Date date) {
    if (date == 0) return {};
    const rt::Ymd d = rt::ymd_of(date);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

// A number in a value: a numeric value, or a text that reads as one.
std::optional<rt::Decimal> number_in(const rt::Value& v, std::string_view text) {
    if (v.is_number()) return v.decimal();
    return rt::Decimal::parse(rt::trim_left(text));
}

// What a spreadsheet would read as a formula (or a command) rather than as the text.
bool formula_like(std::string_view text) {
    if (text.empty()) return false;
    const char c = text.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

std::string export_file_name(std::string_view owner_name) {
    std::string_view name = owner_name;
    // Both slashes count, so ".\..\..\etc/x.csv" is cut to "x.csv". A bare "." or ".." has none to
    // cut at and is refused below, since it would name a folder.
    if (const std::size_t cut = name.find_last_of("\\/"); cut != std::string_view::npos) name = name.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") {
        rt::set_error(rt::kInvalidFileName, {}, "Nombre de archivo de exportación inválido: " + std::string(owner_name));
        return {};
    }
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / "Tavolant";
    if (ec || CREATEDIRECTORY(folder.string()) != 0) {
        if (ec) rt::set_error(rt::kFileSystemError, std::to_string(ec.value()), ec.message(), folder.string());
        return {};
    }
    return (folder / std::string(name)).string();
}

ExportarCsv::~ExportarCsv() {
    // An export dropped without Close is discarded: the private file goes and no rename takes
    // place.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_name_.c_str());
    }
}

int ExportarCsv::fail(int code, std::string why) {
    // The first failure wins; later calls get its code back, so the cause is not hidden by what
    // follows from it.
    if (error_code_ == 0) {
        error_code_ = code;
        error_ = std::move(why);
    }
    return error_code_;
}

int ExportarCsv::Init(std::string_view file_name, std::string_view separator, std::string_view number_delimiter,
                      std::string_view text_delimiter, std::string_view date_delimiter, std::uint8_t delete_old,
                      std::uint8_t header, const Retry& retry) {
    // Must come before the resets: for an export still open, Close needs the old error_code_ to
    // choose between renaming and removing, and the old file_name_ to rename to.
    Close();
    error_code_ = 0;
    error_.clear();
    lines_ = 0;
    file_name_ = std::string(file_name);
    separator_ = trimmed_delimiter(separator);
    number_quoted_ = !trimmed_delimiter(number_delimiter).empty();
    text_quoted_ = !trimmed_delimiter(text_delimiter).empty();
    date_quoted_ = !trimmed_delimiter(date_delimiter).empty();
    header_pending_ = header != 0;
    if (file_name_.empty()) return fail(rt::kInvalidFileName, "No se indicó el archivo de exportación.");

    std::string earlier;
    if (delete_old) {
        // A missing old file (ENOENT) counts as deleted. When retry is absent or answers false the
        // loop ends without an error, and the rename in Close is left to replace the old file.
        while (::unlink(file_name_.c_str()) != 0 && errno != ENOENT) {
            const std::string why = std::string(std::strerror(errno)) + ": " + file_name_;
            if (!retry || !retry(why)) break;
        }
    } else if (fs::exists(fs::symlink_status(file_name_))) {
        if (const int rc = rt::read_file(file_name_, earlier, rt::Links::Refuse))
            return fail(rc, rt::error_state().file_text);
    }

    // The private file beside the destination, so that the rename at Close stays on its disk.
    const fs::path final_path(file_name_);
    std::string pattern = (final_path.parent_path() / ("." + final_path.filename().string() + ".XXXXXX")).string();
    // mkostemp overwrites the X's in pattern, which then holds the real name. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(rt::kAccessDenied, std::string(std::strerror(errno)) + ": " + file_name_);
    fd_ = fd;
    temp_name_ = pattern;
    buffer_ = std::move(earlier);
    return flush();
}

void ExportarCsv::AddColumn(Source value, std::string_view header, char type, int, std::string_view, int) {
    columns_.push_back(Column{std::move(value), std::string(header), type});
}

void ExportarCsv::AddColumn(const datos::Field& field, std::string_view header, char type, int width,
                            std::string_view align, int line) {
    // Captured by reference so that each line reads the field as it is then; the field must stay
    // alive for as long as lines are written.
    AddColumn([&field] { return field.get(); }, header, type, width, align, line);
}

void ExportarCsv::append_quoted(std::string& out, std::string_view text, bool always) const {
    // The check for an empty separator is needed because find reports an empty string at position
    // 0 of every text, which would quote every cell.
    const bool needs = always || text.find_first_of("\"\r\n") != std::string_view::npos ||
                       (!separator_.empty() && text.find(separator_) != std::string_view::npos);
    if (!needs) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string ExportarCsv::cell(const rt::Value& value, char type, bool delimited) const {
    std::string text = value.text();
    text.resize(rt::clip(text).size());
    std::string shown;
    bool formatted = false;
    if (type == 'N' || type == 'D') {
        if (const auto n = number_in(value, text)) {
            shown = type == 'N' ? number_text(*n) : date_text(static_cast<rt::Date>(n->to_integer()));
            formatted = true;
        }
    }
    // Text that was not formatted is the only kind to get the apostrophe: -7 in an 'N' column
    // stays a number, while "-2+3" becomes "'-2+3". It is added before quoting, so it lands inside
    // the quotes.
    if (!formatted) shown = formula_like(text) ? "'" + text : std::move(text);
    std::string out;
    append_quoted(out, shown, delimited);
    return out;
}

int ExportarCsv::flush() {
    for (std::size_t done = 0; done < buffer_.size();) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            // A write can be interrupted or take just part of the buffer; EINTR tries the same
            // bytes again, and done advances by what was accepted.
            if (errno == EINTR) continue;
            buffer_.clear();
            return fail(rt::kFileSystemError, std::string(std::strerror(errno)) + ": " + file_name_);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return 0;
}

int ExportarCsv::WriteLine(int) {
    if (error_code_ != 0) return error_code_;
    if (fd_ < 0) return fail(rt::kFileNotOpen, "El archivo de exportación no está abierto: " + file_name_);
    if (header_pending_) {
        header_pending_ = false;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i) buffer_ += separator_;
            append_quoted(buffer_, rt::clip(columns_[i].header), text_quoted_);
        }
        buffer_ += "\r\n";
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) buffer_ += separator_;
        const Column& c = columns_[i];
        const bool delimited = c.type == 'N' ? number_quoted_ : c.type == 'D' ? date_quoted_ : text_quoted_;
        buffer_ += cell(c.value(), c.type, delimited);
    }
    buffer_ += "\r\n";
    // Counts rows without the header; some may still be waiting in buffer_.
    ++lines_;
    return buffer_.size() >= kFlushAt ? flush() : 0;
}

int ExportarCsv::Close() {
    columns_.clear();
    if (fd_ < 0) return error_code_;
    if (error_code_ == 0) flush();
    // Called even after an error, to release the descriptor. A write error reported this late
    // still prevents the rename.
    if (::close(fd_) != 0 && error_code_ == 0)
        fail(rt::kFileSystemError, std::string(std::strerror(errno)) + ": " + file_name_);
    fd_ = -1;
    if (error_code_ == 0 && ::rename(temp_name_.c_str(), file_name_.c_str()) != 0)
        fail(rt::kAccessDenied, std::string(std::strerror(errno)) + ": " + file_name_);
    if (error_code_ != 0) ::unlink(temp_name_.c_str());
    temp_name_.clear();
    return error_code_;
}

void ask_to_open_export(std::string_view file_name) {
    const fs::path path{std::string(file_name)};
    const std::string folder = path.parent_path().string();
    const int answer = rt::choose("¿Abrir el archivo?|||Archivo Generado: " + path.filename().string() +
                                      "|Carpeta Destino: " + folder + "/||",
                                  "Apertura de Archivo", rt::Icon::Question,
                                  "&Abrir Archivo|&Mostrar en Carpeta|Ca&ncelar", 3);
    // Starts true so that cancelling, which opens nothing, shows no failure message.
    bool opened = true;
    if (answer == 1) opened = rt::open_own_file(file_name);
    else if (answer == 2) opened = rt::open_own_folder(folder);
    if (!opened) rt::message(rt::error_state().file_text, "Apertura de Archivo", rt::Icon::Exclamation);
}

}  // namespace vouchers
