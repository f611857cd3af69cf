/*
 * Loads a list of places that belong to particular apps and answers lookups in it by app
 * identifier. The bytes of the resource go through `decode`, which parses the rows, checks each
 * place against the roots and files it under the folded identifier. The first row that breaks a
 * rule ends the load with an error. Lookups fold their argument the same way, so letter case in an
 * identifier makes no difference.
 */
#include "UninstallCore/knownapps/KnownApps.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/resources/CoreBundle.h"
#include "UninstallCore/safety/Safety.h"
#include "platform/base/Hashing.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

namespace {

std::string call(std::string_view name, const std::string& argument)
{
    std::string text(name);
    text += '(';
    text += argument;
    text += ')';
    return text;
}

/// The place as a path, or nothing when it may not be listed.
std::optional<ItemPath> checkedPlace(const std::string& place, const Roots& roots, const Safety& safety)
{
    std::optional<ItemPath> path;
    // "~/Library/Foo" drops its first two characters and becomes "Library/Foo" below the home
    // folder. A relative path, or one such as "~other/Library", matches neither branch and is
    // refused.
    if (place.starts_with("~/")) {
        path = roots.home.appending(std::string_view(place).substr(2));
    } else if (place.starts_with("/")) {
        path = ItemPath(place);
    } else {
        return std::nullopt;
    }
    if (!path->isInside(roots.homeLibrary()) && !path->isInside(roots.localLibrary))
        return std::nullopt;
    // A path can start in a Library folder and still lead out of it, as "~/Library/../Documents"
    // does, so dot parts are refused as well.
    if (hasDotParts(path->string()) || safety.refusalFor(*path))
        return std::nullopt;
    return path;
}

} // namespace

std::string KnownApps::LoadError::description() const
{
    if (const auto* noSource = std::get_if<NoSource>(&case_))
        return call("noSource", noSource->bundleID);
    if (const auto* notAllowed = std::get_if<NotAllowed>(&case_))
        return call("notAllowed", notAllowed->place);
    // The fallthrough for whatever is left: a case added to the variant reads as "malformed" until
    // it gets its own branch.
    return "malformed";
}

const KnownApps& KnownApps::empty()
{
    static const KnownApps none;
    return none;
}

KnownApps::Loaded KnownApps::loadResource(const Roots& roots)
{
    const auto path = BundleFinder::coreBundle().path("known-apps", "json");
    if (!path)
        return empty();
    const auto data = platform::files::read(*path);
    // An absent or unreadable resource counts as an empty list, not as an error; only content that
    // was read can give a `LoadError`.
    if (!data)
        return empty();
    return decode(data.value(), roots);
}

KnownApps::Loaded KnownApps::decode(const platform::Bytes& data, const Roots& roots)
{
    KnownApps list;
    const auto parsed = json::parse(data);
    if (!parsed)
        return LoadError::malformed();
    try {
        list.rows = json::decode<std::vector<Row>>(*parsed);
    } catch (const platform::DecodingError&) {
        return LoadError::malformed();
    }
    const Safety safety(roots);
    for (const auto& row : list.rows) {
        // Exactly "https://": the address is shown to the user as the maker's own page.
        if (!row.source.starts_with("https://"))
            return LoadError::noSource(row.bundleID);
        for (const auto& place : row.paths) {
            auto path = checkedPlace(place, roots, safety);
            if (!path)
                return LoadError::notAllowed(place);
            // Rows whose identifiers fold alike add their places to one entry, while `source`
            // answers from the first of them. A row without places creates no entry.
            list.resolved[IDRules::folded(row.bundleID)].push_back(std::move(*path));
        }
    }
    return list;
}

std::optional<std::string> KnownApps::source(std::string_view bundleID) const
{
    const std::string wanted = IDRules::folded(bundleID);
    for (const auto& row : rows)
        if (IDRules::folded(row.bundleID) == wanted)
            return row.source;
    return std::nullopt;
}

// The reference points into this list, or to a shared empty vector, so it must not outlive the
// list or a change to `resolved`.
const std::vector<ItemPath>& KnownApps::paths(std::string_view bundleID) const
{
    static const std::vector<ItemPath> none;
    const auto found = resolved.find(IDRules::folded(bundleID));
    return found == resolved.end() ? none : found->second;
}

void to_json(JSON& value, const KnownApps::Row& row)
{
    value = JSON::object();
    json::put(value, "bundleID", row.bundleID);
    json::put(value, "paths", row.paths);
    json::put(value, "source", row.source);
}

void from_json(const JSON& value, KnownApps::Row& row)
{
    row.bundleID = json::field<std::string>(value, "bundleID");
    row.paths = json::field<std::vector<std::string>>(value, "paths");
    row.source = json::field<std::string>(value, "source");
}

} // namespace uninstall

// Hashes the identifier as written, since equality of rows, unlike the lookups, heeds letter case.
std::size_t std::hash<uninstall::KnownApps::Row>::operator()(const uninstall::KnownApps::Row& row) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(row.bundleID);
    platform::hashCombine(seed, row.paths.size());
    for (const auto& path : row.paths)
        platform::hashCombine(seed, path);
    platform::hashCombine(seed, row.source);
    return seed;
}
