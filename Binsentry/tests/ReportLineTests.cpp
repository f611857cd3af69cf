#include "Binsentry/ReportLine.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReportLine, WritesTheNameSoThatNoNameCanForgeALine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Foo.app", "offer Foo.app"},
        {"My App.APP", "offer My App.APP"},
        {"Café 日本.app", "offer Café 日本.app"},
        {"A.app\noffer B.app", "offer A.app\\x0aoffer B.app"},
        {"A\\x0a.app", "offer A\\\\x0a.app"},
        {std::string("\r\t\x7f.app"), "offer \\x0d\\x09\\x7f.app"},
        // Bytes that are not UTF-8: a lone byte, a truncated sequence, an overlong "/".
        {std::string("\xff.app"), "offer \\xff.app"},
        {std::string("\xe6\x97.app"), "offer \\xe6\\x97.app"},
        {std::string("\xc0\xaf.app"), "offer \\xc0\\xaf.app"},
        // C1 controls and the separators that a reader of Unicode takes for line ends, byte by byte.
        {std::string("a\xc2\x85"
                     "b.app"),
         "offer a\\xc2\\x85b.app"},
        {std::string("\xc2\x80\xc2\x9f\xc2\xa0.app"), "offer \\xc2\\x80\\xc2\\x9f\xc2\xa0.app"},
        {std::string("A.app\xe2\x80\xa8offer B.app\xe2\x80\xa9"),
         "offer A.app\\xe2\\x80\\xa8offer B.app\\xe2\\x80\\xa9"},
    };
    for (const auto& [name, line] : cases)
        EXPECT_EQ(binsentry::reportLine(name), line) << name;
}
