/*
 * Turns a list of installed apps into an update report. The apps are first split by source, then
 * Homebrew's ready answers are parsed and used to drop feeds that need no question. The remaining
 * feeds and one joint App Store lookup are fetched on threads that write to separate slots, and
 * these are joined before anything is read. A last pass over the apps in their given order picks
 * one source for each, so the report does not depend on which answer came first.
 */
#include "UninstallCore/updates/UpdateCheck.h"

#include "UninstallCore/updates/AppStoreLookup.h"
#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/Versions.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <system_error>
#include <thread>

namespace uninstall {

namespace Updates {

// An app whose feed address is missing, unparsable or not secure lands in neither list; run then
// counts it as unlisted unless Homebrew has a finding for it.
Sources sources(const std::vector<AppIdentity>& apps)
{
    Sources split;
    for (const auto& app : apps) {
        if (app.signature.isApple || app.source == AppSource::otherStore || app.source == AppSource::apple)
            continue;
        if (app.source == AppSource::appStore) {
            split.store.push_back(app);
            continue;
        }
        if (!app.feedURL)
            continue;
        if (auto url = platform::URL::parse(*app.feedURL); url && Appcast::isSecureFeed(*url))
            split.feeds.emplace_back(app, std::move(*url));
    }
    return split;
}

} // namespace Updates

namespace UpdateCheck {

namespace {

// One feed's answer: whether bytes came, and what they read as. The feed is read on the thread that
// fetched it, so reading many feeds takes no longer than the slowest.
struct FeedAnswer {
    // Kept apart from `items` because a feed that loaded but could not be parsed still answered:
    // it gives no finding, yet does not count in `noAnswer`.
    bool answered = false;
    std::optional<std::vector<AppcastItem>> items;
};

// Exceptions must stop here, since one that escaped a thread's function would end the whole
// process.
std::optional<platform::Bytes> load(const Fetch& fetch, const platform::URL& url, std::stop_token stop)
{
    try {
        return fetch(url, std::move(stop));
    } catch (...) {
        // A fetch that fails by throwing is one that gave nothing.
        return std::nullopt;
    }
}

FeedAnswer readFeed(const Fetch& fetch, const platform::URL& url, const std::stop_token& stop)
{
    FeedAnswer answer;
    const auto bytes = load(fetch, url, stop);
    if (!bytes)
        return answer;
    answer.answered = true;
    auto parsed = Appcast::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (parsed.ok())
        answer.items = std::move(parsed).value();
    return answer;
}

bool contains(const std::vector<ItemPath>& paths, const ItemPath& path)
{
    return std::ranges::find(paths, path) != paths.end();
}

std::optional<UpdateFinding> storeFinding(const AppIdentity& app, const std::vector<AppStoreLookup::Result>& results,
                                          const SystemFacts& system)
{
    // Matched by bundle ID, because one lookup answers for all store apps together; an app missing
    // from the results gets no finding.
    const auto result = std::ranges::find_if(results, [&](const auto& each) { return each.bundleID == app.bundleID; });
    if (result == results.end())
        return std::nullopt;
    // A comparison of 1 means the first version is higher, so an update that needs a newer macOS
    // than the running one is not offered.
    if (result->minimumOS && Updates::compareVersions(*result->minimumOS, system.macOS) == 1)
        return std::nullopt;
    // An app without a version counts as "0", so any higher store version is a finding; equal or
    // lower ones are not.
    if (Updates::compareVersions(result->version, app.version.value_or("0")) != 1)
        return std::nullopt;
    return UpdateFinding::make(app, UpdateFinding::Source::appStore, result->version,
                               {.date = result->date,
                                .size = result->size,
                                .notes = result->notes,
                                .route = UpdateRoute::AppStore{result->trackID}});
}

std::optional<UpdateFinding> feedFinding(const AppIdentity& app, const std::vector<AppcastItem>& items,
                                         const SystemFacts& system)
{
    // The system version and architecture go into the choice of item, so the comparison below sees
    // only the one item picked for this machine.
    const auto item = Appcast::newest(items, system.macOS, system.arm, app.version);
    if (!item || Updates::compare(*item, app.version, app.build) != Updates::Comparison::newer)
        return std::nullopt;
    auto [installed, offered] = Updates::versionTexts(app.version, app.build, *item);
    return UpdateFinding::make(app, UpdateFinding::Source::feed, std::move(offered),
                               {.date = item->date,
                                .size = item->size,
                                .notes = item->notesURL,
                                .route = UpdateRoute::forFeed(app, *item),
                                .offered = *item,
                                .from = std::move(installed)});
}

} // namespace

// Precedence per app is App Store, then Homebrew, then feed. The same order is applied twice, when
// choosing what to fetch and when building findings, and the two must stay in step: a feed skipped
// in the first has no entry to look up in the second.
UpdateReport run(const std::vector<AppIdentity>& apps, const std::optional<platform::PlistDictionary>& softwareUpdate,
                 const SystemFacts& system, const std::optional<BrewAnswers>& brew, const Fetch& fetch,
                 std::stop_token stop)
{
    const auto sources = Updates::sources(apps);
    std::vector<Homebrew::Cask> casks;
    std::map<std::string, Homebrew::Outdated> outdated;
    if (brew) {
        casks = Homebrew::casks(std::string_view(reinterpret_cast<const char*>(brew->info.data()), brew->info.size()));
        outdated = Homebrew::outdated(
            std::string_view(reinterpret_cast<const char*>(brew->outdated.data()), brew->outdated.size()));
    }

    std::vector<ItemPath> storePaths;
    for (const auto& app : sources.store)
        storePaths.push_back(app.path);
    // Homebrew's own upgrade wins over a feed, and an App Store app is never asked through a feed.
    std::vector<const std::pair<AppIdentity, platform::URL>*> toFetch;
    for (const auto& feed : sources.feeds)
        if (!Homebrew::cask(feed.first, casks, outdated) && !contains(storePaths, feed.first.path))
            toFetch.push_back(&feed);

    // Sized before any thread starts and never resized, so each thread can write its own element
    // without a lock.
    std::vector<FeedAnswer> feedAnswers(toFetch.size());
    std::optional<platform::Bytes> storeBytes;
    {
        // Declared after the slots and inside its own block: the jthreads join when the block
        // ends, so all answers are complete below and the captured references outlive the threads.
        std::vector<std::jthread> questions;
        // Room for every feed and the store lookup, so adding a thread never moves those already
        // running.
        questions.reserve(toFetch.size() + 1);
        const auto start = [&](auto question) {
            try {
                // Passed as an lvalue and therefore copied, which leaves `question` intact for the
                // fallback when the thread cannot start.
                questions.emplace_back(question);
            } catch (const std::system_error&) {
                // No thread to be had: the question is asked here, later answers wait for it.
                question();
            }
        };
        if (!sources.store.empty()) {
            std::vector<std::string> ids;
            for (const auto& app : sources.store)
                ids.push_back(app.bundleID);
            start([&, url = AppStoreLookup::url(ids)] { storeBytes = load(fetch, url, stop); });
        }
        // The index is captured by value, since the loop changes it while earlier threads are
        // still running.
        for (std::size_t i = 0; i < toFetch.size(); ++i)
            start([&, i] { feedAnswers[i] = readFeed(fetch, toFetch[i]->second, stop); });
    }

    std::optional<std::vector<AppStoreLookup::Result>> storeAnswer;
    if (storeBytes)
        storeAnswer = AppStoreLookup::parse(
            std::string_view(reinterpret_cast<const char*>(storeBytes->data()), storeBytes->size()));

    UpdateReport report;
    // Counts questions, not apps: three feeds and five store apps make 4.
    report.asked = static_cast<std::int64_t>(toFetch.size()) + (sources.store.empty() ? 0 : 1);
    // Unlike a feed, a store reply that arrived but could not be parsed also counts as no answer.
    report.noAnswer = std::ranges::count_if(feedAnswers, [](const auto& answer) { return !answer.answered; }) +
                      (!sources.store.empty() && !storeAnswer ? 1 : 0);

    // Answers by path; when two entries name one path, the first stays.
    std::map<ItemPath, const FeedAnswer*> byPath;
    for (std::size_t i = 0; i < toFetch.size(); ++i)
        byPath.emplace(toFetch[i]->first.path, &feedAnswers[i]);

    for (const auto& app : apps) {
        if (app.signature.isApple || app.source == AppSource::apple)
            continue;
        if (app.source == AppSource::otherStore) {
            ++report.unlisted;
            continue;
        }
        // Tested by path, so another entry at a store app's path is handled as a store app too.
        // Without an answer the app is passed over and not counted as unlisted.
        if (contains(storePaths, app.path)) {
            if (storeAnswer)
                if (auto finding = storeFinding(app, *storeAnswer, system))
                    report.found.push_back(std::move(*finding));
            continue;
        }
        if (const auto* cask = Homebrew::cask(app, casks, outdated)) {
            // `at` throws for an unknown token, so this relies on Homebrew::cask returning only
            // casks that have an entry in `outdated`.
            const auto& versions = outdated.at(cask->token);
            UpdateRoute::Route route = UpdateRoute::Brew{cask->token};
            // Casks that need a terminal and apps owned by root take the terminal route instead of
            // the direct one.
            if (cask->needsTerminal || app.ownedByRoot)
                route = UpdateRoute::BrewInTerminal{cask->token};
            report.found.push_back(UpdateFinding::make(app, UpdateFinding::Source::brew, versions.current,
                                                       {.route = std::move(route), .from = versions.installed}));
            continue;
        }
        // An app whose feed was asked ends here even when the feed failed or offers nothing newer;
        // only apps with no source to ask reach the count below.
        if (const auto answer = byPath.find(app.path); answer != byPath.end()) {
            if (answer->second->items)
                if (auto finding = feedFinding(app, *answer->second->items, system))
                    report.found.push_back(std::move(*finding));
            continue;
        }
        ++report.unlisted;
    }

    // Added after the loop so that it comes last; the version texts stay empty because the
    // preferences are read only for a count.
    if (softwareUpdate && SystemUpdate::pending(*softwareUpdate) >= 1)
        report.found.push_back(UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "",
                                                   {.route = UpdateRoute::SoftwareUpdate{}, .from = ""}));
    return report;
}

} // namespace UpdateCheck

} // namespace uninstall
