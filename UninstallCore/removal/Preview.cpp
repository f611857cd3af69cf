#include "UninstallCore/removal/Preview.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace uninstall {

// clang-format off
static constexpr auto previewWhyNames = platform::caseNames<Preview::Why>("Why", {
#define PREVIEW_WHY(name, text) text,
#include "UninstallCore/removal/PreviewWhy.def"
#undef PREVIEW_WHY
});
// clang-format on

PLATFORM_CASE_CODEC(Preview::Why, previewWhyNames, previewWhyNamed)

namespace {

bool isInsideAnApp(const ItemPath& path, const std::vector<AppIdentity>& apps)
{
    return std::any_of(apps.begin(), apps.end(), [&](const AppIdentity& app) { return path.isInside(app.path); });
}

/// The text of the folder a path lies in: the root for a path of one part.
std::string_view parentText(std::string_view text)
{
    const auto slash = text.rfind('/');
    return slash == 0 || slash == std::string_view::npos ? std::string_view("/") : text.substr(0, slash);
}

/// The folders among the items, for the tests of what lies inside them; a path lies inside a folder
/// when one of its ancestors is one. Paths of ASCII alone, which are most, are compared as they are
/// written, each ancestor a piece of the path's own text: a look costs no copy of a path. Any other
/// path is compared as `ItemPath` compares, which takes canonically equivalent texts for the same.
class Folders {
public:
    void add(const Match& match)
    {
        if (!match.node.isFolder())
            return;
        paths_.insert(match.path);
        if (platform::unicode::isASCII(match.path.string()))
            texts_.insert(match.path.string());
        else
            plain_ = false;
    }
    bool holdsAny() const { return !paths_.empty(); }
    /// Whether a folder lies strictly above the path. The items of one folder follow each other in a
    /// plan: the answer for the folder a path lies in is kept for the next path.
    bool anyAbove(const ItemPath& path)
    {
        if (paths_.empty())
            return false;
        const std::string& text = path.string();
        if (!plain_ || !platform::unicode::isASCII(text)) {
            bool found = false;
            eachAbove(path, [&](const ItemPath&) { found = true; });
            return found;
        }
        const std::string_view parent = parentText(text);
        if (lastParent_ && *lastParent_ == parent)
            return lastAnswer_;
        lastAnswer_ = false;
        for (std::string_view folder = parent;; folder = parentText(folder)) {
            if (texts_.contains(folder)) {
                lastAnswer_ = true;
                break;
            }
            if (folder == "/")
                break;
        }
        lastParent_ = std::string(parent);
        return lastAnswer_;
    }
    /// Every folder strictly above the path.
    void eachAbove(const ItemPath& path, const std::function<void(const ItemPath&)>& visit) const
    {
        if (paths_.empty())
            return;
        for (ItemPath folder = path.parent();; folder = folder.parent()) {
            if (paths_.contains(folder))
                visit(folder);
            if (folder.depth() == 0)
                break;
        }
    }

private:
    std::unordered_set<ItemPath> paths_;
    /// The texts of the folders of ASCII alone; `plain_` while every folder's is.
    std::unordered_set<std::string_view> texts_;
    bool plain_ = true;
    std::optional<std::string> lastParent_;
    bool lastAnswer_ = false;
};

} // namespace

bool isReceiptPlist(const Match& match, const Safety& safety)
{
    if (match.kind != Kind::receipt || !match.needsRoot)
        return false;
    const std::string& text = match.path.string();
    const auto slash = text.rfind('/');
    const std::string parent = slash == 0 ? "/" : text.substr(0, slash);
    return parent == safety.roots.receipts.string() && text.substr(slash + 1).ends_with(".plist");
}

Preview::Preview(Plan plan, const Trash& trash, const Safety& safety, const Options& options)
    : Preview(std::move(plan), trash, safety, options, false)
{
}

Preview Preview::forSweep(Plan plan, const Trash& trash, const Safety& safety, const Options& options)
{
    return Preview(std::move(plan), trash, safety, options, true);
}

Preview::Preview(Plan plan, const Trash& trash, const Safety& safety, const Options& options, bool sweep)
    : plan_(std::move(plan))
{
    const auto& [running, fs, allowed, stop] = options;
    const auto& apps = plan_.apps();
    const auto& items = plan_.items();
    const bool appRuns =
        std::any_of(apps.begin(), apps.end(), [&](const AppIdentity& app) { return running.contains(app.bundleID); });

    // What lies above an item lies above every item of its folder: one question a folder. A name of
    // "." or ".." leaves the answer to the file system, which takes the path as written.
    std::unordered_map<ItemPath, bool> linkAbove;
    // The items of one folder follow each other: the answer for the folder of the last item is at hand
    // without a copy of its path.
    std::string lastFolder;
    bool lastLinked = false;
    const auto linked = [&](const ItemPath& path) {
        const std::string& text = path.string();
        if (text.ends_with("/.") || text.ends_with("/.."))
            return fs->hasLinkAbove(path);
        const std::string_view parent = parentText(text);
        if (!lastFolder.empty() && lastFolder == parent)
            return lastLinked;
        ItemPath folder = path.parent();
        auto known = linkAbove.find(folder);
        if (known == linkAbove.end())
            known = linkAbove.emplace(std::move(folder), fs->hasLinkAbove(path)).first;
        lastFolder = parent;
        lastLinked = known->second;
        return lastLinked;
    };
    const auto decide = [&](const Match& item, std::size_t at) -> std::optional<Why> {
        if (item.tier == Tier::kept)
            return Why::kept;
        const bool ticked = plan_.isTickedAt(at);
        if (appRuns && ticked)
            return Why::running;
        if (item.needsRoot && (sweep || !allowed || !allowed(item)))
            return Why::needsPassword;
        if (!ticked)
            return Why::unticked;
        if (item.clash)
            return Why::clash;
        if (safety.refusalFor(item.path) && !isReceiptPlist(item, safety))
            return Why::refused;
        if (!cut_ && stop && stop())
            cut_ = true;
        if (cut_)
            return std::nullopt;
        if (fs && linked(item.path))
            return Why::refused;
        if (!trash.canTrash(item.path))
            return Why::noTrash;
        return std::nullopt;
    };

    std::vector<std::uint32_t> moving;
    for (std::size_t at = 0; at < items.size(); ++at) {
        const Match& item = items[at];
        if (item.tier == Tier::info) {
            if (!isInsideAnApp(item.path, apps))
                staying_.push_back({item, Why::kept});
            continue;
        }
        if (auto why = decide(item, at))
            staying_.push_back({item, *why});
        else
            moving.push_back(static_cast<std::uint32_t>(at));
    }

    // A folder that would move while something inside it must stay, stays too. Unticked items hold
    // nothing: they go to the Trash with their folder.
    Folders folders;
    for (const std::uint32_t at : moving)
        folders.add(items[at]);
    std::unordered_set<ItemPath> holding;
    if (folders.holdsAny())
        for (const Staying& item : staying_)
            if (item.why != Why::unticked && item.match.tier != Tier::info)
                folders.eachAbove(item.match.path, [&](const ItemPath& folder) { holding.insert(folder); });
    std::vector<std::uint32_t> kept;
    kept.reserve(moving.size());
    for (const std::uint32_t at : moving) {
        if (holding.contains(items[at].path))
            staying_.push_back({items[at], Why::holdsStaying});
        else
            kept.push_back(at);
    }

    // What lies inside a moving folder goes with it; inside a folder that stays it moves on its own.
    Folders movingFolders;
    for (const std::uint32_t at : kept)
        movingFolders.add(items[at]);
    if (!movingFolders.holdsAny()) {
        moving_ = std::move(kept);
        return;
    }
    moving_.reserve(kept.size());
    for (const std::uint32_t at : kept)
        if (!movingFolders.anyAbove(items[at].path))
            moving_.push_back(at);
}

std::int64_t Preview::movingSize() const
{
    std::int64_t total = 0;
    for (const Match& item : moving())
        total += item.size;
    return total;
}

std::int64_t Preview::passwordItemCount() const
{
    const Moving items = moving();
    return std::count_if(items.begin(), items.end(), [](const Match& item) { return item.needsRoot; });
}

std::vector<AppIdentity> Preview::appsWithSystemExtensions() const
{
    std::unordered_set<ItemPath> paths;
    for (const Match& item : moving())
        paths.insert(item.path);
    std::vector<AppIdentity> apps;
    for (const AppIdentity& app : plan_.apps())
        if (!app.systemExtensions.empty() && paths.contains(app.path))
            apps.push_back(app);
    return apps;
}

bool Preview::movesRootLaunchItems() const
{
    const Moving items = moving();
    return std::any_of(items.begin(), items.end(), [](const Match& item) {
        return item.needsRoot &&
               (item.kind == Kind::launchAgent || item.kind == Kind::launchDaemon || item.kind == Kind::helperTool);
    });
}

} // namespace uninstall
