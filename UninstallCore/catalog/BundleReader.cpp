#include "UninstallCore/catalog/BundleReader.h"

#include "UninstallCore/browsers/WebApps.h"
#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/catalog/MachO.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/FileNames.h"
#include "platform/text/TextValues.h"
#include "platform/text/Unicode.h"

#include <array>
#include <cctype>
#include <deque>
#include <string_view>

namespace uninstall {

using platform::PlistDictionary;
namespace unicode = platform::unicode;
namespace texts = platform::texts;

namespace {

/// A place below a bundle's Contents folder, as the names on the way to it.
using Place = std::vector<std::string>;

/// The places where nested bundles live, searched in this order.
const std::array<Place, 11>& nestedPlaces()
{
    static const std::array<Place, 11> places{{
        {"Library", "LoginItems"},
        {"XPCServices"},
        {"PlugIns"},
        {"Extensions"},
        {"Library", "SystemExtensions"},
        {"Frameworks"},
        {"Helpers"},
        {"MacOS"},
        {"Library", "QuickLook"},
        {"Library", "Spotlight"},
        {"Library", "Automator"},
    }};
    return places;
}

bool isNestedBundleName(std::string_view name)
{
    static constexpr std::string_view extensions[] = {
        "app", "appex", "xpc", "systemextension", "qlgenerator", "mdimporter", "plugin", "bundle", "action"};
    const std::string extension = unicode::lowercased(platform::pathExtension(name));
    for (auto known : extensions)
        if (extension == known)
            return true;
    return false;
}

/// Nested bundles go no deeper than four levels below the app.
constexpr int deepestNestedScan = 3;

std::optional<std::string> text(const PlistDictionary& info, const std::string& key)
{
    const std::string* value = platform::plist::string(info, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

/// A bundle's identifier: nothing for an empty one.
std::optional<std::string> nonEmptyIdentifier(const PlistDictionary& info)
{
    auto identifier = bundleIdentifier(info);
    if (identifier && identifier->empty())
        return std::nullopt;
    return identifier;
}

/// Whether a listed name may be the given place name (ASCII): the Mac's volumes may ignore letter
/// case and Unicode form, so a name that differs only in case may be the place, and a name that is
/// not ASCII is never ruled out.
bool mayName(std::string_view listed, std::string_view place)
{
    if (!unicode::isASCII(listed))
        return true;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return listed.size() == place.size() && std::equal(listed.begin(), listed.end(), place.begin(),
                                                       [&](char a, char b) { return lower(a) == lower(b); });
}

/// The places of one bundle, judged from the listings of the folders on the way to them, so that a
/// bundle's dozen places cost a listing of its Contents folder (and of Contents/Library when it is
/// there) instead of a look each. A place is ruled out only when a listing shows it cannot be there;
/// whenever a listing fails or an item on the way is no plain folder (a link may lead on), the place
/// is asked of the file system itself, as if it had not been judged.
class BundlePlaces {
public:
    BundlePlaces(const FileSystem& fs, const ItemPath& bundle) : fs_(fs), contents_(bundle.appending("Contents")) {}

    /// The entries of the place; empty when the listings show that it holds nothing, or when it
    /// cannot be listed.
    std::vector<FolderEntry> entries(const Place& place)
    {
        if (!mayHold(place, true))
            return {};
        return fs_.entries(at(place, place.size())).value_or(std::vector<FolderEntry>{});
    }

    /// Something is at the place, a dangling link included.
    bool exists(const Place& place) { return mayHold(place, false) && fs_.exists(at(place, place.size())); }

    const ItemPath& contents() const { return contents_; }

private:
    using Listing = std::optional<std::vector<FolderEntry>>;

    /// The path of the place's first `count` names below Contents.
    ItemPath at(const Place& place, std::size_t count) const
    {
        ItemPath path = contents_;
        for (std::size_t name = 0; name < count; ++name)
            path = path.appending(place[name]);
        return path;
    }

    bool mayHold(const Place& place, bool folderOnly)
    {
        const Listing* listing = &listed(place, 0);
        // A Contents folder that cannot be listed may still be searched (or be a link): only a
        // missing one rules everything below it out.
        if (!*listing)
            return !contentsMissing();
        for (std::size_t step = 0; step < place.size(); ++step) {
            bool folders = false, others = false;
            for (const FolderEntry& entry : **listing)
                if (mayName(entry.name, place[step]))
                    (entry.kind == Node::Kind::folder ? folders : others) = true;
            if (step + 1 == place.size())
                return folders || (others && !folderOnly);
            // Nothing by that name rules the place out; a link or a file on the way leaves it to
            // the place itself, as a link may lead on.
            if (!folders || others)
                return others;
            // A listing on the way pays when several places share it; one item is cheaper to look
            // at on its own.
            if (!folderOnly)
                return true;
            listing = &listed(place, step + 1);
            if (!*listing)
                return true;
        }
        return true;
    }

    /// The listing of the place's first `count` names below Contents, listed once.
    const Listing& listed(const Place& place, std::size_t count)
    {
        for (const auto& [names, listing] : listings_)
            if (names.size() == count && std::equal(names.begin(), names.end(), place.begin()))
                return listing;
        return listings_
            .emplace_back(Place(place.begin(), place.begin() + std::ptrdiff_t(count)), fs_.entries(at(place, count)))
            .second;
    }

    bool contentsMissing()
    {
        if (!contentsMissing_)
            contentsMissing_ = !fs_.exists(contents_);
        return *contentsMissing_;
    }

    const FileSystem& fs_;
    ItemPath contents_;
    // Contents and Contents/Library as a rule; a deque keeps the listings in place as it grows.
    std::deque<std::pair<Place, Listing>> listings_;
    std::optional<bool> contentsMissing_;
};

struct NestedScan {
    const FileSystem& fs;
    std::vector<std::string> candidates;
    std::vector<std::string> systemExtensions;

    void scan(BundlePlaces& places, int depth)
    {
        if (depth > deepestNestedScan)
            return;
        for (const auto& place : nestedPlaces()) {
            std::optional<ItemPath> folder;
            for (const FolderEntry& entry : places.entries(place)) {
                if (entry.kind != Node::Kind::folder || !isNestedBundleName(entry.name))
                    continue;
                if (!folder)
                    folder = places.contents().appending(place);
                const ItemPath child = folder->appending(entry.name);
                auto info = fs.plist(child.appending("Contents").appending("Info.plist"));
                if (!info)
                    info = fs.plist(child.appending("Resources").appending("Info.plist"));
                if (info) {
                    if (auto identifier = nonEmptyIdentifier(*info)) {
                        if (entry.name.ends_with(".systemextension"))
                            systemExtensions.push_back(*identifier);
                        candidates.push_back(std::move(*identifier));
                    }
                }
                BundlePlaces inner(fs, child);
                scan(inner, depth + 1);
            }
        }
    }
};

/// "com.example.app" gives "com.example."; a one-part identifier gives ".".
std::string familyOf(const std::string& lowerID)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= lowerID.size()) {
        const auto dot = std::min(lowerID.find('.', start), lowerID.size());
        if (dot > start)
            parts.push_back(std::string_view(lowerID).substr(start, dot - start));
        start = dot + 1;
    }
    std::string family;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0)
            family += '.';
        family.append(parts[i]);
    }
    family += '.';
    return family;
}

/// The candidates that belong to the app: not its own identifier, not Apple's, valid, and under
/// the app's identifier or its family (the identifier without its last part). Sorted, no duplicates.
std::vector<std::string> nestedIdentifiers(const std::vector<std::string>& candidates, const std::string& bundleID)
{
    const std::string id = unicode::lowercased(bundleID);
    const std::string below = id + ".";
    const std::string family = familyOf(id);
    std::vector<std::string> taken;
    for (const auto& candidate : candidates) {
        const std::string lower = unicode::lowercased(candidate);
        if (lower == id || lower.starts_with("com.apple.") || !IDRules::isValid(candidate))
            continue;
        if (!lower.starts_with(below) && !lower.starts_with(family))
            continue;
        if (std::find(taken.begin(), taken.end(), candidate) == taken.end())
            taken.push_back(candidate);
    }
    texts::sortAscending(taken);
    return taken;
}

/// The name without each ".app" that ends a word: "My.app Tools.app" gives "My Tools", while the
/// ".app" that begins "My.apple" is part of the name.
std::string nameWithoutAppSuffix(std::string name)
{
    for (auto at = name.find(".app"); at != std::string::npos; at = name.find(".app", at)) {
        if (at + 4 < name.size() && std::isalnum(static_cast<unsigned char>(name[at + 4])))
            at += 4;
        else
            name.erase(at, 4);
    }
    return name;
}

} // namespace

std::optional<PlistDictionary> BundleReader::infoPlist(const ItemPath& bundle) const
{
    if (auto info = fs->plist(bundle.appending("Contents").appending("Info.plist")))
        return info;
    return fs->plist(bundle.appending("Info.plist"));
}

std::optional<ItemPath> BundleReader::wrappedApp(const ItemPath& bundle) const
{
    for (const Node& child : fs->children(bundle.appending("Wrapper")))
        if (child.isFolder() && child.path.name().ends_with(".app"))
            return child.path;
    return std::nullopt;
}

std::optional<AppIdentity> BundleReader::read(const ItemPath& bundle) const
{
    // Contents/Info.plist is read first: when it reads, it exists, so the bundle is no iPhone wrapper
    // and has a Contents folder.
    const ItemPath contents = bundle.appending("Contents");
    const ItemPath contentsInfo = contents.appending("Info.plist");
    auto info = fs->plist(contentsInfo);
    const bool infoInContents = info.has_value();
    if (!info) {
        const auto inner = fs->exists(contentsInfo) ? std::nullopt : wrappedApp(bundle);
        if (auto app = inner ? read(*inner) : std::nullopt) {
            app->path = bundle;
            app->source = AppSource::iPhone;
            const auto node = fs->node(bundle);
            app->ownedByRoot = node && node->owner == 0;
            if (node)
                app->modified = node->modified;
            return app;
        }
        info = fs->plist(bundle.appending("Info.plist"));
    }
    if (!info)
        return std::nullopt;
    auto bundleID = nonEmptyIdentifier(*info);
    if (!bundleID)
        return std::nullopt;

    AppIdentity app;
    app.path = bundle;
    const auto node = fs->node(bundle);
    app.signature = signatures->facts(bundle);
    app.executable = text(*info, "CFBundleExecutable");

    BundlePlaces places(*fs, bundle);
    NestedScan nested{*fs, {}, {}};
    nested.scan(places, 0);
    for (const char* folder : {"LaunchAgents", "LaunchDaemons"}) {
        const Place place{"Library", folder};
        for (const FolderEntry& entry : places.entries(place)) {
            if (!entry.name.ends_with(".plist"))
                continue;
            if (const auto job = fs->plist(contents.appending(place).appending(entry.name)))
                if (auto label = text(*job, "Label"))
                    nested.candidates.push_back(std::move(*label));
        }
    }
    for (FolderEntry& entry : places.entries({"Library", "LaunchServices"})) {
        nested.candidates.push_back(entry.name);
        app.helperTools.push_back(std::move(entry.name));
    }
    app.nestedIDs = nestedIdentifiers(nested.candidates, *bundleID);

    if (places.exists({"_MASReceipt", "receipt"}))
        app.source = AppSource::appStore;
    else if (bundle.isInside(roots.system) || app.signature.isApple ||
             std::any_of(roots.systemApplications.begin(), roots.systemApplications.end(),
                         [&](const ItemPath& folder) { return bundle.isInside(folder); }))
        app.source = AppSource::apple;
    else if (const auto parts = bundle.parts(); std::find(parts.begin(), parts.end(), "Setapp") != parts.end())
        app.source = AppSource::otherStore;
    else
        app.source = AppSource::other;

    // The executable's name comes from the bundle's own Info.plist: only a name inside the executable
    // folder is read, never a path that leads out of the bundle.
    if (app.executable && isItemName(*app.executable)) {
        const ItemPath executable = infoInContents || fs->exists(contents)
                                        ? contents.appending("MacOS").appending(*app.executable)
                                        : bundle.appending(*app.executable);
        app.architectures = MachO::architectures(fs->read(executable, MachO::headerLimit).value_or(platform::Bytes{}));
    }

    app.name = text(*info, "CFBundleName").value_or(nameWithoutAppSuffix(bundle.name()));
    app.displayName = text(*info, "CFBundleDisplayName");
    app.version = text(*info, "CFBundleShortVersionString");
    app.build = text(*info, "CFBundleVersion");
    app.feedURL = text(*info, "SUFeedURL");
    app.minimumSystem = text(*info, "LSMinimumSystemVersion");
    app.copyright = text(*info, "NSHumanReadableCopyright");
    app.edKey = text(*info, "SUPublicEDKey");

    texts::sortAscending(app.helperTools);
    texts::sortAscending(nested.systemExtensions);
    app.systemExtensions = std::move(nested.systemExtensions);

    app.ownedByRoot = node && node->owner == 0;
    app.modified = node ? node->modified : platform::Date::distantPast();
    app.webApp = WebApps::read(*info, *bundleID);
    app.bundleID = std::move(*bundleID);
    return app;
}

std::optional<BundleReader::Version> BundleReader::version(const ItemPath& bundle) const
{
    if (!fs->exists(bundle))
        return std::nullopt;
    std::optional<PlistDictionary> info;
    if (!fs->exists(bundle.appending("Contents").appending("Info.plist")))
        if (const auto inner = wrappedApp(bundle))
            info = infoPlist(*inner);
    if (!info)
        info = infoPlist(bundle);
    if (!info)
        return Version{};
    return Version{text(*info, "CFBundleShortVersionString"), text(*info, "CFBundleVersion")};
}

} // namespace uninstall
