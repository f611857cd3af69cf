/*
 * Pins down how dates, JSON values, base64 and UUIDs turn into text and back, and which input is
 * refused. Dates are tried first by themselves, then through the JSON coder, which refuses a date
 * that has no ISO 8601 text. Faults in reading surface as `DecodingError` with a kind, faults in
 * writing as `EncodingError`. The coder's date form is state of the thread: a `DateCodingScope`
 * changes it, and the tests hold one in an inner block so that later checks see the standard form
 * again.
 */
#include "platform/base/UUID.h"
#include "platform/json/JSON.h"
#include "platform/time/Date.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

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
    // Each pair is checked both ways. For -0.5 the text names the earlier second, 23:59:59, and
    // its fraction counts forward from there.
    for (auto [date, text] : cases) {
        EXPECT_EQ(date.iso8601(), text);
        EXPECT_EQ(Date::parseISO8601(text), date) << text;
    }
    // The offset is taken off: 14:00 at +02:00 is 12:00 in UTC.
    EXPECT_EQ(Date::parseISO8601("2024-02-29T14:00:00+02:00"), Date{1'709'208'000});
    // In turn: a leap day in a common year, no time, no zone, a character too many, and no date at
    // all.
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-02-29", "2024-02-29T12:00:00", "2024-02-29T12:00:00Zx", "x"})
        EXPECT_FALSE(Date::parseISO8601(bad)) << bad;
}

TEST(Date, ReadsOnlyWhatItCanWriteBack)
{
    // The first and last moments with a four-digit year in UTC, however the text gets there.
    const std::pair<const char*, const char*> kept[] = {
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-01-01T00:01:00+00:01", "0000-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T22:59:59-01:00", "9999-12-31T23:59:59Z"},
    };
    for (auto [text, written] : kept)
        EXPECT_EQ(Date::parseISO8601(text)->iso8601(), written) << text;
    // An offset or a fraction that carries the moment out of those years would be written as a text
    // no reader takes ("-001-12-31T23:59:00Z", "10000-01-01T00:00:00Z"); such a text is not read.
    for (const char* text : {"0000-01-01T00:00:00+00:01", "9999-12-31T23:00:00-01:00", "9999-12-31T23:59:60Z",
                             "9999-12-31T23:59:59.99999999999Z"})
        EXPECT_FALSE(Date::parseISO8601(text)) << text;

    // Dates beyond those years, or not a number, have no text at all rather than a wrong one.
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    // Doubles of this size lie about 0.00003 apart, so 253402300799.9999999999 is stored as
    // 253402300800, the first second of year 10000. -62167219200.5 is half a second before year 0.
    for (double seconds : {1e18, -1e18, 1e300, -62'167'219'200.5, 253'402'300'800.0, 253'402'300'799.9999999999, nan,
                           infinity, -infinity})
        EXPECT_FALSE(Date{seconds}.iso8601()) << seconds;
    EXPECT_EQ(Date{-62'167'219'200}.iso8601(), "0000-01-01T00:00:00Z");
}

TEST(Date, RoundTripsEveryDoubleThroughText)
{
    // The comparison is exact. Near 1.7 billion, neighbouring doubles are about 0.00000024 apart,
    // so a text cut at microseconds could read back as another number.
    for (double seconds : {1'734'000'000.123456789, 1'734'000'000.000000119, 978'307'200.1, -12'345.678901})
        EXPECT_EQ(Date::parseISO8601(*Date{seconds}.iso8601())->secondsSince1970, seconds);
}

TEST(JSONCoding, ReportsTheKindOfFault)
{
    // Returns the kind of the error that the call throws. A call that throws nothing has already
    // failed the test through ADD_FAILURE; the value returned then only satisfies the return type.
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
    // -1 is a number, so the type matches; it is the range of the unsigned type that it breaks.
    EXPECT_EQ(kindOf([&] { json::field<std::uint32_t>(object, "big"); }), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(kindOf([&] { platform::decodeJSON<int>("{"); }), DecodingError::Kind::dataCorrupted);
    // For an optional, null and a missing key both read as nothing, where a plain int reports two
    // different faults.
    EXPECT_EQ(json::field<std::optional<int>>(object, "n"), std::nullopt);
    EXPECT_EQ(json::field<std::optional<int>>(object, "missing"), std::nullopt);
    EXPECT_EQ(json::field<std::optional<int>>(object, "a"), 1);
}

TEST(JSONCoding, ComposesContainersDatesAndData)
{
    JSON value = JSON::object();
    json::put(value, "z", std::vector<int>{3, 1});
    json::put(value, "when", Date{1'709'208'000});
    // The last byte, 250, makes the base64 text contain "+", which tells the standard alphabet
    // from the one for URLs.
    json::put(value, "data", platform::Bytes{0, 1, 2, 250});
    // An empty optional writes no key at all, not a null; the text below has only three keys, in
    // sorted order.
    json::put(value, "absent", std::optional<int>{});
    EXPECT_EQ(json::dump(value), R"({"data":"AAEC+g==","when":"2024-02-29T12:00:00Z","z":[3,1]})");
    EXPECT_EQ(json::field<platform::Bytes>(value, "data"), (platform::Bytes{0, 1, 2, 250}));
    EXPECT_EQ(json::field<Date>(value, "when"), Date{1'709'208'000});
    // A number is the Mac coder's default date form: seconds since 2001.
    EXPECT_EQ(json::decode<Date>(JSON(0)), Date{978'307'200});
    // These stand for 0 to 4 bytes, so both lengths of padding and none are covered.
    for (const char* text : {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg=="})
        EXPECT_EQ(json::encodeBase64(json::decodeBase64(text)), text);
    // Three characters are no full group of four, and padding may not stand inside a group.
    EXPECT_THROW(json::decodeBase64("Zm9"), DecodingError);
    EXPECT_THROW(json::decodeBase64("Z=9v"), DecodingError);
}

TEST(JSONCoding, NumbersBeyondTheirTypeAreCorrupted)
{
    // Unlike `kindOf` above, this yields false both for a value that decodes and for a fault of
    // another kind.
    auto refused = [](auto decodeCall) {
        try {
            decodeCall();
        } catch (const DecodingError& error) {
            return error.kind() == DecodingError::Kind::dataCorrupted;
        }
        return false;
    };
    // Written as doubles, the first value past each type's range: converting them would be undefined.
    const std::pair<const char*, std::function<void(const JSON&)>> cases[] = {
        {"9223372036854775808.0", [](const JSON& v) { json::decode<std::int64_t>(v); }},
        {"1e300", [](const JSON& v) { json::decode<std::int64_t>(v); }},
        {"18446744073709551616.0", [](const JSON& v) { json::decode<std::uint64_t>(v); }},
        {"-1.0", [](const JSON& v) { json::decode<std::uint64_t>(v); }},
        {"2147483648.0", [](const JSON& v) { json::decode<std::int32_t>(v); }},
        {"9223372036854775808", [](const JSON& v) { json::decode<std::int64_t>(v); }},
        // Seconds since 2001 that no ISO 8601 text could write back.
        {"1e300", [](const JSON& v) { json::decode<Date>(v); }},
        {"-1e300", [](const JSON& v) { json::decode<Date>(v); }},
        {"1e18", [](const JSON& v) { json::decode<Date>(v); }},
    };
    for (const auto& [text, decodeCall] : cases)
        EXPECT_TRUE(refused([&] { decodeCall(JSON::parse(text)); })) << text;
    // The last values inside the range still read.
    EXPECT_EQ(json::decode<std::int64_t>(JSON::parse("9223372036854774784.0")), 9'223'372'036'854'774'784);
    // The lower bound, -2^63, is exactly a double and so must read. Above, 2^63 itself is out of
    // range, and the largest double below it is 1024 less.
    EXPECT_EQ(json::decode<std::int64_t>(JSON::parse("-9223372036854775808.0")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(json::decode<std::int32_t>(JSON::parse("-2147483648.0")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(json::decode<Date>(JSON(0)), Date{978'307'200});
}

TEST(JSONCoding, RefusesToWriteWhatWouldReadBackDifferent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    JSON notUTF8Key = JSON::object();
    // The byte 0xC0 never occurs in UTF-8.
    notUTF8Key["\xC0\xC0"] = 1;
    // The values are made by functions so that encoding runs inside EXPECT_THROW: the error may
    // come from `encode` or only from `dump`.
    const std::pair<const char*, std::function<JSON()>> cases[] = {
        {"NaN", [&] { return json::encode(nan); }},
        {"infinity",
         [&] {
             return json::encode(std::vector<double>{1, infinity});
         }},
        {"minus infinity",
         [&] {
             return json::encode(std::map<std::string, double>{{"a", -infinity}});
         }},
        {"text that is not UTF-8", [] { return json::encode(std::string("caf\xE9")); }},
        {"a key that is not UTF-8", [&] { return notUTF8Key; }},
        {"a date of 10^18 seconds", [] { return json::encode(Date{1e18}); }},
        {"a date in year 10000", [] { return json::encode(Date{253'402'300'800.0}); }},
        {"a date that is not a number", [&] { return json::encode(Date{nan}); }},
    };
    for (const auto& [what, value] : cases)
        EXPECT_THROW(json::dump(value()), platform::EncodingError) << what;
    EXPECT_THROW(platform::encodeJSON(Date{-1e18}), platform::EncodingError);
    {
        // In this form `encode` writes the text itself, so the error comes from it without a
        // `dump`. The half second is dropped rather than rounded up, which keeps 253402300799.5
        // within year 9999.
        const json::DateCodingScope scope(json::DateCoding::iso8601);
        EXPECT_THROW(json::encode(Date{1e18}), platform::EncodingError);
        EXPECT_EQ(json::encode(Date{253'402'300'799.5}), JSON("9999-12-31T23:59:59Z"));
    }
    // Finite numbers pass whatever their size, and negative zero keeps its sign.
    EXPECT_EQ(json::dump(json::encode(std::vector<double>{0.5, -0.0, 1e300})), "[0.5,-0.0,1e+300]");
}

TEST(UUIDs, AreRandomAndReadBack)
{
    const auto a = platform::UUID::random(), b = platform::UUID::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.string().size(), 36u);
    // After 8 digits, a hyphen, 4 digits and a hyphen, index 14 is the version digit; 4 means
    // random.
    EXPECT_EQ(a.string()[14], '4');
    EXPECT_EQ(platform::UUID::parse(a.string()), a);
    // Lower case is read but upper case written. The hyphens are required, and G is no hex digit.
    EXPECT_EQ(platform::UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")->string(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_FALSE(platform::UUID::parse("E621E1F8C36C495A93FC0C247A3E6E5F"));
    EXPECT_FALSE(platform::UUID::parse("G621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
}

TEST(JSONCoding, TheISO8601DateCodingWritesWholeSecondsAndReadsTextOnly)
{
    {
        const json::DateCodingScope scope(json::DateCoding::iso8601);
        EXPECT_EQ(json::encode(Date{1'709'208'000.75}), JSON("2024-02-29T12:00:00Z"));
        // Fractions are dropped towards the earlier second: -0.5 becomes -1, the last second of
        // 1969. Cutting towards zero would give 1970.
        EXPECT_EQ(json::encode(Date{-0.5}), JSON("1969-12-31T23:59:59Z"));
        // The same number reads as a date in the standard form, so this refusal belongs to the
        // scope's form.
        EXPECT_THROW(json::decode<Date>(JSON(0)), DecodingError);
        EXPECT_EQ(json::decode<Date>(JSON("2024-02-29T12:00:00Z")), Date{1'709'208'000});
    }
    // The scope ends with the thread's coding as it was.
    EXPECT_EQ(json::dateCoding(), json::DateCoding::standard);
    // The fraction is back, which shows that `encode` itself follows the restored form.
    EXPECT_EQ(json::encode(Date{1'709'208'000.75}), JSON("2024-02-29T12:00:00.75Z"));
}
