/*
 * Derives an app's names and owned groups from its plain fields, and gives the whole value
 * equality, hashing and JSON coding. Nothing derived is stored: names and groups are worked out
 * afresh on each call, so they follow later changes to the fields. Equality, hash and the two JSON
 * functions each list the fields by hand, so a new field has to be added to all four.
 */
#include "UninstallCore/catalog/AppIdentity.h"

#include "platform/json/JSON.h"
#include "platform/text/TextValues.h"

#include <unordered_set>

namespace uninstall {

using platform::JSON;
namespace json = platform::json;
namespace unicode = platform::unicode;
namespace texts = platform::texts;

std::vector<std::string> AppIdentity::names() const
{
    std::vector<std::string> result;
    // Absent optional texts become null pointers, so one loop handles all three. The order matters
    // where two spellings are canonically equal: the first is kept, so the name wins over the
    // display name and the executable.
    for (const std::string* text :
         {&name, displayName ? &*displayName : nullptr, executable ? &*executable : nullptr}) {
        if (!text || text->empty())
            continue;
        // Names that are canonically equal are one name, however each was composed.
        if (std::none_of(result.begin(), result.end(),
                         [&](const std::string& kept) { return texts::same(kept, *text); }))
            result.push_back(*text);
    }
    texts::sortAscending(result);
    return result;
}

// Takes groups from the signature in two ways, by team prefix or by a "group." name. With team
// "TEAM1" and identifier "com.Example.App", "TEAM1.shared" is taken by prefix and
// "group.com.example.app" by name, while "group.org.other" is taken only for an App Store app.
std::vector<std::string> AppIdentity::groupIDs() const
{
    std::vector<std::string> result;
    if (signature.state != SignatureFacts::State::signed_ || !signature.teamID)
        return result;
    // Held in lower case to match the lowered group below, so a difference in letter case between
    // identifier and group does not matter.
    std::unordered_set<std::string> ownGroups{"group." + unicode::lowercased(bundleID)};
    for (const auto& nested : nestedIDs)
        ownGroups.insert("group." + unicode::lowercased(nested));
    // The dot ends the team identifier, so team "TEAM1" does not claim "TEAM12.shared".
    const std::string teamPrefix = *signature.teamID + ".";
    for (const auto& group : signature.groups) {
        const std::string lower = unicode::lowercased(group);
        // Looks anywhere in the text and comes before both ways of taking a group, so a team
        // prefix or an App Store source cannot bring such a group back.
        if (lower.find("com.apple") != std::string::npos)
            continue;
        // Both prefix tests read the group as written, not in lower case: "Group.com.example.app"
        // is not taken.
        if (group.starts_with(teamPrefix))
            result.push_back(group);
        else if (group.starts_with("group.") && (source == AppSource::appStore || ownGroups.contains(lower)))
            result.push_back(group);
    }
    return result;
}

bool operator==(const AppIdentity& a, const AppIdentity& b)
{
    return a.path == b.path && texts::same(a.bundleID, b.bundleID) && texts::same(a.name, b.name) &&
           texts::same(a.displayName, b.displayName) && texts::same(a.executable, b.executable) &&
           texts::same(a.version, b.version) && texts::same(a.build, b.build) && a.signature == b.signature &&
           texts::same(a.nestedIDs, b.nestedIDs) && texts::same(a.helperTools, b.helperTools) &&
           texts::same(a.systemExtensions, b.systemExtensions) && a.source == b.source &&
           texts::same(a.architectures, b.architectures) && a.ownedByRoot == b.ownedByRoot &&
           a.modified == b.modified && texts::same(a.feedURL, b.feedURL) &&
           texts::same(a.minimumSystem, b.minimumSystem) && texts::same(a.copyright, b.copyright) &&
           texts::same(a.edKey, b.edKey) && a.webApp == b.webApp;
}

// Mixes in the fields that equality compares, the texts through the text helpers, so that equal
// apps land in the same bucket. The order of mixing is part of the result.
std::size_t AppIdentity::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, path);
    texts::hash(seed, bundleID);
    texts::hash(seed, name);
    for (const auto* text : {&displayName, &executable, &version, &build})
        texts::hash(seed, *text);
    platform::hashCombine(seed, signature);
    for (const auto* list : {&nestedIDs, &helperTools, &systemExtensions})
        texts::hash(seed, *list);
    // The source goes in as its case name, not as its number.
    platform::hashCombine(seed, rawValue(source));
    texts::hash(seed, architectures);
    platform::hashCombine(seed, ownedByRoot);
    platform::hashCombine(seed, modified.secondsSince1970);
    for (const auto* text : {&feedURL, &minimumSystem, &copyright, &edKey})
        texts::hash(seed, *text);
    // Presence is mixed in first, so an app without a web app still contributes a value, and the
    // optional is read only when it holds one.
    platform::hashCombine(seed, webApp.has_value());
    if (webApp)
        platform::hashCombine(seed, *webApp);
    return seed;
}

void to_json(JSON& value, const AppIdentity& app)
{
    value = JSON::object();
    json::put(value, "path", app.path);
    json::put(value, "bundleID", app.bundleID);
    json::put(value, "name", app.name);
    json::put(value, "displayName", app.displayName);
    json::put(value, "executable", app.executable);
    json::put(value, "version", app.version);
    json::put(value, "build", app.build);
    json::put(value, "signature", app.signature);
    json::put(value, "nestedIDs", app.nestedIDs);
    json::put(value, "helperTools", app.helperTools);
    json::put(value, "systemExtensions", app.systemExtensions);
    json::put(value, "source", app.source);
    json::put(value, "architectures", app.architectures);
    json::put(value, "ownedByRoot", app.ownedByRoot);
    json::put(value, "modified", app.modified);
    json::put(value, "feedURL", app.feedURL);
    json::put(value, "minimumSystem", app.minimumSystem);
    json::put(value, "copyright", app.copyright);
    json::put(value, "edKey", app.edKey);
    json::put(value, "webApp", app.webApp);
}

// Fields are assigned one by one, so a key that fails leaves those before it already replaced in
// `app`. The field types decide what may be missing: `Text` and the optional web app may, while a
// list such as "nestedIDs" must be there even when empty.
void from_json(const JSON& value, AppIdentity& app)
{
    using Text = std::optional<std::string>;
    using Texts = std::vector<std::string>;
    app.path = json::field<ItemPath>(value, "path");
    app.bundleID = json::field<std::string>(value, "bundleID");
    app.name = json::field<std::string>(value, "name");
    app.displayName = json::field<Text>(value, "displayName");
    app.executable = json::field<Text>(value, "executable");
    app.version = json::field<Text>(value, "version");
    app.build = json::field<Text>(value, "build");
    app.signature = json::field<SignatureFacts>(value, "signature");
    app.nestedIDs = json::field<Texts>(value, "nestedIDs");
    app.helperTools = json::field<Texts>(value, "helperTools");
    app.systemExtensions = json::field<Texts>(value, "systemExtensions");
    app.source = json::field<AppSource>(value, "source");
    app.architectures = json::field<Texts>(value, "architectures");
    app.ownedByRoot = json::field<bool>(value, "ownedByRoot");
    app.modified = json::field<platform::Date>(value, "modified");
    app.feedURL = json::field<Text>(value, "feedURL");
    app.minimumSystem = json::field<Text>(value, "minimumSystem");
    app.copyright = json::field<Text>(value, "copyright");
    app.edKey = json::field<Text>(value, "edKey");
    app.webApp = json::field<std::optional<WebApp>>(value, "webApp");
}

} // namespace uninstall
