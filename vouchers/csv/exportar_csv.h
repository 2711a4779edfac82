#pragma once
// ExportarCsv: writes a delimited text file line by line from the current values of the fields its
// owner binds once, as "N" numbers ("N-20`4": 1.234,5000 right-aligned in 20), "D" dates
// (dd/mm/yyyy) or "T" texts. Cells are quoted as RFC 4180 says, so that a spreadsheet reads each
// back whole and as written; a text that a spreadsheet would take as a formula is written with a
// leading apostrophe. The lines go to a private file beside the destination, which takes the final
// name only when Close finds every line written: a failure leaves no part of a file under it.
// The writer knows no window: its owner asks its questions and tells its failures.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/value.h"

namespace datos {
class Field;
}

namespace vouchers {

// ".\Cbte.csv" as the owners name their files: the file in the folder "Tavolant" under the
// temporary folder ($TMPDIR, else /tmp), which is made when missing. Only the name's last part is
// kept, so that the file stays inside that folder. Empty, with the runtime error state saying why,
// when the folder cannot be made.
std::string export_file_name(std::string_view owner_name);

class ExportarCsv {
public:
    using Source = std::function<rt::Value()>;
    // Asked while an old file cannot be deleted, with why; true tries again.
    using Retry = std::function<bool(const std::string& why)>;

    ExportarCsv() = default;
    ~ExportarCsv();
    ExportarCsv(const ExportarCsv&) = delete;
    ExportarCsv& operator=(const ExportarCsv&) = delete;

    // Stores the settings (blanks count as no delimiter; a delimiter given means its cells are
    // always quoted), deletes the old file when asked (asking `retry` while that fails) and opens
    // the private file the lines go to. Without `delete_old` the old file's lines come first. 0,
    // or the runtime error code with error() saying why.
    int Init(std::string_view file_name, std::string_view separator, std::string_view number_delimiter,
             std::string_view text_delimiter, std::string_view date_delimiter, std::uint8_t delete_old,
             std::uint8_t header, const Retry& retry = {});
    // A column; the width, alignment and line number are taken and have no effect.
    void AddColumn(Source value, std::string_view header, char type, int width = 0, std::string_view align = "L",
                   int line = 0);
    void AddColumn(const datos::Field& field, std::string_view header, char type, int width = 0,
                   std::string_view align = "L", int line = 0);
    // The header line first while it is pending, then one line of the columns' current values. 0,
    // or the error code; after a failure every later line is refused with the same error.
    int WriteLine(int line = 0);
    // Ends the file: with every line written the file takes its final name; otherwise the private
    // file goes and the error is answered. The columns are emptied either way. 0 when the file is
    // in place (or the writer was never opened).
    int Close();

    const std::string& file_name() const { return file_name_; }
    const std::string& error() const { return error_; }
    bool is_open() const { return fd_ >= 0; }
    std::size_t lines() const { return lines_; }

    // The text of one cell as a line carries it (exposed for the owners' tests).
    std::string cell(const rt::Value& value, char type, bool delimited) const;

private:
    struct Column {
        Source value;
        std::string header;
        char type;
    };
    int fail(int code, std::string why);
    int flush();
    void append_quoted(std::string& out, std::string_view text, bool always) const;

    std::string file_name_, temp_name_, separator_, error_;
    bool number_quoted_ = false, text_quoted_ = false, date_quoted_ = false, header_pending_ = false;
    std::vector<Column> columns_;
    std::string buffer_;
    int fd_ = -1;
    int error_code_ = 0;
    std::size_t lines_ = 0;
};

// The closing question of an export ("¿Abrir el archivo?", caption "Apertura de Archivo"): opens
// the file, or its folder, with the desktop's opener, or nothing. A file or folder that cannot be
// opened is told.
void ask_to_open_export(std::string_view file_name);

}  // namespace vouchers
