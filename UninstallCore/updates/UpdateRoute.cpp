/*
 * Decides how a feed update can be installed and hashes feed items and routes. `forFeed` weighs
 * facts about the installed app against the offered item and uses `archive` to require a file kind
 * that can be unpacked; it gives `Install` carrying a copy of the item, or falls back to
 * `OpenApp`. The route's hash in turn relies on the item's hash for that copy.
 */
#include "UninstallCore/updates/UpdateRoute.h"

#include "UninstallCore/updates/Versions.h"
#include "platform/base/Hashing.h"
#include "platform/text/URL.h"

#include <algorithm>
#include <array>
#include <utility>

namespace uninstall {

std::size_t AppcastItem::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, version);
    platform::hashCombine(seed, shortVersion);
    platform::hashCombine(seed, date ? std::optional<double>(date->secondsSince1970) : std::nullopt);
    platform::hashCombine(seed, size);
    for (const auto* text :
         {&notesURL, &minimumSystem, &maximumSystem, &url, &edSignature, &channel, &minimumAutoupdate, &hardware})
        platform::hashCombine(seed, *text);
    platform::hashCombine(seed, informational);
    return seed;
}

} // namespace uninstall

namespace uninstall::UpdateRoute {

std::optional<Archive> archive(std::string_view address)
{
    const auto url = platform::URL::parse(address);
    if (!url)
        return std::nullopt;
    std::string name = url->lastPathComponent();
    // Lowers only ASCII letters, independent of the locale: "App.DMG" becomes "app.dmg", as 'D'
    // (68) plus 32 is 'd' (100).
    std::ranges::transform(name, name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    const auto endsWith = [&](std::string_view suffix) { return name.ends_with(suffix); };
    if (endsWith(".zip"))
        return Archive::zip;
    if (endsWith(".dmg"))
        return Archive::dmg;
    // The compressed forms need entries of their own, since "app.tar.gz" does not end with ".tar".
    for (std::string_view suffix : {".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tar.xz"})
        if (endsWith(suffix))
            return Archive::tar;
    return std::nullopt;
}

Route forFeed(const AppIdentity& app, const AppcastItem& item)
{
    const auto url = item.url ? platform::URL::parse(*item.url) : std::nullopt;
    const std::string installed = app.build ? *app.build : app.version.value_or("0");
    // The order matters: `url` is set only when the item has an address that parses, so testing it
    // first keeps `*item.url` from being read while empty. An installed version equal to the
    // minimum passes, because only -1 rules it out.
    const bool installable =
        app.signature.state == SignatureFacts::State::signed_ && app.signature.teamID && !app.ownedByRoot &&
        app.path.string().find("/AppTranslocation/") == std::string::npos && url && url->scheme() == "https" &&
        archive(*item.url) &&
        (!item.minimumAutoupdate || Updates::compareVersions(installed, *item.minimumAutoupdate) != -1);
    if (installable)
        return Install{item};
    return OpenApp{};
}

std::size_t hash(const Route& route)
{
    // Starting from the case's index keeps cases with the same payload type apart: `Brew` starts
    // at 1 and `BrewInTerminal` at 2, even for one token. `OpenApp` and `SoftwareUpdate` have no
    // payload, so their index is the whole hash.
    std::size_t seed = route.index();
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, Install>)
                platform::hashCombine(seed, payload.item);
            else if constexpr (std::is_same_v<T, Brew> || std::is_same_v<T, BrewInTerminal>)
                platform::hashCombine(seed, payload.token);
            else if constexpr (std::is_same_v<T, AppStore>)
                platform::hashCombine(seed, payload.trackID);
        },
        route);
    return seed;
}

} // namespace uninstall::UpdateRoute
