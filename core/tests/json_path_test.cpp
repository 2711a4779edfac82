#include "core/services/json_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kReply =
    R"({"status":"200","message":"ok","data":{"Flag_Carga_Exitosa":1,"Mensaje":"Listo"}})";

struct Case {
    const char* json;
    std::string path;
    std::string expected;
    const char* why;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.path << ": " << c.why; }

class JsonPathValues : public ::testing::TestWithParam<Case> {};

TEST_P(JsonPathValues, ReadsValueAtPath) {
    const Case& c = GetParam();
    JsonPathClass reader;
    reader.SetJson(c.json);
    EXPECT_EQ(reader.GetValue(c.path), c.expected) << c.why;
}

const std::string kLongText(600, 'x');
const std::string kLongReply = R"({"m":")" + kLongText + R"("})";
// The key "late" starts past the 2000th character, so the cut text no longer holds it.
const std::string kPastCut = R"({"pad":")" + std::string(1995, 'p') + R"(","late":"1"})";

INSTANTIATE_TEST_SUITE_P(
    Replies, JsonPathValues,
    ::testing::Values(
        Case{kReply, "status", "200", "quoted number"},
        Case{kReply, "message", "OK", "values come back upper-cased"},
        Case{kReply, "data.Flag_Carga_Exitosa", "1", "number inside an object"},
        Case{kReply, "data.Mensaje", "LISTO", "text inside an object"},
        Case{kReply, "DATA.mensaje  ", "LISTO", "path case and trailing blanks do not count"},
        Case{kReply, "  data.Mensaje", "LISTO", "leading blanks of the first step do not count"},
        Case{kReply, "missing", "", "missing key"},
        Case{kReply, "nothing.Mensaje", "", "missing object"},
        Case{R"({"data": {"x":1}})", "data.x", "", "a blank between colon and brace hides the object"},
        Case{R"({"inner":{"id":"5"},"id":"9"})", "id", "5", "first occurrence, at any depth"},
        Case{R"({"a":"","b":"x"})", "a", ",", "an empty text value skips both of its quotes"},
        Case{R"({"a":"x","n": 42 })", "n", "42", "last number runs to the brace, blanks removed"},
        Case{R"({"a":{"b":{"c":7}}})", "a.b.c", "7", "paths of any depth"},
        Case{R"({"m":"say \"hi\" now","n":1})", "m", R"(SAY \"HI\" NOW)",
             "an escaped quote belongs to the value"},
        Case{R"({"m":"a\\","n":1})", "m", R"(A\\)", "an escaped backslash does not escape the quote"},
        Case{R"({"m":"padded  ","n":1})", "m", "PADDED  ", "a text value keeps its trailing blanks"},
        Case{R"({"m":"ñandú"})", "m", "ÑANDÚ", "accented letters are upper-cased too"},
        Case{R"({"m":"never ends)", "m", "", "malformed reply"},
        // An object's inside has lost its closing brace: its last number runs to the end.
        Case{R"({"data":{"a":"x","n":5}})", "data.n", "5", "last number of an inner object"},
        Case{kLongReply.c_str(), "m", std::string(500, 'X'), "values are cut at 500 characters"},
        Case{kPastCut.c_str(), "late", "", "the reply is cut at 2000 characters before searching"}));

TEST(JsonPathObject, ReturnsInsideOfNamedObject) {
    JsonPathClass reader;
    reader.SetJson(kReply);
    EXPECT_EQ(reader.GetObject("DATA"), R"("FLAG_CARGA_EXITOSA":1,"MENSAJE":"LISTO")");
    EXPECT_EQ(reader.GetObject("data"), "") << "the stored text is upper-cased, the name is not";

    reader.SetJson(R"({"a":{"b":{"c":1},"d":2},"e":3})");
    EXPECT_EQ(reader.GetObject("A"), R"("B":{"C":1},"D":2)") << "nested braces are balanced";

    reader.SetJson(R"({"a":{"b":{"c":1})");
    EXPECT_EQ(reader.GetObject("A"), "") << "unbalanced object";
}

TEST(JsonPathObject, KeepsReplyUpperCasedAndClipped) {
    JsonPathClass reader;
    reader.SetJson(R"({"a":"b"}   )");
    EXPECT_EQ(reader.JSONSTRING, R"({"A":"B"})");
    reader.SetJson(std::string(2500, 'a'));
    EXPECT_EQ(reader.JSONSTRING, std::string(2000, 'A'));
}

}  // namespace
