#pragma once
// System parameters: the named, typed settings of the installation kept in xParametros, held by
// the process-wide parameter object XPARAM.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/value.h"

class Zorvo_Parametros {
public:
    // Answers of AskNew, Insert and CloseFile.
    static constexpr int kDone = 0;
    static constexpr int kFailed = 3;
    static constexpr int kCancelled = 5;
    static constexpr std::int16_t kDefaultDataSet = 1;

    // One parameter of the list. A "FOLDER" groups parameters and has no value.
    struct Entry {
        std::string id;              // upper case, without trailing blanks, at most 20 characters
        std::string description;
        std::string type;            // STRING INTEGER DATE TIME DECIMAL MEMO FOLDER
        std::string text_value;      // STRING: at most 40 characters
        std::int32_t integer_value = 0;
        rt::Date date_value = 0;
        rt::Time time_value = 0;
        rt::Decimal decimal_value;   // 4 places
        std::string memo_value;      // MEMO: at most 5000 characters
    };

    // Reads the list of the object's data set from xParametros on the calling thread's connection,
    // replacing the one held. 0, or the runtime error code (the list is then empty). Get loads the
    // list on its first use when no one has.
    int Load();

    // The parameter's value by name (case and trailing blanks do not count, nor characters past
    // the 20th): a text for STRING and MEMO (without trailing blanks), an integer for INTEGER, a
    // decimal for DECIMAL, a day number for DATE, a time for TIME; the empty value for FOLDER and
    // for a name the list lacks, after telling the user (an interactive object offers to add it).
    rt::Value Get(std::string_view name);
    // The value of the calling thread's current entry (the one Get found last) for a type.
    rt::Value GetTypedValue(std::string_view type);
    // Asks the user for the new parameter in the ask window. kDone, kFailed or kCancelled.
    int AskNew(std::string_view name);
    // Adds a parameter to the table and the list; value is read by the type. kDone or kFailed.
    int Insert(std::string_view id, std::string_view type, std::string_view description, const rt::Value& value);
    int Insert(std::string_view id, std::string_view type, std::string_view description, std::string_view text,
               const rt::Value& value, std::int16_t short_value, std::string_view long_text);
    int CloseFile();

    // When set, a missing name is offered for adding; when clear, it is only reported.
    void set_interactive(bool on) { interactive_ = on; }
    bool interactive() const { return interactive_; }
    // The data set the object serves: the list holds its parameters and new ones go there.
    void set_data_set(std::int16_t set) { data_set_ = set; }
    std::int16_t data_set() const { return data_set_; }

    // A copy of the list, in key order.
    std::vector<Entry> entries() const;
    // Puts an entry in the list, replacing one with the same id (callers that wrote its row).
    void put_entry(Entry entry);
    bool loaded() const;

private:
    void ensure_loaded();
    bool find(const std::string& key, Entry& out) const;
    rt::Value not_found(std::string_view name, const std::string& key, bool interactive);

    mutable std::mutex mutex_;
    std::map<std::string, Entry> list_;   // by id
    bool loaded_ = false;
    std::atomic<bool> interactive_{false};
    std::atomic<std::int16_t> data_set_{kDefaultDataSet};
};

// The parameter object of the process.
extern Zorvo_Parametros XPARAM;

namespace core {

// Writes the value of a parameter of XPARAM's data set, replacing its row, and updates the list.
// An existing parameter keeps its type and description (the text must read as that type: ISO
// dates, "HH:MM[:SS]" times); a new one is a STRING, or a MEMO when longer than 40 characters.
// An empty text clears the value. Answers why it could not, empty when it did.
std::string set_parameter(std::string_view name, std::string_view value);
// Why set_parameter would refuse the value, empty when it would write it; writes nothing.
std::string check_parameter(std::string_view name, std::string_view value);

}  // namespace core
