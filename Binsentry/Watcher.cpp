/*
 * Compares successive listings of one folder by name and turns the differences into offers. A
 * rescan feeds arrivals and departures to decide_, and a tick takes the due paths from it and
 * offers each as a notice or a report line. A clicked notice comes back through open with the
 * userInfo that notice wrote. The last listing is kept as texts and sorted views into them, so
 * both are replaced together.
 */
#include "Binsentry/Watcher.h"

#include "Binsentry/ReportLine.h"
#include "UninstallCore/wayin/WayIn.h"
#include "UninstallCore/words/Words.h"
#include "platform/files/AppendFile.h"
#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>

namespace binsentry {

using uninstall::ItemPath;
using uninstall::TrashWatch;

// decide_ is declared before folder_, so it is built from the folder before the move takes it.
Watcher::Watcher(ItemPath folder, std::optional<std::string> report, WatcherCalls calls)
    : decide_(folder), folder_(std::move(folder)), report_(std::move(report)), calls_(std::move(calls))
{
    list(names_, sorted_);
}

void Watcher::list(std::vector<std::string>& names, std::vector<std::string_view>& sorted) const
{
    names = calls_.list(folder_.string()).value_or(std::vector<std::string>{});
    sorted.assign(names.begin(), names.end());
    std::ranges::sort(sorted);
    // Without this, a name listed twice now and once before would count as one arrival, since
    // set_difference counts repeats.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

void Watcher::rescan()
{
    std::vector<std::string> names;
    std::vector<std::string_view> now;
    list(names, now);
    std::vector<std::string_view> added;
    std::vector<std::string_view> removed;
    // With A and B known and B and C listed now, C is added and A removed; a rename is thus one of
    // each.
    std::ranges::set_difference(now, sorted_, std::back_inserter(added));
    std::ranges::set_difference(sorted_, now, std::back_inserter(removed));
    for (const auto name : added)
        decide_.handle(TrashWatch::Event::added(folder_.appending(name)), calls_.now());
    for (const auto name : removed)
        decide_.handle(TrashWatch::Event::removed(folder_.appending(name)), calls_.now());
    // Only now may the old texts go: the views in removed point into them.
    names_ = std::move(names);
    sorted_ = std::move(now);
}

void Watcher::tick()
{
    for (const auto& path : decide_.due(calls_.now()))
        offer(path);
}

std::optional<tessary::Notice> Watcher::notice(const ItemPath& path)
{
    if (!platform::unicode::isValidUTF8(path.string()))
        return std::nullopt;
    // The name as the Finder shows it: without its extension, unless the dot starts the name.
    std::string name = path.name();
    // "Foo.tar.app" becomes "Foo.tar", and ".app" stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    const platform::JSON userInfo = {{"url", uninstall::WayIn::trashed(path).url().string()}};
    // The path as id lets an app that comes back replace its own earlier notice.
    return tessary::Notice{.id = path.string(),
                           .title = uninstall::Words::trashWatch::notice(name),
                           .body = uninstall::Words::trashWatch::body(),
                           .userInfo = platform::json::dump(userInfo)};
}

void Watcher::offer(const ItemPath& path)
{
    if (!report_) {
        if (auto made = notice(path); made && calls_.notifier)
            calls_.notifier->post(*made);
        return;
    }
    if (auto file = platform::files::AppendFile::open(*report_); file.ok())
        (void)file.value().appendLine(reportLine(path.name()));
}

void Watcher::open(const std::string& userInfo) const
{
    const auto info = platform::json::parse(userInfo);
    if (!info || !info->is_object())
        return;
    const auto found = info->find("url");
    if (found == info->end() || !found->is_string())
        return;
    const auto url = platform::URL::parse(found->get_ref<const std::string&>());
    // The parsed way in serves only as a test; the URL itself is what gets opened.
    if (!url || !uninstall::WayIn::parse(*url))
        return;
    if (calls_.open)
        calls_.open(*url);
}

} // namespace binsentry
