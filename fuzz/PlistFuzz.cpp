// Property lists from outside (Info.plist files, preferences, the package tool's answers): parsing never
// crashes, and a value that parses is written back in both forms as a property list that reads back the
// same, or not written at all.

#include "fuzz/FuzzInput.h"
#include "platform/plist/Plist.h"

#include <cmath>
#include <variant>

namespace {

using platform::PlistValue;

// Reals and dates go through the formats' own precision (text digits, microseconds since 2001), so
// they read back near, not always equal; everything else reads back exactly.
bool near(double a, double b, double tolerance)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

bool same(const PlistValue& a, const PlistValue& b)
{
    if (a.storage().index() != b.storage().index())
        return false;
    if (const double* real = a.real())
        return near(*real, *b.real(), 1e-15);
    if (const platform::Date* date = a.date())
        return near(date->secondsSince1970, b.date()->secondsSince1970, 1e-6);
    if (const platform::PlistArray* array = a.array()) {
        const platform::PlistArray& other = *b.array();
        if (array->size() != other.size())
            return false;
        for (std::size_t i = 0; i < array->size(); ++i)
            if (!same((*array)[i], other[i]))
                return false;
        return true;
    }
    if (const platform::PlistDictionary* dictionary = a.dictionary()) {
        const platform::PlistDictionary& other = *b.dictionary();
        if (dictionary->size() != other.size())
            return false;
        for (auto mine = dictionary->begin(), theirs = other.begin(); mine != dictionary->end(); ++mine, ++theirs)
            if (mine->first != theirs->first || !same(mine->second, theirs->second))
                return false;
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto value = platform::plist::parse(platform::Bytes(data, data + size));
    if (!value)
        return 0;
    for (const auto& written : {platform::plist::xml(*value), platform::plist::binary(*value)}) {
        if (!written)
            continue;
        const auto again = platform::plist::parse(*written);
        fuzz::check(again.has_value(), "a property list written from a parsed value parses");
        fuzz::check(same(*again, *value), "a property list written from a parsed value reads back the same");
    }
    return 0;
}
