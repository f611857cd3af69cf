#include "UninstallCore/catalog/BundleReader.h"

#include "UninstallCore/browsers/WebApps.h"
#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/catalog/MachO.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/FileNames.h"
#include "platform/text/TextValues.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <memory>
#include <span>
#include <string_view>

namespace uninstall {

using platform::PlistDictionary;
namespace unicode = platform::unicode;
namespace texts = platform::texts;

namespace {

/// A place below a bundle's Contents folder, as the names on the way to it.
using Place = std::span<const std::string_view>;

/// The places where nested bundles live, searched in this order.
constexpr std::string_view loginItems[] = {"Library", "LoginItems"}, xpcServices[] = {"XPCServices"},
                           plugIns[] = {"PlugIns"}, extensions[] = {"Extensions"},
                           systemExtensions[] = {"Library", "SystemExtensions"}, frameworks[] = {"Frameworks"},
                           helpers[] = {"Helpers"}, macOS[] = {"MacOS"}, quickLook[] = {"Library", "QuickLook"},
                           spotlight[] = {"Library", "Spotlight"}, automator[] = {"Library", "Automator"};
constexpr Place nestedPlaces[] = {loginItems, xpcServices, plugIns,   extensions, systemExtensions, frameworks,
                                  helpers,    macOS,       quickLook, spotlight,  automator};

constexpr std::string_view launchAgents[] = {"Library", "LaunchAgents"}, launchDaemons[] = {"Library", "LaunchDaemons"},
                           launchServices[] = {"Library", "LaunchServices"}, receipt[] = {"_MASReceipt", "receipt"};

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

/// The names joined by "/".
std::string joined(Place names)
{
    std::string text;
    for (const std::string_view name : names) {
        if (!text.empty())
            text += '/';
        text.append(name);
    }
    return text;
}

/// The places of one bundle, judged from the listings of the folders on the way to them, so that a
/// bundle's dozen places cost a listing of its Contents folder (and of Contents/Library when it is
/// there) instead of a look each. A place is ruled out only when a listing shows it cannot be there;
/// whenever a listing fails or an item on the way is no plain folder (a link may lead on), the place
/// is asked of the file system itself, as if it had not been judged. Each folder listed stays open
/// while the bundle is read, so that what lies below it is reached from it.
class BundlePlaces {
public:
    /// The places of the bundle at the path.
    BundlePlaces(const FileSystem& fs, const ItemPath& bundle) : fs_(fs)
    {
        kept_.push_back({{}, fs.keep(bundle.appending("Contents")), std::nullopt});
    }

    /// The places of a bundle whose Contents folder lies at `contents` below the kept folder.
    BundlePlaces(const FileSystem& fs, const KeptFolder& folder, std::string_view contents) : fs_(fs)
    {
        kept_.push_back({{}, folder.keep(contents), std::nullopt});
    }

    /// The entries of the place; empty when the listings show that it holds nothing, or when it
    /// cannot be listed.
    const std::vector<FolderEntry>& entries(const Place& place)
    {
        static const std::vector<FolderEntry> none;
        if (!mayHold(place, true))
            return none;
        const Listing& listing = listed(place, place.size());
        return listing ? *listing : none;
    }

    /// Something is at the place, a dangling link included.
    bool exists(const Place& place)
    {
        if (!mayHold(place, false))
            return false;
        ItemPath path = contents().path();
        for (const std::string_view name : place)
            path = path.appending(name);
        return fs_.exists(path);
    }

    /// The place's folder, kept.
    const KeptFolder& at(const Place& place) { return *kept(place, place.size()).folder; }

    /// The place's folder when it is kept already.
    const KeptFolder* keptAt(const Place& place) const
    {
        for (const Kept& folder : kept_)
            if (std::ranges::equal(folder.names, place))
                return folder.folder.get();
        return nullptr;
    }

    const KeptFolder& contents() const { return *kept_.front().folder; }

private:
    using Listing = std::optional<std::vector<FolderEntry>>;

    struct Kept {
        Place names;
        std::unique_ptr<KeptFolder> folder;
        std::optional<Listing> listing;
    };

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

    /// The folder of the place's first `count` names below Contents, kept from the nearest folder on
    /// the way that is kept already.
    Kept& kept(const Place& place, std::size_t count)
    {
        const Place names = place.first(count);
        Kept* from = &kept_.front();
        for (Kept& folder : kept_) {
            if (std::ranges::equal(folder.names, names))
                return folder;
            const std::size_t size = folder.names.size();
            if (size > from->names.size() && size < count && std::ranges::equal(folder.names, names.first(size)))
                from = &folder;
        }
        auto folder = from->folder->keep(joined(names.subspan(from->names.size())));
        return kept_.emplace_back(Kept{names, std::move(folder), std::nullopt});
    }

    /// The listing of the place's first `count` names below Contents, listed once.
    const Listing& listed(const Place& place, std::size_t count)
    {
        Kept& folder = kept(place, count);
        if (!folder.listing)
            folder.listing = folder.folder->entries();
        return *folder.listing;
    }

    bool contentsMissing()
    {
        if (!contentsMissing_)
            contentsMissing_ = !fs_.exists(contents().path());
        return *contentsMissing_;
    }

    const FileSystem& fs_;
    // Contents first, then the folders below it as they are kept; the places' names live as long as
    // the program, and a deque keeps each in place as it grows.
    std::deque<Kept> kept_;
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
        for (const Place place : nestedPlaces) {
            const KeptFolder* folder = nullptr;
            for (const FolderEntry& entry : places.entries(place)) {
                if (entry.kind != Node::Kind::folder || !isNestedBundleName(entry.name))
                    continue;
                if (!folder)
                    folder = &places.at(place);
                // One text for the paths below the bundle: its Info.plist, then its Contents folder.
                std::string below = entry.name;
                below.append("/Contents/Info.plist");
                auto info = folder->plist(below);
                if (!info) {
                    below.replace(entry.name.size() + 1, std::string::npos, "Resources/Info.plist");
                    info = folder->plist(below);
                }
                if (info) {
                    if (auto identifier = nonEmptyIdentifier(*info)) {
                        if (entry.name.ends_with(".systemextension"))
                            systemExtensions.push_back(*identifier);
                        candidates.push_back(std::move(*identifier));
                    }
                }
                below.replace(entry.name.size() + 1, std::string::npos, "Contents");
                BundlePlaces inner(fs, *folder, below);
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

/// The labels of the launchd jobs the bundle carries, as candidates, and the names of its helper tools,
/// as candidates and as its tools.
void scanJobs(BundlePlaces& places, std::vector<std::string>& candidates, std::vector<std::string>& helperTools)
{
    for (const Place place : {Place(launchAgents), Place(launchDaemons)}) {
        const KeptFolder* folder = nullptr;
        for (const FolderEntry& entry : places.entries(place)) {
            if (!entry.name.ends_with(".plist"))
                continue;
            if (!folder)
                folder = &places.at(place);
            if (const auto job = folder->plist(entry.name))
                if (auto label = text(*job, "Label"))
                    candidates.push_back(std::move(*label));
        }
    }
    for (const FolderEntry& entry : places.entries(launchServices)) {
        candidates.push_back(entry.name);
        helperTools.push_back(entry.name);
    }
}

/// Where the app came from: the App Store by its receipt, Apple by its place or signature, another
/// store by a Setapp folder on its path.
AppSource sourceOf(const ItemPath& bundle, BundlePlaces& places, const Roots& roots, bool signedByApple)
{
    if (places.exists(receipt))
        return AppSource::appStore;
    if (bundle.isInside(roots.system) || signedByApple ||
        std::any_of(roots.systemApplications.begin(), roots.systemApplications.end(),
                    [&](const ItemPath& folder) { return bundle.isInside(folder); }))
        return AppSource::apple;
    if (const auto parts = bundle.parts(); std::find(parts.begin(), parts.end(), "Setapp") != parts.end())
        return AppSource::otherStore;
    return AppSource::other;
}

/// The architectures of the executable of that name.
std::vector<std::string> architecturesOf(const FileSystem& fs, const ItemPath& bundle, BundlePlaces& places,
                                         bool infoInContents, const std::string& executable)
{
    // The executable's name comes from the bundle's own Info.plist: only a name inside the executable
    // folder is read, never a path that leads out of the bundle. The executable folder is kept open
    // already when the nested scan listed it.
    std::optional<platform::Bytes> header;
    if (!infoInContents && !fs.exists(bundle.appending("Contents")))
        header = fs.read(bundle.appending(executable), MachO::headerLimit);
    else if (const KeptFolder* folder = places.keptAt(macOS))
        header = folder->read(executable, MachO::headerLimit);
    else
        header = places.contents().read("MacOS/" + executable, MachO::headerLimit);
    return MachO::architectures(header.value_or(platform::Bytes{}));
}

/// The texts of the Info.plist that name and date the app; its name, when the plist has none, from the
/// bundle's.
void readNames(AppIdentity& app, const PlistDictionary& info, const ItemPath& bundle)
{
    app.name = text(info, "CFBundleName").value_or(nameWithoutAppSuffix(bundle.name()));
    app.displayName = text(info, "CFBundleDisplayName");
    app.version = text(info, "CFBundleShortVersionString");
    app.build = text(info, "CFBundleVersion");
    app.feedURL = text(info, "SUFeedURL");
    app.minimumSystem = text(info, "LSMinimumSystemVersion");
    app.copyright = text(info, "NSHumanReadableCopyright");
    app.edKey = text(info, "SUPublicEDKey");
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
    // Contents is kept open while the bundle is read, and its Info.plist read first: when it reads, it
    // exists, so the bundle is no iPhone wrapper and has a Contents folder.
    BundlePlaces places(*fs, bundle);
    auto info = places.contents().plist("Info.plist");
    const bool infoInContents = info.has_value();
    if (!info) {
        if (auto app = readWrapped(bundle))
            return app;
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

    NestedScan nested{*fs, {}, {}};
    nested.scan(places, 0);
    scanJobs(places, nested.candidates, app.helperTools);
    app.nestedIDs = nestedIdentifiers(nested.candidates, *bundleID);
    app.source = sourceOf(bundle, places, roots, app.signature.isApple);
    if (app.executable && isItemName(*app.executable))
        app.architectures = architecturesOf(*fs, bundle, places, infoInContents, *app.executable);
    readNames(app, *info, bundle);

    texts::sortAscending(app.helperTools);
    texts::sortAscending(nested.systemExtensions);
    app.systemExtensions = std::move(nested.systemExtensions);

    app.ownedByRoot = node && node->owner == 0;
    app.modified = node ? node->modified : platform::Date::distantPast();
    app.webApp = WebApps::read(*info, *bundleID);
    app.bundleID = std::move(*bundleID);
    return app;
}

std::optional<AppIdentity> BundleReader::readWrapped(const ItemPath& bundle) const
{
    const auto inner =
        fs->exists(bundle.appending("Contents").appending("Info.plist")) ? std::nullopt : wrappedApp(bundle);
    auto app = inner ? read(*inner) : std::nullopt;
    if (!app)
        return std::nullopt;
    app->path = bundle;
    app->source = AppSource::iPhone;
    const auto node = fs->node(bundle);
    app->ownedByRoot = node && node->owner == 0;
    if (node)
        app->modified = node->modified;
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
