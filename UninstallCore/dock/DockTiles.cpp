/*
 * Looks up, removes and puts back an app's Dock tiles by building new preference dictionaries,
 * leaving the one passed in unchanged. All three operations get their tiles through one helper
 * that answers with dictionaries or with nothing, and the ownership test depends on that. What a
 * removal saves as binary data is what restoring parses again.
 */
#include "UninstallCore/dock/DockTiles.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall {

namespace {

constexpr const char* tilesKey = "persistent-apps";

/// The tiles, or none when the list is missing or holds anything but dictionaries.
platform::PlistArray tiles(const platform::PlistDictionary& preferences)
{
    const auto* list = platform::plist::array(preferences, tilesKey);
    // One wrong entry empties the answer, so callers may dereference `tile.dictionary()` without a
    // test, as `belongs` does.
    if (!list || !std::ranges::all_of(*list, [](const auto& tile) { return tile.dictionary() != nullptr; }))
        return {};
    return *list;
}

/// `folded` is the app's identifier lower-cased once by the caller.
bool belongs(const platform::PlistValue& tile, const std::string& folded)
{
    const auto* data = platform::plist::dictionary(*tile.dictionary(), "tile-data");
    const auto* id = data ? platform::plist::string(*data, "bundle-identifier") : nullptr;
    return id && platform::unicode::lowercased(*id) == folded;
}

} // namespace

bool DockTiles::contains(const std::string& bundleID, const platform::PlistDictionary& preferences)
{
    const std::string folded = platform::unicode::lowercased(bundleID);
    return std::ranges::any_of(tiles(preferences), [&](const auto& tile) { return belongs(tile, folded); });
}

DockTiles::Removal DockTiles::removing(const std::string& bundleID, const platform::PlistDictionary& preferences)
{
    const std::string folded = platform::unicode::lowercased(bundleID);
    // Starting from a full copy carries the other keys over; the tile list alone is replaced at
    // the end.
    Removal removal{preferences, {}};
    platform::PlistArray staying;
    // `tiles` returns its own copy of the list, so moving tiles out of it does not touch
    // `preferences`.
    for (auto& tile : tiles(preferences)) {
        if (!belongs(tile, folded)) {
            staying.push_back(std::move(tile));
        } else if (auto data = platform::plist::binary(tile)) {
            removal.saved.push_back(std::move(*data));
        }
    }
    removal.preferences[tilesKey] = std::move(staying);
    return removal;
}

platform::PlistDictionary DockTiles::restoring(const std::vector<platform::Bytes>& saved,
                                               const platform::PlistDictionary& preferences)
{
    platform::PlistArray all = tiles(preferences);
    for (const auto& data : saved) {
        auto tile = platform::plist::parse(data);
        // Each saved tile is judged alone: one that does not parse does not hold back the rest.
        if (tile && tile->dictionary())
            all.push_back(std::move(*tile));
    }
    platform::PlistDictionary result = preferences;
    result[tilesKey] = std::move(all);
    return result;
}

} // namespace uninstall
