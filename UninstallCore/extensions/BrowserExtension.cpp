/*
 * Finds the extensions installed in the profiles of each browser and turns one of them into the
 * findings used for removal. `scan` walks the browser folders and their profiles, reads every
 * profile by the Firefox or the Chromium rules, and merges copies with the same identifier within
 * one browser folder. Names, versions and icons come from JSON that may be missing or malformed,
 * so the small helpers answer null instead of failing and each reader falls back to the
 * identifier. `findings` relies on the paths and profiles of an extension running in parallel,
 * which the merge preserves.
 */
#include "UninstallCore/extensions/BrowserExtension.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"
#include "platform/text/Decimal.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace uninstall::BrowserExtensions {

namespace {

using platform::JSON;
namespace unicode = platform::unicode;

// Null for a missing key and also for a value that is no object, so lookups can be chained. The
// pointer leads into `object`, which has to outlive it.
const JSON* member(const JSON& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Accepts null so that it can wrap `member` directly, and hands out a pointer into the document
// instead of a copy.
const std::string* text(const JSON* value)
{
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

bool isTrue(const JSON* value) { return value && value->is_boolean() && value->get<bool>(); }

/// A whole number within 64 bits; nothing for any other value (text, 5.5, 1e300).
std::optional<std::int64_t> wholeNumber(const JSON* value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    // A number that does not fit, such as 5.5, makes the decoder throw; here that just means there
    // is no whole number.
    try {
        return platform::json::decode<std::int64_t>(*value);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

/// Installed by policy, by the browser itself or by the maker of the Mac: not the user's to remove.
bool isExcluded(const JSON& settings)
{
    // A location that is missing, not a whole number or not one of these four decides nothing by
    // itself; the two flags below are then asked.
    if (const auto location = wholeNumber(member(settings, "location")))
        if (*location == 5 || *location == 7 || *location == 9 || *location == 10)
            return true;
    return isTrue(member(settings, "was_installed_by_default")) || isTrue(member(settings, "was_installed_by_oem"));
}

std::unordered_set<std::string> excludedIDs(const FileSystem& fs, const ItemPath& profile)
{
    std::unordered_set<std::string> excluded;
    // The results of both files are united: an identifier excluded by either one is excluded, and
    // a file that is missing or unusable does not stop the other from being read.
    for (const char* file : {"Preferences", "Secure Preferences"}) {
        const auto preferences = fs.json(profile.appending(file));
        const JSON* settings = preferences ? member(*preferences, "extensions") : nullptr;
        settings = settings ? member(*settings, "settings") : nullptr;
        if (!settings || !settings->is_object())
            continue;
        // An object of objects only; any other entry makes the whole file say nothing.
        if (!std::all_of(settings->begin(), settings->end(), [](const JSON& entry) { return entry.is_object(); }))
            continue;
        for (const auto& [id, entry] : settings->items())
            if (isExcluded(entry))
                excluded.insert(id);
    }
    return excluded;
}

/// Digits without leading zeros; "" for zero and for anything that is not digits only.
std::string_view number(std::string_view part)
{
    // Without leading zeros a longer text is a larger number, so parts can be compared as text
    // however many digits they have, with no overflow.
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const auto first = part.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : part.substr(first);
}

// "1.10.0_0" gives "1", "10", "0" and "0". Separators side by side or at the end give empty parts,
// and an empty text gives one empty part. The views point into `text`, which must outlive them.
std::vector<std::string_view> versionParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find_first_of("._", start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

/// The name of the manifest's message reference, from the extension's "_locales" folder.
std::optional<std::string> message(const FileSystem& fs, const ItemPath& version, const JSON& manifest,
                                   const std::string& reference)
{
    // Cuts the 6 characters of "__MSG_" and the 2 of "__": "__MSG_appName__" has 15, so 7 are kept
    // and lower-cased to "appname". In "__MSG__" prefix and suffix overlap in 7 characters; the
    // length test keeps `size - 8` from wrapping round.
    const std::string key =
        reference.size() < 8 ? std::string() : unicode::lowercased(reference.substr(6, reference.size() - 8));
    const std::string* locale = text(member(manifest, "default_locale"));
    const auto messages =
        fs.json(version.appending({"_locales", locale ? *locale : std::string("en"), "messages.json"}));
    if (!messages || !messages->is_object())
        return std::nullopt;
    for (const auto& [name, entry] : messages->items()) {
        // Names are compared without regard to case. The first that matches settles the matter:
        // when its message is no text, no later entry is tried.
        if (unicode::lowercased(name) != key)
            continue;
        if (const std::string* value = text(member(entry, "message")))
            return *value;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ItemPath> icon(const FileSystem& fs, const ItemPath& version, const JSON& manifest)
{
    const JSON* icons = member(manifest, "icons");
    if (!icons || !icons->is_object())
        return std::nullopt;
    std::vector<std::pair<long long, std::string>> candidates;
    for (const auto& [key, value] : icons->items()) {
        // One value that is not text makes the whole object say nothing.
        if (!value.is_string())
            return std::nullopt;
        // A key that is no decimal number gives no size to rank by, so its icon is passed over.
        if (const auto size = platform::decimalInteger(key))
            candidates.emplace_back(*size, value.get<std::string>());
    }
    // Largest first; icons of equal size keep the order in which they were listed.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [size, relative] : candidates) {
        std::vector<std::string> parts;
        for (const auto part : unicode::split(relative, [](char32_t c) { return c == U'/'; }))
            parts.emplace_back(part);
        const ItemPath candidate = version.appending(parts);
        // The path is text from the manifest and could lead elsewhere, as "../../other.png" would.
        // A candidate that leaves the version folder, has dot parts or lies below a link is passed
        // over, and the next smaller icon gets its turn.
        if (!candidate.isInside(version) || hasDotParts(candidate.string()) || fs.hasLinkAbove(candidate))
            continue;
        if (const auto node = fs.node(candidate); node && node->kind == Node::Kind::file)
            return candidate;
    }
    return std::nullopt;
}

std::optional<BrowserExtension> chromiumExtension(const FileSystem& fs, Browser browser, const Node& folder,
                                                  const std::string& profile,
                                                  const std::unordered_set<std::string>& excluded)
{
    if (!folder.isFolder())
        return std::nullopt;
    const std::string id = folder.path.name();
    if (excluded.contains(id))
        return std::nullopt;
    // The highest version: an update leaves the older folder beside the newer until the browser
    // cleans up, and "1.10.0_0" sorts before "1.9.0_0" as text.
    std::optional<ItemPath> version;
    // `>=` lets the later of two equal versions win. Equal does not mean the same name: "1_0" and
    // "1.0_0" compare as equal because a missing part counts as zero.
    for (const Node& child : fs.children(folder.path))
        if (child.isFolder() && (!version || compareVersionFolders(child.path.name(), version->name()) >= 0))
            version = child.path;
    if (!version)
        return std::nullopt;
    const auto manifest = fs.json(version->appending("manifest.json"));
    if (!manifest || !manifest->is_object())
        return std::nullopt;

    const std::string* manifestName = text(member(*manifest, "name"));
    // The identifier stands in when the manifest has no name in text form, and again below when a
    // message reference cannot be resolved.
    std::string name = manifestName ? *manifestName : id;
    if (name.starts_with("__MSG_") && name.ends_with("__"))
        name = message(fs, *version, *manifest, name).value_or(id);
    const std::string* manifestVersion = text(member(*manifest, "version"));
    // The path and the size cover the whole identifier folder with every version in it, while
    // name, version and icon come from the highest version alone.
    return BrowserExtension{.browser = browser,
                            .id = id,
                            .name = std::move(name),
                            .version = manifestVersion ? *manifestVersion : std::string(),
                            .paths = {folder.path},
                            .profiles = {profile},
                            .icon = icon(fs, *version, *manifest),
                            .size = fs.size(folder.path)};
}

void readChromium(const FileSystem& fs, Browser browser, const ItemPath& profile, std::vector<BrowserExtension>& into)
{
    // Read once per profile, since the same set applies to all of its extension folders.
    const auto excluded = excludedIDs(fs, profile);
    const std::string profileName = profile.name();
    for (const Node& child : fs.children(profile.appending("Extensions")))
        if (auto extension = chromiumExtension(fs, browser, child, profileName, excluded))
            into.push_back(std::move(*extension));
}

// The .xpi files on disk decide which extensions exist; extensions.json only adds names and
// versions. Without it, or without a matching entry, the extension is still listed, named by its
// identifier and with no version.
void readFirefox(const FileSystem& fs, const ItemPath& profile, std::vector<BrowserExtension>& into)
{
    const auto state = fs.json(profile.appending("extensions.json"));
    const JSON* addons = state ? member(*state, "addons") : nullptr;
    // Treated like a missing list, so that the loop below only ever runs over an array.
    if (addons && !addons->is_array())
        addons = nullptr;
    const std::string profileName = profile.name();
    for (const Node& child : fs.children(profile.appending("extensions"))) {
        const std::string file = child.path.name();
        if (!file.ends_with(".xpi"))
            continue;
        // The identifier is the file name without its last four characters: "sample.xpi" gives
        // "sample". It has to equal the "id" of an entry exactly, including case.
        BrowserExtension extension{.browser = Browser::firefox,
                                   .id = file.substr(0, file.size() - 4),
                                   .paths = {child.path},
                                   .profiles = {profileName},
                                   .size = fs.size(child.path)};
        extension.name = extension.id;
        const JSON* entry = nullptr;
        if (addons)
            for (const JSON& addon : *addons)
                if (const std::string* id = text(member(addon, "id")); id && *id == extension.id) {
                    entry = &addon;
                    break;
                }
        if (entry) {
            const JSON* locale = member(*entry, "defaultLocale");
            if (const std::string* name = locale ? text(member(*locale, "name")) : nullptr)
                extension.name = *name;
            if (const std::string* version = text(member(*entry, "version")))
                extension.version = *version;
        }
        into.push_back(std::move(extension));
    }
}

} // namespace

// Compares part by part and returns -1, 0 or 1. For "1.10.0_0" and "1.9.0_0" the first parts are
// equal, then "10" is longer than "9", so the answer is 1. Missing parts and parts that are not
// all digits count as zero.
int compareVersionFolders(const std::string& a, const std::string& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::string_view x = i < left.size() ? number(left[i]) : std::string_view();
        const std::string_view y = i < right.size() ? number(right[i]) : std::string_view();
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (const int order = x.compare(y); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

// Each browser folder is merged on its own, so the same identifier under two of them stays two
// extensions. The result follows the order of the folders and, within each, the order of the
// identifiers, because the map is sorted.
std::vector<BrowserExtension> scan(const Roots& roots, const FileSystem& fs)
{
    std::vector<BrowserExtension> result;
    for (const auto& base : bases(roots)) {
        std::vector<BrowserExtension> copies;
        for (const Node& profile : fs.children(base.folder)) {
            if (!profile.isFolder())
                continue;
            if (base.browser == Browser::firefox)
                readFirefox(fs, profile.path, copies);
            else
                readChromium(fs, base.browser, profile.path, copies);
        }
        // Merged by identifier; the first copy, in profile order, names the extension.
        std::map<std::string, BrowserExtension> merged;
        for (auto& copy : copies) {
            // `copy` is passed as an lvalue and not moved, so it is still whole when its fields
            // are added to an earlier entry below.
            auto [found, added] = merged.try_emplace(copy.id, copy);
            if (added)
                continue;
            BrowserExtension& into = found->second;
            // Each copy brings one path and one profile, and both lists grow together here, so the
            // same index in each belongs to the same copy.
            into.paths.insert(into.paths.end(), copy.paths.begin(), copy.paths.end());
            into.profiles.insert(into.profiles.end(), copy.profiles.begin(), copy.profiles.end());
            // The first copy may have no icon; the first one found in a later copy then fills the
            // gap.
            if (!into.icon)
                into.icon = copy.icon;
            into.size += copy.size;
        }
        for (auto& [id, extension] : merged)
            result.push_back(std::move(extension));
    }
    return result;
}

// Describes the extension as if it were an app and adds one match for each copy still on disk. An
// extension has no signature or executable of its own to read, so those facts are filled with
// fixed values.
Findings findings(const BrowserExtension& extension, const FileSystem& fs)
{
    Findings result;
    AppIdentity& app = result.app;
    app.path = extension.path();
    // The browser is part of the identifier, which keeps the same extension in two browsers apart.
    app.bundleID = "extension." + std::string(rawValue(extension.browser)) + "." + extension.id;
    app.name = extension.name;
    app.version = extension.version;
    app.signature = SignatureFacts::blank();
    app.source = AppSource::browserExtension;
    // For this list `MachO::fit` answers `native`.
    app.architectures = {"arm64"};
    app.ownedByRoot = false;
    app.modified = platform::Date::distantPast();
    const std::string browser(displayName(extension.browser));
    for (std::size_t i = 0; i < extension.paths.size() && i < extension.profiles.size(); ++i) {
        auto node = fs.node(extension.paths[i]);
        // A copy that has disappeared since the scan gives no match; the others are still
        // reported.
        if (!node)
            continue;
        // Node and size are read afresh for this one path, since `extension.size` is the sum over
        // all copies.
        result.matches.push_back(Match{.path = extension.paths[i],
                                       .kind = Kind::browserExtension,
                                       .tier = Tier::certain,
                                       .rule = Rule::bundle,
                                       .reason = Reason::ExtensionIn{extension.name, browser, extension.profiles[i]},
                                       .size = fs.size(extension.paths[i]),
                                       .node = std::move(*node),
                                       .clash = std::nullopt,
                                       .label = std::nullopt,
                                       .receipt = std::nullopt});
    }
    return result;
}

} // namespace uninstall::BrowserExtensions

// Equal extensions must hash alike, so a field may be mixed in here only if equality compares it
// too. Paths and profiles are mixed in list order, so the same copies in another order generally
// give another hash.
std::size_t
std::hash<uninstall::BrowserExtension>::operator()(const uninstall::BrowserExtension& extension) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(extension.id);
    platform::hashCombine(seed, static_cast<int>(extension.browser));
    platform::hashCombine(seed, extension.name);
    platform::hashCombine(seed, extension.version);
    for (const auto& path : extension.paths)
        platform::hashCombine(seed, path);
    for (const auto& profile : extension.profiles)
        platform::hashCombine(seed, profile);
    if (extension.icon)
        platform::hashCombine(seed, *extension.icon);
    platform::hashCombine(seed, extension.size);
    return seed;
}
