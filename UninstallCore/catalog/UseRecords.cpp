/*
 * Collects signs of when apps were last used and answers from them for one app at a time. Reading
 * looks up one preference file per identifier and decodes one list of recent applications;
 * whatever fails on the way leaves its part empty. The constructor lower-cases the identifiers,
 * and `lastSeen` lower-cases the one it is asked for, so both sides must keep folding alike.
 */
#include "UninstallCore/catalog/UseRecords.h"

#include "UninstallCore/places/LibraryPlace.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/files/BookmarkData.h"
#include "platform/plist/KeyedArchive.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace uninstall {

using platform::Date;
using platform::KeyedArchive;

namespace {

constexpr std::string_view familyPrefix = "com.kelvarine.tessary.";
constexpr double crowdingWindow = 60;
// The count includes the date itself, so 3 means two neighbours.
constexpr std::size_t crowdedCount = 3;
constexpr std::int64_t recentLimit = 1'048'576;

// The times are copied before anything is erased, so the removal of one date does not spare its
// neighbours. With dates at 0, 50, 100 and 500 seconds, 50 counts itself, 0 and 100 and goes; 0
// and 100 count two each and stay, as does 500.
void dropCrowded(std::map<std::string, Date>& dates)
{
    std::vector<double> all;
    all.reserve(dates.size());
    for (const auto& [key, date] : dates)
        all.push_back(date.secondsSince1970);
    std::sort(all.begin(), all.end());
    // Counting outward from a date's place in the sorted list visits only its neighbours in time.
    auto crowded = [&](double date) {
        // Dates equal to this one, itself included, all lie at or after the lower bound. The
        // forward walk counts them and the backward walk starts one place earlier, so nothing is
        // counted twice.
        const auto at = std::lower_bound(all.begin(), all.end(), date);
        std::size_t count = 0;
        for (auto it = at; it != all.end() && std::fabs(*it - date) <= crowdingWindow; ++it)
            ++count;
        for (auto it = at; it != all.begin() && std::fabs(*(it - 1) - date) <= crowdingWindow; --it)
            ++count;
        return count >= crowdedCount;
    };
    std::erase_if(dates, [&](const auto& entry) { return crowded(entry.second.secondsSince1970); });
}

} // namespace

UseRecords::UseRecords(std::vector<ItemPath> recentPaths, std::optional<Date> recentListDate,
                       const std::map<std::string, Date>& dates)
    : recent(std::move(recentPaths)), recentDate(recentListDate)
{
    for (const auto& [key, date] : dates) {
        const auto [entry, added] = settings.try_emplace(platform::unicode::lowercased(key), date);
        // `try_emplace` leaves an existing entry alone, so a second spelling of a key has to raise
        // the date here.
        if (!added && entry->second < date)
            entry->second = date;
    }
}

const UseRecords& UseRecords::empty()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const UseRecords none;
    return none;
}

std::map<std::string, Date> UseRecords::readSettings(const std::vector<std::string>& ids, const FileSystem& fs,
                                                     const ItemPath& home)
{
    const ItemPath preferences = placeIn(Roots::libraryIn(home), LibraryPlace::preferences);
    std::map<std::string, Date> dates;
    std::set<std::string> seen;
    for (const auto& id : ids) {
        std::string key = platform::unicode::lowercased(id);
        // The key is marked as seen before any other test, so a later spelling is skipped even
        // when the first one named no file.
        if (!seen.insert(key).second || key.starts_with(familyPrefix))
            continue;
        // An identifier that is no plain file name names no file in the folder, and must not reach
        // another folder through "/" or "..".
        if (!isItemName(id))
            continue;
        // The file name keeps the spelling of the identifier as given; the lower-cased key could
        // miss the file on a case-sensitive volume.
        std::string name = id;
        name += ".plist";
        const auto node = fs.node(preferences.appending(name));
        if (node && node->kind == Node::Kind::file)
            dates.emplace(std::move(key), node->modified);
    }
    // Crowding can only be judged once the dates of all identifiers are known.
    dropCrowded(dates);
    return dates;
}

UseRecords::Recent UseRecords::readRecent(const FileSystem& fs, const ItemPath& home)
{
    const ItemPath folder =
        placeIn(Roots::libraryIn(home), LibraryPlace::applicationSupport).appending("com.apple.sharedfilelist");
    std::optional<Node> chosen;
    for (const char* suffix : {"sfl4", "sfl3"}) {
        std::string name = "com.apple.LSSharedFileList.RecentApplications.";
        name += suffix;
        const auto node = fs.node(folder.appending(name));
        if (node && node->kind == Node::Kind::file && (!chosen || chosen->modified < node->modified))
            chosen = node;
    }
    if (!chosen)
        return {};
    // The choice is final: when the newer file cannot be read or decoded, the older one is not
    // tried.
    const auto bytes = fs.read(chosen->path, recentLimit);
    if (!bytes)
        return {};
    using Class = KeyedArchive::Class;
    const auto root = KeyedArchive::decode(
        *bytes, {Class::dictionary, Class::array, Class::string, Class::data, Class::number, Class::uuid});
    const auto* top = root ? root->dictionary() : nullptr;
    const auto* items = top ? platform::plist::array(*top, "items") : nullptr;
    // One entry that is no dictionary discards the whole list. The loop below relies on this when
    // it dereferences `item.dictionary()`.
    if (!items || !std::all_of(items->begin(), items->end(), [](const auto& item) { return item.dictionary(); }))
        return {};
    Recent recent;
    for (const auto& item : *items) {
        const auto* data = platform::plist::data(*item.dictionary(), "Bookmark");
        // A skipped item leaves no gap: the paths after it move up one place, which also moves the
        // times `lastSeen` derives from their places.
        if (!data)
            continue;
        if (auto path = platform::bookmark::path(*data))
            recent.paths.emplace_back(*path);
    }
    if (!recent.paths.empty())
        recent.date = chosen->modified;
    return recent;
}

UseRecords UseRecords::read(const std::vector<std::string>& ids, const FileSystem& fs, const ItemPath& home)
{
    auto settings = readSettings(ids, fs, home);
    auto recent = readRecent(fs, home);
    return UseRecords(std::move(recent.paths), recent.date, settings);
}

UseRecords UseRecords::read(const std::vector<AppIdentity>& apps, const FileSystem& fs, const ItemPath& home)
{
    std::vector<std::string> ids;
    ids.reserve(apps.size());
    for (const auto& app : apps)
        ids.push_back(app.bundleID);
    return read(ids, fs, home);
}

std::optional<LastSeen> UseRecords::lastSeen(const ItemPath& path, std::string_view bundleID,
                                             std::optional<Date> lastUsed) const
{
    std::optional<LastSeen> choice;
    // The comparison is strict, so on equal dates the earlier offer stays.
    auto offer = [&](LastSeen candidate) {
        if (!choice || choice->date() < candidate.date())
            choice = candidate;
    };
    if (lastUsed) {
        offer(LastSeen::opened(*lastUsed));
    } else if (recentDate) {
        const auto found = std::find(recent.begin(), recent.end(), path);
        if (found != recent.end())
            offer(LastSeen::openedRecently(recentDate->adding(-double(found - recent.begin()))));
    }
    const auto setting = settings.find(platform::unicode::lowercased(bundleID));
    if (setting != settings.end())
        offer(LastSeen::used(setting->second));
    return choice;
}

} // namespace uninstall
