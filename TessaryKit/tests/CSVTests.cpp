/*
 * Fixes which fields the CSV writer quotes and how forgiving the reader is with stray quotes and
 * line ends, then reads the writer's output back.
 */
#include "TessaryKit/text/CSV.h"

#include <gtest/gtest.h>

namespace CSV = tessary::CSV;
using Rows = std::vector<CSV::Row>;

TEST(CSV, WritesTheRFCForm)
{
    EXPECT_EQ(CSV::text({}), "");
    EXPECT_EQ(CSV::text({{"a", "b"}}), "a,b\r\n");
    EXPECT_EQ(CSV::text({{"a"}, {}, {"", "c"}}), "a\r\n\r\n,c\r\n");
    // Only a quote, comma, CR or LF brings quotes around a field; a space does not.
    const std::pair<const char*, const char*> fields[] = {
        {"a\"b", "\"a\"\"b\""},   {"a,b", "\"a,b\""}, {"a\nb", "\"a\nb\""},         {"a\rb", "\"a\rb\""},
        {"a\r\nb", "\"a\r\nb\""}, {"", ""},           {"plain text", "plain text"}, {"\"", "\"\"\"\""},
    };
    for (auto [value, written] : fields)
        EXPECT_EQ(CSV::field(value), written) << value;
}

TEST(CSV, ReadsFieldsQuotesAndLineEnds)
{
    // A quote inside a field switches quoting on without starting a new field, so a"b,c"d is the
    // single field ab,cd. A final line end adds no row.
    const std::pair<const char*, Rows> cases[] = {
        {"", {}},
        {"\r\n", {{""}}},
        {"a,b,", {{"a", "b", ""}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {"\"a\"\"b\"", {{"a\"b"}}},
        {"a\"b,c\"d", {{"ab,cd"}}},
        {"\"x\ny\",z\r\n", {{"x\ny", "z"}}},
        {"\"unterminated,field", {{"unterminated,field"}}},
        {"\"\",a", {{"", "a"}}},
        {"\"a\"b\"\"c", {{"abc"}}}, // the second quote pair opens and closes at once
        {"\"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CSV::rows(text), expected) << text;

    const Rows table{{"1", "x"}, {"2", "y"}};
    for (const char* text : {"1,x\n2,y\n", "1,x\r2,y\r", "1,x\r\n2,y\r\n", "1,x\n2,y"})
        EXPECT_EQ(CSV::rows(text), table) << text;
}

TEST(CSV, ReadsBackWhatItWrites)
{
    // No row here is empty: {} is written as a bare line end, which reads back as a row with one
    // empty field.
    const Rows tables[] = {
        {{"a\"b", "c,d", "e\r\nf", "g\rh", "i\nj"}},
        {{"caf\u00E9", "", "\xFF bytes"}, {"x"}},
        {{"", ""}, {"only"}},
    };
    for (const auto& table : tables)
        EXPECT_EQ(CSV::rows(CSV::text(table)), table) << CSV::text(table);
}
