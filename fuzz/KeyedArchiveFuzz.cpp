// Keyed archives from outside (the recent-applications list): decoding never crashes, stays within its
// bounds, and builds nothing of a class the caller did not allow.

#include "UninstallCore/catalog/UseRecords.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "fuzz/FuzzInput.h"
#include "platform/plist/KeyedArchive.h"

#include <vector>

namespace {

using platform::KeyedArchive;
using platform::PlistValue;

constexpr KeyedArchive::Class classes[] = {
    KeyedArchive::Class::dictionary, KeyedArchive::Class::array,  KeyedArchive::Class::string,
    KeyedArchive::Class::data,       KeyedArchive::Class::number, KeyedArchive::Class::uuid,
};

bool allows(const std::vector<KeyedArchive::Class>& allowed, KeyedArchive::Class wanted)
{
    for (auto each : allowed)
        if (each == wanted)
            return true;
    return false;
}

/// Counts the values built, and says whether each is of a class allowed.
bool onlyAllowed(const PlistValue& value, const std::vector<KeyedArchive::Class>& allowed, std::uint64_t& count)
{
    ++count;
    if (const auto* array = value.array()) {
        if (!allows(allowed, KeyedArchive::Class::array))
            return false;
        for (const auto& element : *array)
            if (!onlyAllowed(element, allowed, count))
                return false;
        return true;
    }
    if (const auto* dictionary = value.dictionary()) {
        if (!allows(allowed, KeyedArchive::Class::dictionary))
            return false;
        for (const auto& [key, element] : *dictionary)
            if (!onlyAllowed(element, allowed, count))
                return false;
        return true;
    }
    if (value.string())
        return allows(allowed, KeyedArchive::Class::string) || allows(allowed, KeyedArchive::Class::uuid);
    if (value.data())
        return allows(allowed, KeyedArchive::Class::data);
    if (value.integer() || value.real() || value.boolean())
        return allows(allowed, KeyedArchive::Class::number);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the classes allowed, one bit each; the rest is the archive.
    std::vector<KeyedArchive::Class> allowed;
    for (std::size_t bit = 0; bit < std::size(classes); ++bit)
        if (data[0] & (1u << bit))
            allowed.push_back(classes[bit]);
    const platform::Bytes archive(data + 1, data + size);
    for (const auto& permitted : {allowed, std::vector<KeyedArchive::Class>(std::begin(classes), std::end(classes))}) {
        const auto decoded = KeyedArchive::decode(archive, permitted);
        if (!decoded)
            continue;
        std::uint64_t count = 0;
        fuzz::check(onlyAllowed(*decoded, permitted, count), "a decoded archive holds only the classes allowed");
        fuzz::check(count <= KeyedArchive::maximumValues, "a decoded archive stays within its bound of values");
    }
    // The same bytes as the recent-applications list, whose items hold bookmark data.
    uninstall::MemoryFileSystem fs(platform::Date{1'700'000'000});
    fs.addFile(uninstall::ItemPath("/Users/fixture/Library/Application Support/com.apple.sharedfilelist/"
                                   "com.apple.LSSharedFileList.RecentApplications.sfl4"),
               archive);
    const auto recent = uninstall::UseRecords::readRecent(fs, uninstall::ItemPath("/Users/fixture"));
    fuzz::check(recent.date.has_value() == !recent.paths.empty(), "a recent list has a date exactly when it has paths");
    return 0;
}
