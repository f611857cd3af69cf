#include "UninstallCore/suggestions/AppTotals.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall::AppTotals {

namespace {

namespace unicode = platform::unicode;

/// A path's text in the form paths are compared in (canonically composed), a view of the path's own
/// text when that is plain ASCII; composed copies live in `store`.
std::string_view comparable(const ItemPath& path, std::deque<std::string>& store)
{
    const std::string& text = path.string();
    if (unicode::isASCII(text))
        return text;
    return store.emplace_back(unicode::composed(text));
}

} // namespace

std::int64_t bytes(const Findings& findings)
{
    // First what counts, in a compact list, and the folders among it: only a path below one of them is
    // left out.
    struct Counted {
        const ItemPath* path;
        std::int64_t size;
    };
    std::vector<Counted> counted;
    counted.reserve(findings.matches.size());
    std::int64_t all = 0;
    std::deque<std::string> store;
    std::unordered_set<std::string_view> folders;
    // The lengths of the folders' texts: an ancestor of another length is no folder, and is not asked.
    std::vector<bool> folderLength;
    bool rootIsFolder = false;
    for (const auto& match : findings.matches) {
        if (!match.isLikelyOrBetter())
            continue;
        counted.push_back({&match.path, match.size});
        all += match.size;
        if (match.node.kind != Node::Kind::folder)
            continue;
        const std::string_view text = comparable(match.path, store);
        folders.insert(text);
        folderLength.resize(std::max(folderLength.size(), text.size() + 1));
        folderLength[text.size()] = true;
        rootIsFolder = rootIsFolder || match.path.isRoot();
    }
    if (folders.empty())
        return all;

    // Each match asks its ancestors once, nearest first. A search lists matches grouped by folder, so
    // the folder the last match lay in and the last parent found outside every folder answer most
    // of them without a lookup.
    std::int64_t total = 0;
    std::string_view lastFolder;
    std::optional<std::string_view> cleanParent;
    for (const auto& [path, size] : counted) {
        if (rootIsFolder) {
            if (path->isRoot())
                total += size;
            continue;
        }
        // The path's own bytes answer first: when they begin with a folder's composed text and a "/",
        // or their parent is a composed text, the composed form of the path does too.
        std::string_view text = path->string();
        if (!lastFolder.empty() && text.size() > lastFolder.size() && text[lastFolder.size()] == '/' &&
            text.starts_with(lastFolder))
            continue;
        if (cleanParent && text.substr(0, text.rfind('/')) == *cleanParent) {
            total += size;
            continue;
        }
        text = comparable(*path, store);
        const std::string_view parent = text.substr(0, text.rfind('/'));
        std::string_view inside;
        for (std::size_t end = parent.size(); end > 0; end = text.rfind('/', end - 1)) {
            if (end < folderLength.size() && folderLength[end] && folders.contains(text.substr(0, end))) {
                inside = text.substr(0, end);
                break;
            }
        }
        if (!inside.empty()) {
            lastFolder = inside;
            continue;
        }
        cleanParent = parent;
        total += size;
    }
    return total;
}

std::int64_t bytes(const AppIdentity& app, const Matcher& matcher, std::function<bool()> stop)
{
    return bytes(matcher.search(app, {}, std::move(stop)));
}

} // namespace uninstall::AppTotals
