#include "platform/base/UUID.h"
#include "platform/json/JSON.h"
#include "platform/time/Date.h"

#include <gtest/gtest.h>

using platform::Date;
using platform::DecodingError;
using platform::JSON;
namespace json = platform::json;

TEST(Date, WritesAndReadsISO8601)
{
    const std::pair<Date, const char*> cases[] = {
        {Date{0}, "1970-01-01T00:00:00Z"},
        {Date{1'709'208'000}, "2024-02-29T12:00:00Z"},
        {Date{1'709'208'000.25}, "2024-02-29T12:00:00.25Z"},
        {Date::distantPast(), "0000-12-30T00:00:00Z"}, // proleptic Gregorian; the Mac shows it as Julian 0001-01-01
        {Date::distantFuture(), "4001-01-01T00:00:00Z"},
        {Date{-0.5}, "1969-12-31T23:59:59.5Z"},
    };
    for (auto [date, text] : cases) {
        EXPECT_EQ(date.iso8601(), text);
        EXPECT_EQ(Date::parseISO8601(text), date) << text;
    }
    EXPECT_EQ(Date::parseISO8601("2024-02-29T14:00:00+02:00"), Date{1'709'208'000});
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-02-29", "2024-02-29T12:00:00", "2024-02-29T12:00:00Zx", "x"})
        EXPECT_FALSE(Date::parseISO8601(bad)) << bad;
}

TEST(Date, RoundTripsEveryDoubleThroughText)
{
    for (double seconds : {1'734'000'000.123456789, 1'734'000'000.000000119, 978'307'200.1, -12'345.678901})
        EXPECT_EQ(Date::parseISO8601(Date{seconds}.iso8601())->secondsSince1970, seconds);
}

TEST(JSONCoding, ReportsTheKindOfFault)
{
    auto kindOf = [](auto decodeCall) {
        try {
            decodeCall();
        } catch (const DecodingError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "decoded";
        return DecodingError::Kind::dataCorrupted;
    };
    const JSON object = JSON::parse(R"({"a":1,"s":"x","n":null,"big":-1})");
    EXPECT_EQ(kindOf([&] { json::field<int>(object, "missing"); }), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(kindOf([&] { json::field<std::string>(object, "a"); }), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(kindOf([&] { json::field<int>(object, "n"); }), DecodingError::Kind::valueNotFound);
    EXPECT_EQ(kindOf([&] { json::field<std::uint32_t>(object, "big"); }), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(kindOf([&] { platform::decodeJSON<int>("{"); }), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(json::field<std::optional<int>>(object, "n"), std::nullopt);
    EXPECT_EQ(json::field<std::optional<int>>(object, "missing"), std::nullopt);
    EXPECT_EQ(json::field<std::optional<int>>(object, "a"), 1);
}

TEST(JSONCoding, ComposesContainersDatesAndData)
{
    JSON value = JSON::object();
    json::put(value, "z", std::vector<int>{3, 1});
    json::put(value, "when", Date{1'709'208'000});
    json::put(value, "data", platform::Bytes{0, 1, 2, 250});
    json::put(value, "absent", std::optional<int>{});
    EXPECT_EQ(json::dump(value), R"({"data":"AAEC+g==","when":"2024-02-29T12:00:00Z","z":[3,1]})");
    EXPECT_EQ(json::field<platform::Bytes>(value, "data"), (platform::Bytes{0, 1, 2, 250}));
    EXPECT_EQ(json::field<Date>(value, "when"), Date{1'709'208'000});
    // A number is the Mac coder's default date form: seconds since 2001.
    EXPECT_EQ(json::decode<Date>(JSON(0)), Date{978'307'200});
    for (const char* text : {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg=="})
        EXPECT_EQ(json::encodeBase64(json::decodeBase64(text)), text);
    EXPECT_THROW(json::decodeBase64("Zm9"), DecodingError);
    EXPECT_THROW(json::decodeBase64("Z=9v"), DecodingError);
}

TEST(UUIDs, AreRandomAndReadBack)
{
    const auto a = platform::UUID::random(), b = platform::UUID::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.string().size(), 36u);
    EXPECT_EQ(a.string()[14], '4');
    EXPECT_EQ(platform::UUID::parse(a.string()), a);
    EXPECT_EQ(platform::UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_FALSE(platform::UUID::parse("E621E1F8C36C495A93FC0C247A3E6E5F"));
    EXPECT_FALSE(platform::UUID::parse("G621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
}

TEST(JSONCoding, TheISO8601DateCodingWritesWholeSecondsAndReadsTextOnly)
{
    {
        const json::DateCodingScope scope(json::DateCoding::iso8601);
        EXPECT_EQ(json::encode(Date{1'709'208'000.75}), JSON("2024-02-29T12:00:00Z"));
        EXPECT_EQ(json::encode(Date{-0.5}), JSON("1969-12-31T23:59:59Z"));
        EXPECT_THROW(json::decode<Date>(JSON(0)), DecodingError);
        EXPECT_EQ(json::decode<Date>(JSON("2024-02-29T12:00:00Z")), Date{1'709'208'000});
    }
    // The scope ends with the thread's coding as it was.
    EXPECT_EQ(json::dateCoding(), json::DateCoding::standard);
    EXPECT_EQ(json::encode(Date{1'709'208'000.75}), JSON("2024-02-29T12:00:00.75Z"));
}
