#include "UninstallCore/leftovers/Leftovers.h"

#include "TessaryKit/deadline/Deadline.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "UninstallCore/safety/Safety.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_set>

namespace uninstall {

namespace {

namespace unicode = platform::unicode;
namespace plist = platform::plist;

struct LeftoverFolder {
    LibraryPlace place;
    Kind kind;
};

// Searched below each Library folder, in this order.
constexpr LeftoverFolder leftoverFolders[] = {
    {.place = LibraryPlace::preferences, .kind = Kind::preferences},
    {.place = LibraryPlace::caches, .kind = Kind::caches},
    {.place = LibraryPlace::applicationSupport, .kind = Kind::support},
    {.place = LibraryPlace::containers, .kind = Kind::container},
    {.place = LibraryPlace::groupContainers, .kind = Kind::groupContainer},
    {.place = LibraryPlace::savedApplicationState, .kind = Kind::savedState},
    {.place = LibraryPlace::httpStorages, .kind = Kind::webData},
    {.place = LibraryPlace::webKit, .kind = Kind::webData},
    {.place = LibraryPlace::cookies, .kind = Kind::webData},
    {.place = LibraryPlace::logs, .kind = Kind::logs},
    {.place = LibraryPlace::applicationScripts, .kind = Kind::scripts},
    {.place = LibraryPlace::launchAgents, .kind = Kind::launchAgent},
};

constexpr std::string_view systemPrefixes[] = {
    "com.apple.", "group.com.apple.", "org.cups.", "org.openbsd.",
    "org.ntp.",   "org.postfix.",     "org.isc.",  "com.openssh.",
};

constexpr std::string_view installerExtensions[] = {"dmg", "pkg", "mpkg", "zip"};
constexpr std::string_view installerFolders[] = {"Downloads", "Desktop"};

const std::unordered_set<std::string>& installerWords()
{
    static const std::unordered_set<std::string> words{
        "", "installer", "setup", "mac", "macos", "osx", "universal", "arm64", "x64", "applesilicon", "latest"};
    return words;
}

bool isOld(const Node& node, platform::Date now) { return now.since(node.modified) > Leftovers::minimumAge; }

/// The characters of `alnumLowercased` text, each a grapheme cluster.
bool startsWithNumber(const std::string& character)
{
    const auto points = unicode::codePoints(character);
    return !points.empty() && unicode::isNumber(points.front());
}

std::string joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to)
{
    std::string text;
    for (; from != to; ++from)
        text += *from;
    return text;
}

std::vector<std::string> texts(const platform::PlistValue* value)
{
    std::vector<std::string> result;
    const auto* list = value ? value->array() : nullptr;
    if (!list)
        return result;
    for (const auto& item : *list) {
        const auto* text = item.string();
        if (!text)
            return {};
        result.push_back(*text);
    }
    return result;
}

const platform::PlistValue* member(const platform::PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

/// The identifier an entry's name offers, its stem; nothing when the name is hidden or the system's.
std::optional<std::string> candidateOf(const std::string& name)
{
    if (name.starts_with("."))
        return std::nullopt;
    std::string candidate = IDRules::stem(name, false);
    const std::string lower = unicode::lowercased(candidate);
    if (lower.find("com.apple") != std::string::npos)
        return std::nullopt;
    for (const auto prefix : systemPrefixes)
        if (lower.starts_with(prefix))
            return std::nullopt;
    return candidate;
}

std::string program(const platform::PlistDictionary& job)
{
    if (const auto* text = plist::string(job, "Program"))
        return *text;
    // Only a list made wholly of texts names a program.
    if (const auto arguments = texts(member(job, "ProgramArguments")); !arguments.empty())
        return arguments.front();
    return {};
}

using Listing = tessary::Deadline::Sequence<std::vector<Node>>;
using Sizes = tessary::Deadline::Sequence<std::int64_t>;

/// The entries of a leftover folder whose names may be leftovers (most are ruled out by their names
/// alone), looked at a few hundred at a time; only those old enough are kept, as they are judged later.
std::vector<Node> oldCandidates(const FileSystem& fs, const InstalledApps& installed, Kind kind, platform::Date now,
                                const ItemPath& folder)
{
    std::vector<Node> looked;
    std::vector<std::string> names;
    const auto look = [&] {
        for (Node& node : fs.nodes(folder, names))
            if (isOld(node, now))
                looked.push_back(std::move(node));
        names.clear();
    };
    for (FolderEntry& entry : fs.entries(folder).value_or(std::vector<FolderEntry>{})) {
        if (!Leftovers::mayBeLeftover(installed, entry.name, kind))
            continue;
        names.push_back(std::move(entry.name));
        if (names.size() == 256)
            look();
    }
    look();
    return looked;
}

/// Every leftover folder of each Library, listed ahead on a thread of its own, one per row of the
/// table; nothing for the rows of a Library on a network volume.
std::vector<std::optional<Listing>> listAhead(const Leftovers& leftovers, std::span<const ItemPath> libraries,
                                              double seconds)
{
    std::vector<std::optional<Listing>> listings;
    for (const ItemPath& library : libraries) {
        const bool network = leftovers.fs->isNetwork(library);
        for (const auto& row : leftoverFolders)
            listings.push_back(network ? std::nullopt
                                       : std::optional(tessary::Deadline::each(
                                             seconds, std::vector{placeIn(library, row.place)},
                                             // Copies: a listing that overruns outlives the report.
                                             [fs = leftovers.fs, installed = leftovers.installed, kind = row.kind,
                                              now = leftovers.now](const ItemPath& folder) {
                                                 return oldCandidates(*fs, installed, kind, now, folder);
                                             })));
    }
    return listings;
}

/// The entries judged to be leftovers, in the order found, and the sizes of their folders, measured
/// ahead on one more thread per listing.
class Judged {
public:
    Judged(const Leftovers& leftovers, double seconds, std::size_t listings)
        : leftovers_(leftovers), safety_(leftovers.roots), seconds_(seconds)
    {
        // Pointers into `sizes_` stay valid: one per listing at most.
        sizes_.reserve(listings);
    }

    /// Keeps the listed entries that are leftovers of that kind and starts measuring their folders.
    void judge(std::vector<Node>& children, Kind kind)
    {
        std::vector<ItemPath> measured;
        const std::size_t first = found_.size();
        for (Node& child : children) {
            auto owner = leftovers_.leftoverOwner(child, kind);
            if (!owner || safety_.refusalFor(child.path))
                continue;
            if (child.isFolder())
                measured.push_back(child.path);
            found_.push_back({.node = std::move(child), .owner = std::move(*owner), .kind = kind, .sizes = nullptr});
        }
        if (measured.empty())
            return;
        sizes_.push_back(tessary::Deadline::each(
            seconds_, std::move(measured), [fs = leftovers_.fs](const ItemPath& path) { return fs->size(path); }));
        for (std::size_t index = first; index < found_.size(); ++index)
            found_[index].sizes = &sizes_.back();
    }

    /// The matches of what was judged, with their sizes; the items the user does not own need
    /// administrator rights.
    std::vector<Match> matches()
    {
        const std::uint32_t user = platform::process::userID();
        std::vector<Match> matches;
        matches.reserve(found_.size());
        for (auto& item : found_) {
            Node& child = item.node;
            // Folders are measured under the limit, each on its own; files and links cost one look.
            const std::int64_t size = child.isLink()     ? 1
                                      : child.isFolder() ? item.sizes->next().value_or(0)
                                                         : leftovers_.fs->size(child.path);
            const bool needsRoot = child.owner != user;
            matches.push_back(Match{.path = child.path,
                                    .kind = item.kind,
                                    .tier = Tier::likely,
                                    .rule = Rule::r15,
                                    .reason = Reason::leftover(std::move(item.owner)),
                                    .size = size,
                                    .node = std::move(child),
                                    .needsRoot = needsRoot,
                                    .clash = std::nullopt,
                                    .label = std::nullopt,
                                    .receipt = std::nullopt});
        }
        return matches;
    }

private:
    struct Found {
        Node node;
        std::string owner;
        Kind kind;
        Sizes* sizes;
    };

    const Leftovers& leftovers_;
    const Safety safety_;
    double seconds_;
    std::vector<Found> found_;
    std::vector<Sizes> sizes_;
};

} // namespace

Leftovers::Report Leftovers::report(double seconds, const std::function<bool()>& stop) const
{
    // Every folder is listed ahead while the earlier ones are judged, and the leftover folders of each
    // are measured on one more thread; the report still waits at most the limit for each listing and
    // each size.
    const ItemPath libraries[] = {roots.homeLibrary(), roots.localLibrary};
    auto listings = listAhead(*this, libraries, seconds);
    Judged judged(*this, seconds, listings.size());
    Report report;
    auto listing = listings.begin();
    for (const ItemPath& library : libraries) {
        if (!*listing) {
            report.unread.push_back(library);
            listing += std::ssize(leftoverFolders);
            continue;
        }
        for (const auto& row : leftoverFolders) {
            if (stop())
                return {.matches = {}, .unread = std::move(report.unread)};
            auto children = (*listing++)->next();
            if (children)
                judged.judge(*children, row.kind);
            else
                report.unread.push_back(placeIn(library, row.place));
        }
    }
    report.matches = judged.matches();
    if (stop())
        return {.matches = {}, .unread = std::move(report.unread)};
    auto installerFiles = installers();
    report.matches.insert(report.matches.end(), std::make_move_iterator(installerFiles.begin()),
                          std::make_move_iterator(installerFiles.end()));
    return report;
}

std::vector<Match> Leftovers::matches(const std::function<bool()>& stop) const { return report(2, stop).matches; }

bool Leftovers::isLocal() const { return !fs->isNetwork(roots.homeLibrary()); }

std::optional<std::string> Leftovers::leftoverOwner(const Node& node, Kind kind) const
{
    // The date comes first: a young entry costs no name test and no read.
    if (!isOld(node, now))
        return std::nullopt;
    auto named = candidateOf(node.path.name());
    if (!named)
        return std::nullopt;
    std::string candidate = std::move(*named);

    if (kind == Kind::launchAgent) {
        const auto job = fs->plist(node.path);
        if (!job)
            return std::nullopt;
        for (const auto& associated : texts(member(*job, "AssociatedBundleIdentifiers")))
            if (installed.knows(associated))
                return std::nullopt;
        const std::string path = program(*job);
        const ItemPath programPath(path);
        for (const auto& app : installed.apps())
            if (programPath.isInside(app.path))
                return std::nullopt;
        if (!path.empty() && fs->exists(programPath))
            return std::nullopt;
        if (const auto* label = plist::string(*job, "Label"))
            candidate = *label;
    }
    if (!unclaimed(installed, candidate, kind))
        return std::nullopt;
    if (kind == Kind::groupContainer)
        return candidate;
    // The system is asked last: only about identifiers that passed every other test.
    if (knownToSystem && knownToSystem(candidate))
        return std::nullopt;
    return candidate;
}

bool Leftovers::unclaimed(const InstalledApps& installed, const std::string& candidate, Kind kind)
{
    if (kind == Kind::groupContainer)
        return (candidate.find(".group.") != std::string::npos || candidate.starts_with("group.")) &&
               !installed.knows(candidate);
    if (!IDRules::isValid(candidate))
        return false;
    const std::string lowerCandidate = unicode::lowercased(candidate);
    if (lowerCandidate.starts_with("com.apple.") || lowerCandidate.starts_with("group.com.apple."))
        return false;
    return !installed.knows(candidate);
}

bool Leftovers::mayBeLeftover(const InstalledApps& installed, const std::string& name, Kind kind)
{
    const auto candidate = candidateOf(name);
    // A launch agent's label, read from it, takes the place of its name.
    return candidate && (kind == Kind::launchAgent || unclaimed(installed, *candidate, kind));
}

std::vector<Match> Leftovers::installers() const
{
    const Safety safety(roots);
    std::vector<Match> result;
    for (const auto folderName : installerFolders) {
        for (Node& child : fs->children(roots.home.appending(folderName))) {
            const std::string name = child.path.name();
            if (!hasInstallerExtension(name) || !isOld(child, now) || safety.refusalFor(child.path))
                continue;
            const AppIdentity* owner = nullptr;
            for (const auto& app : installed.apps()) {
                if (!app.signature.isApple && app.source != AppSource::apple && isInstaller(name, app)) {
                    owner = &app;
                    break;
                }
            }
            if (!owner && unicode::lowercased(platform::pathExtension(name)) == "zip")
                continue;
            const std::int64_t size = fs->size(child.path);
            result.push_back(
                Match{.path = child.path,
                      .kind = Kind::installer,
                      .tier = Tier::likely,
                      .rule = Rule::r17,
                      .reason = owner ? Reason::installerOfInstalled(owner->title()) : Reason::installerUnknown(),
                      .size = size,
                      .node = std::move(child),
                      .clash = std::nullopt,
                      .label = std::nullopt,
                      .receipt = std::nullopt});
        }
    }
    return result;
}

std::string Leftovers::alnumLowercased(std::string_view text)
{
    std::string result;
    for (const auto& character : unicode::characters(unicode::lowercased(text))) {
        const auto points = unicode::codePoints(character);
        if (!points.empty() && (unicode::isLetter(points.front()) || unicode::isNumber(points.front())))
            result += character;
    }
    return result;
}

bool Leftovers::looksLikeInstaller(std::string_view fileName, const std::vector<std::string>& names)
{
    // Compared character by character, so that a name never ends inside a character of the key.
    const auto key = unicode::characters(alnumLowercased(platform::deletingPathExtension(fileName)));
    const auto& words = installerWords();
    for (const auto& name : names) {
        const auto prefix = unicode::characters(alnumLowercased(name));
        if (prefix.size() <= 2 || prefix.size() > key.size() || !std::equal(prefix.begin(), prefix.end(), key.begin()))
            continue;
        const auto rest = key.begin() + std::ptrdiff_t(prefix.size());
        if (words.contains(joined(rest, key.end())))
            return true;
        if (startsWithNumber(*rest))
            return true;
        const auto number = std::find_if(rest, key.end(), startsWithNumber);
        if (number != key.end() && words.contains(joined(rest, number)))
            return true;
    }
    return false;
}

bool Leftovers::isInstaller(std::string_view fileName, const AppIdentity& app)
{
    return looksLikeInstaller(fileName, app.names());
}

bool Leftovers::hasInstallerExtension(std::string_view fileName)
{
    const std::string extension = unicode::lowercased(platform::pathExtension(fileName));
    return std::find(std::begin(installerExtensions), std::end(installerExtensions), extension) !=
           std::end(installerExtensions);
}

} // namespace uninstall
