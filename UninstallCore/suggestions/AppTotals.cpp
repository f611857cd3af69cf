#include "UninstallCore/suggestions/AppTotals.h"

#include "platform/text/Unicode.h"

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
    std::vector<const Match*> taken;
    taken.reserve(findings.matches.size());
    bool anyFolder = false;
    for (const auto& match : findings.matches) {
        if (!match.isLikelyOrBetter())
            continue;
        taken.push_back(&match);
        anyFolder = anyFolder || match.node.kind == Node::Kind::folder;
    }
    std::int64_t total = 0;
    if (!anyFolder) {
        for (const Match* match : taken)
            total += match->size;
        return total;
    }

    std::deque<std::string> store;
    std::vector<std::string_view> texts;
    texts.reserve(taken.size());
    std::unordered_set<std::string_view> folders;
    bool rootIsFolder = false;
    for (const Match* match : taken) {
        texts.push_back(comparable(match->path, store));
        if (match->node.kind == Node::Kind::folder) {
            folders.insert(texts.back());
            rootIsFolder = rootIsFolder || match->path.isRoot();
        }
    }

    // Each match asks its ancestors once, nearest first. Matches come grouped by folder, so the
    // folder the last match lay in and the last parent found outside every folder answer most of them
    // without a lookup.
    std::string_view lastFolder;
    std::optional<std::string_view> cleanParent;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::string_view text = texts[i];
        if (rootIsFolder) {
            if (text == "/")
                total += taken[i]->size;
            continue;
        }
        if (!lastFolder.empty() && text.size() > lastFolder.size() && text[lastFolder.size()] == '/' &&
            text.starts_with(lastFolder))
            continue;
        const std::string_view parent = text.substr(0, text.rfind('/'));
        if (cleanParent && parent == *cleanParent) {
            total += taken[i]->size;
            continue;
        }
        std::string_view inside;
        for (std::size_t end = parent.size(); end > 0; end = text.rfind('/', end - 1)) {
            if (folders.contains(text.substr(0, end))) {
                inside = text.substr(0, end);
                break;
            }
        }
        if (!inside.empty()) {
            lastFolder = inside;
            continue;
        }
        cleanParent = parent;
        total += taken[i]->size;
    }
    return total;
}

std::int64_t bytes(const AppIdentity& app, const Matcher& matcher, std::function<bool()> stop)
{
    return bytes(matcher.search(app, {}, std::move(stop)));
}

} // namespace uninstall::AppTotals
