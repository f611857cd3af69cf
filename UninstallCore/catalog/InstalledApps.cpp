/*
 * Finds the app bundles below the application folders, reads them on several threads and indexes
 * the identities by folded text. A scan gathers bundle paths with Walk, turns them into identities
 * in the same order with readAll, and hands these to the constructor, which fills the tables. The
 * tables hold pointers into the index's own app vector, so that vector must not change once they
 * are filled. Queries fold their text as the keys were folded and try the tables first; only knows
 * and claimant go on to compare dotted prefixes app by app.
 */
#include "UninstallCore/catalog/InstalledApps.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace uninstall {

namespace unicode = platform::unicode;

namespace {

/// Sub-folders of an application folder are entered this many levels deep.
constexpr int deepestAppFolder = 2;

std::size_t characterCount(std::string_view text)
{
    // In ASCII only a CR followed by LF joins two bytes into one character, so without a CR the
    // byte count is the answer.
    if (unicode::isASCII(text) && text.find('\r') == std::string_view::npos)
        return text.size();
    return unicode::characterCount(text);
}

/// `text` is `prefix`, a ".", and more.
bool extends(std::string_view text, std::string_view prefix)
{
    // The size test comes first to keep the index in range. The dot makes "com.example.tool"
    // extend "com.example", but not "com.examples".
    return text.size() > prefix.size() && text[prefix.size()] == '.' && text.starts_with(prefix);
}

const InstalledApps::Apps& lookup(const InstalledApps::Table& table, std::string_view text)
{
    // Static because the caller gets a reference, which must outlive this call.
    static const InstalledApps::Apps none;
    const auto found = table.find(IDRules::folded(text));
    return found == table.end() ? none : found->second;
}

class Walk {
public:
    explicit Walk(const FileSystem& fs) : fs_(fs) {}

    void folder(const ItemPath& folder, int depth)
    {
        // Names and kinds are all the walk needs: the reader looks at each app it is given.
        for (const FolderEntry& entry : fs_.entries(folder).value_or(std::vector<FolderEntry>{})) {
            if (entry.kind != Node::Kind::folder)
                continue;
            const std::string& name = entry.name;
            const ItemPath child = folder.appending(name);
            // Tested before the depth limit, so bundles in the deepest listed folder still count;
            // the continue keeps the walk out of them.
            if (unicode::lowercased(name).ends_with(".app")) {
                // The set drops a path reached twice, while the vector keeps the order of first
                // sight.
                if (seen_.insert(child).second)
                    bundles_.push_back(child);
                continue;
            }
            // The walk starts at depth 0, so folders are listed at depths 0, 1 and 2, and nothing
            // below is entered.
            if (depth >= deepestAppFolder || name.starts_with("."))
                continue;
            this->folder(child, depth + 1);
        }
    }

    std::vector<ItemPath> bundles() && { return std::move(bundles_); }

private:
    const FileSystem& fs_;
    std::unordered_set<ItemPath> seen_;
    std::vector<ItemPath> bundles_;
};

/// Bundles a reading thread takes at least: fewer are read by the caller alone.
constexpr std::size_t bundlesPerThread = 16;
/// Threads reading bundles at most.
constexpr std::size_t readingThreads = 8;

/// The identities of `bundles` in their order, those the reader cannot read left out. Each read stands
/// alone, so that the bundles are read on several threads at once.
std::vector<AppIdentity> readAll(const BundleReader& reader, const std::vector<ItemPath>& bundles)
{
    std::vector<std::optional<AppIdentity>> read(bundles.size());
    std::atomic<std::size_t> next = 0;
    const auto readOn = [&] {
        // The atomic counter gives each index to exactly one thread, so no two threads write the
        // same slot and the slots need no lock.
        for (std::size_t at = next++; at < bundles.size(); at = next++)
            read[at] = reader.read(bundles[at]);
    };
    // With 40 bundles the last term is 40 / 16 = 2, so at most one helper joins the caller; with
    // 15 it is 0 and the caller reads alone. The inner max covers hardware_concurrency returning 0
    // when the count is unknown.
    const std::size_t threads = std::min({readingThreads, std::max<std::size_t>(1, std::thread::hardware_concurrency()),
                                          bundles.size() / bundlesPerThread});
    {
        // Leaving this block joins the helpers, so every slot is final before the results are
        // gathered below.
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < threads; ++helper) {
            try {
                helpers.emplace_back(readOn);
            } catch (const std::system_error&) {
                // No thread to be had: the threads already started and this one read the rest.
                break;
            }
        }
        readOn();
    }
    std::vector<AppIdentity> apps;
    apps.reserve(bundles.size());
    for (auto& app : read)
        if (app)
            apps.push_back(std::move(*app));
    return apps;
}

} // namespace

std::vector<std::string> lowercasedAll(const std::set<std::string>& texts)
{
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const auto& text : texts)
        result.push_back(unicode::lowercased(text));
    return result;
}

InstalledApps::InstalledApps() : InstalledApps(std::vector<AppIdentity>{}) {}

InstalledApps::InstalledApps(std::vector<AppIdentity> apps, const std::set<std::string>& alsoKnown)
    : knownElsewhere_([](const std::string&) { return false; })
{
    auto index = std::make_shared<Index>();
    // The apps must be in their final place before the loop takes their addresses.
    index->apps = std::move(apps);
    for (const auto& identifier : alsoKnown)
        index->alsoKnown.insert(IDRules::folded(identifier));
    index->lowerIDs.reserve(index->apps.size());
    for (const AppIdentity& app : index->apps) {
        // Kept parallel to apps: claimant finds an app's folded identifier by the app's position.
        index->lowerIDs.push_back(IDRules::folded(app.bundleID));
        index->byID[index->lowerIDs.back()].push_back(&app);
        for (const auto& nested : app.nestedIDs)
            index->byNested[IDRules::folded(nested)].push_back(&app);
        for (const auto& group : app.signature.groups)
            index->byGroup[IDRules::folded(group)].push_back(&app);
        for (const auto& name : app.names())
            index->byName[IDRules::folded(name)].push_back(&app);
    }
    // Only the shared pointer moves, so the addresses in the tables stay valid, and from here on
    // the index is const.
    index_ = std::move(index);
}

InstalledApps InstalledApps::scan(const Roots& roots, const FileSystem& fs, const BundleReader& reader,
                                  const std::set<std::string>& alsoKnown)
{
    // One walk serves all the folders, so overlapping folders do not yield a bundle twice.
    Walk walk(fs);
    for (const auto& folder : roots.appFolders())
        walk.folder(folder, 0);
    return InstalledApps(readAll(reader, std::move(walk).bundles()), alsoKnown);
}

const InstalledApps::Apps& InstalledApps::appsWithID(std::string_view identifier) const
{
    return lookup(index_->byID, identifier);
}

const InstalledApps::Apps& InstalledApps::appsWithNestedID(std::string_view identifier) const
{
    return lookup(index_->byNested, identifier);
}

const InstalledApps::Apps& InstalledApps::appsInGroup(std::string_view group) const
{
    return lookup(index_->byGroup, group);
}

const InstalledApps::Apps& InstalledApps::appsNamed(std::string_view name) const
{
    return lookup(index_->byName, name);
}

bool InstalledApps::hasNamesake(const AppIdentity& app) const
{
    for (const auto& name : app.names())
        for (const AppIdentity* other : appsNamed(name))
            if (other->path != app.path)
                return true;
    return false;
}

bool InstalledApps::knows(std::string_view identifier) const
{
    const std::string lower = IDRules::folded(identifier);
    const Index& index = *index_;
    if (index.alsoKnown.contains(lower))
        return true;
    // The name table is left out, since a matching display name does not make an identifier known.
    for (const Table* table : {&index.byID, &index.byNested, &index.byGroup}) {
        const auto found = table->find(lower);
        if (found != table->end() && !found->second.empty())
            return true;
    }
    for (const auto& id : index.lowerIDs)
        if (extends(lower, id))
            return true;
    for (const auto& known : index.alsoKnown)
        if (extends(lower, known))
            return true;
    return false;
}

std::optional<AppIdentity> InstalledApps::claimant(std::string_view identifier, const AppIdentity& besides) const
{
    const Index& index = *index_;
    const std::string lower = IDRules::folded(identifier);
    const std::string own = IDRules::folded(besides.bundleID);
    // Comparing the identifier as well as the path keeps a second copy of the same app from
    // claiming its own files.
    const auto other = [&](const AppIdentity& app, const std::string& lowerID) {
        return app.path != besides.path && lowerID != own;
    };

    for (const Table* table : {&index.byID, &index.byNested}) {
        const auto found = table->find(lower);
        if (found == table->end())
            continue;
        // The pointers lead into index.apps, so subtracting its start gives the position in
        // lowerIDs.
        for (const AppIdentity* app : found->second)
            if (other(*app, index.lowerIDs[static_cast<std::size_t>(app - index.apps.data())]))
                return *app;
    }

    const std::string written(identifier);
    // Asked before the prefix search, so an exact owner outside the scan wins over an app that
    // merely has a shorter, matching identifier. The middle test guards against an empty function,
    // whose call would throw.
    if (lower != own && knownElsewhere_ && knownElsewhere_(written))
        return placeholder(written);

    const std::size_t ownLength = characterCount(own);
    const AppIdentity* best = nullptr;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < index.apps.size(); ++i) {
        const std::string& lowerID = index.lowerIDs[i];
        const AppIdentity& app = index.apps[i];
        // For an own identifier "com.example.tool", the app "com.example" is too short to claim
        // "com.example.tool.cache", but "com.example.tool.pro" does claim
        // "com.example.tool.pro.cache".
        if (!extends(lower, lowerID) || !other(app, lowerID) || characterCount(lowerID) <= ownLength)
            continue;
        const std::size_t length = characterCount(app.bundleID);
        // Strictly greater, so among equal lengths the first app in index order stays.
        if (!best || length > bestLength) {
            best = &app;
            bestLength = length;
        }
    }
    return best ? std::optional<AppIdentity>(*best) : std::nullopt;
}

AppIdentity InstalledApps::placeholder(const std::string& identifier)
{
    // The identifier is kept as written, not folded, and doubles as the name; everything else is
    // fixed.
    AppIdentity app;
    app.path = ItemPath("/");
    app.bundleID = identifier;
    app.name = identifier;
    app.signature = SignatureFacts::blank();
    app.source = AppSource::other;
    app.architectures = {"arm64"};
    app.ownedByRoot = false;
    app.modified = platform::Date::distantPast();
    return app;
}

} // namespace uninstall
