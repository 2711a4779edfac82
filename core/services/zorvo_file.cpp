#include "core/services/zorvo_file.h"

#include "outside/datos/table.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace core {

void ZorvoFile::Open() {
    Opened = 1;
    if (!FileMgr) return;
    FileMgr->Open();   // reporting open; its answer is not looked at
    FileMgr->UseFile(2);
}

std::string ZorvoFile::column_list(const datos::Record& record) {
    std::string columns;
    int last_size = 0;      // size of the last listed field
    int skip_size = 0;      // bytes of an overlaid field whose overlay members are skipped
    int skipped = 0;
    for (const datos::Field* f : record.fields()) {
        const datos::FieldInfo& info = f->info();
        if (info.type == datos::FieldType::Group) {
            // Members of a plain group are listed one by one; a group laid over a field hides them.
            if (info.over >= 0) {
                skip_size = last_size;
                skipped = 0;
            }
            continue;
        }
        if (info.type == datos::FieldType::String && info.over >= 0) {
            skipped = 0;
            continue;
        }
        if (skip_size != 0 && skipped < skip_size) {
            skipped += info.size;
            continue;
        }
        skip_size = 0;
        last_size = info.size;
        if (!columns.empty()) columns += ',';
        std::string label = f->label();
        auto colon = label.find(':');
        columns += colon == std::string::npos ? label : label.substr(colon + 1);
    }
    return columns;
}

int ZorvoFile::Query(std::string_view condition, const db::Params& params) {
    if (!FileMgr) return rt::kFileNotOpen;
    const datos::TableDef& table = FileMgr->table();
    std::string statement = "SELECT " + column_list(table.prototype()) + " FROM " +
                            std::string(rt::clip(table.sql_name()));
    std::string_view where = rt::clip(condition);
    if (!where.empty()) statement += " WHERE " + std::string(where);

    int code;
    std::string code_text, file_code, file_text;
    if (statement.size() > kMaxStatement) {
        // Sending a cut statement would run some other query; refuse it whole.
        code = rt::kFileSystemError;
        code_text = rt::error_text_of(code);
        file_text = "la sentencia tiene " + std::to_string(statement.size()) + " caracteres; el límite es " +
                    std::to_string(kMaxStatement);
        rt::set_error(code, {}, file_text);
    } else {
        code = FileMgr->SetSQL(statement, params);
        if (code == 0) return 0;
        const rt::ErrorState& e = FileMgr->LastError();
        code_text = e.text;
        file_code = e.file_code;
        file_text = e.file_text;
    }
    rt::set_clipboard(statement);
    rt::message("ERROR EN EL Query. |Error: " + std::to_string(code) + " - " + std::string(rt::clip(code_text)) +
                "|Error de Archivo: " + std::string(rt::clip(file_code)) + " - " + std::string(rt::clip(file_text)));
    return code;
}

int ZorvoFile::Next() {
    if (!FileMgr) return rt::kFileNotOpen;
    int code = FileMgr->TryNext();
    if (code == 0 || code == rt::kRecordNotAvailable) return code;
    const rt::ErrorState& e = FileMgr->LastError();
    rt::message("ERROR EN EL NEXT del ZorvoFile. Arcvhivo:  " + std::string(rt::clip(FileMgr->table().name())) + "|" +
                std::string(rt::clip(e.text)) + "|" + std::string(rt::clip(e.file_text)));
    return code;
}

void ZorvoFile::Close() {
    if (Opened == 1 && FileMgr) FileMgr->Close();
}

}  // namespace core
