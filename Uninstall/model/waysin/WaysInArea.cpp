/*
 * Requests that arrive by URL or intent become changes of the shared `ModelFields`: an app is
 * selected, a trashed app's findings are shown, the find field gets the keyboard, or the sure
 * leftovers go to `MoveArea` for confirmation. Work that needs rows goes through `afterFirstLoad`,
 * and the list itself is reached only through the callbacks the owner sets. Jobs and timers hold
 * the area by `self_` and carry the request along. The plan token of `FilesArea` decides whether a
 * trashed app's search may still show its result.
 */
#include "Uninstall/model/waysin/WaysInArea.h"

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/words/Words.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <utility>

namespace uninstall {

namespace {

// How often a request that waits for the leftovers search looks again.
constexpr double leftoverLookSeconds = 0.05;

// Falls back to the plain name when there is no display name. Lowercased, so it must be compared
// with lowercased text.
std::string rowName(const AppRow& row)
{
    return platform::unicode::lowercased(row.identity.displayName.value_or(row.identity.name));
}

} // namespace

// Leaves the callbacks and `self_` unset. Both must be in place before the first request: an empty
// `std::function` throws when called, and without `adopt` the weak pointer locks to null and the
// closures return without finishing their request. The three references must outlive the area.
WaysInArea::WaysInArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields, FilesArea& files,
                       MoveArea& moves)
    : env_(std::move(env)), main_(std::move(main)), fields_(fields), files_(files), moves_(moves)
{
}

// Runs `then` synchronously when a load has published, so the request may be finished before the
// public method hands it back. Otherwise `then` waits in the load's callback, where a cancel made
// meanwhile drops it.
void WaysInArea::afterFirstLoad(const Request& request, std::function<void()> then)
{
    if (loadedOnce()) {
        then();
        return;
    }
    load([request, then = std::move(then)] {
        if (!request.isCancelled())
            then();
    });
}

// Publishes a copy of the list without ticks, then sets the selection, so the chosen app does not
// stand beside apps ticked earlier. The path is not checked against the rows; the callers here
// pass the id of a row they found. Taken by value, it outlives the list that `publishList`
// replaces.
void WaysInArea::selectApp(ItemPath path)
{
    fields_.area.set(Area::apps);
    AppList next = fields_.list();
    next.untickAll();
    next.prune();
    publishList(std::move(next));
    fields_.selection.set(std::move(path));
}

Request WaysInArea::open(const WayIn& wayIn, std::function<void()> done)
{
    Request request(std::move(done));
    const std::weak_ptr<WaysInArea> weak = self_;
    afterFirstLoad(request, [weak, wayIn, request] {
        const auto waysIn = weak.lock();
        if (!waysIn)
            return;
        if (const auto* app = std::get_if<WayIn::App>(&wayIn.value())) {
            // Bundle IDs are compared without regard to case, as both sides are lowercased.
            const std::string id = platform::unicode::lowercased(app->id);
            const auto& rows = waysIn->fields_.list().rows();
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) {
                return platform::unicode::lowercased(r.identity.bundleID) == id;
            });
            if (row != rows.end())
                waysIn->selectApp(row->id());
            else
                waysIn->fields_.message.set(Words::drop::notAnApp());
            request.finish();
        } else if (const auto* bundle = std::get_if<WayIn::Path>(&wayIn.value())) {
            const BundleReader reader{
                .fs = waysIn->env_.fs(), .signatures = waysIn->env_.signatures(), .roots = waysIn->env_.roots()};
            // Serves as a test alone: an unreadable bundle gets the message, a readable one is
            // handed to `take` by its path.
            if (reader.read(bundle->path))
                waysIn->take({platform::URL::fileURL(bundle->path.string())});
            else
                waysIn->fields_.message.set(Words::drop::notAnApp());
            request.finish();
        } else {
            // Copied out of the variant because the reload's callback runs after this closure has
            // returned.
            const ItemPath trashed = std::get<WayIn::Trashed>(wayIn.value()).path;
            // An app moved to the Trash after the list was read still stands in it at its old place,
            // and its files would count as that installed app's: the list is read afresh first.
            if (!waysIn->listStillOnDisk()) {
                // The callback goes straight to `openTrashed` and does not look at the disk again,
                // so an app that vanishes during the reload cannot start a chain of loads. The
                // request is finished there, not here.
                waysIn->load([weak, trashed, request] {
                    if (const auto fresh = weak.lock(); fresh && !request.isCancelled())
                        fresh->openTrashed(trashed, request);
                });
                return;
            }
            waysIn->openTrashed(trashed, request);
        }
    });
    return request;
}

// Asks the file system for a node at each app's path and stops at the first one missing. An empty
// list counts as still on disk, so it causes no reload.
bool WaysInArea::listStillOnDisk() const
{
    const auto& apps = fields_.installed().apps();
    return std::all_of(apps.begin(), apps.end(),
                       [&](const AppIdentity& app) { return env_.fs()->node(app.path).has_value(); });
}

void WaysInArea::openTrashed(const ItemPath& path, const Request& request)
{
    const auto& apps = fields_.installed().apps();
    const bool listed = std::any_of(apps.begin(), apps.end(), [&](const AppIdentity& app) { return app.path == path; });
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    // `read` runs only if the path is a trashed app for this user and not the place of a listed
    // app. An app that is refused and one that cannot be read end alike, with the message and a
    // finished request.
    const auto identity = WayIn::isTrashedApp(path, env_.roots(), platform::process::userID()) && !listed
                              ? reader.read(path)
                              : std::nullopt;
    if (!identity) {
        fields_.message.set(Words::drop::notAnApp());
        request.finish();
        return;
    }

    // Taken now: a choice the user makes while the search runs raises it, and the trashed app's
    // findings then no longer show.
    const std::int64_t token = files_.planToken();
    const std::weak_ptr<WaysInArea> weak = self_;
    // `makeMatcher` is called here on the calling thread, since the callback belongs to the area;
    // the job gets the finished matcher. `waitsFor` ties the task to the request, and the job's
    // stop token reaches the search through the predicate.
    request.waitsFor(Task::start(Priority::userInitiated, [weak, token, request, app = *identity,
                                                           matcher = makeMatcher(), main = main_](std::stop_token job) {
        // Held by a shared pointer, so the posted closure copies a pointer and not the findings.
        auto found = std::make_shared<Findings>(matcher.search(app, {}, [job] { return job.stop_requested(); }));
        main->post([weak, token, request, found] {
            const auto waysIn = weak.lock();
            if (!waysIn || request.isCancelled())
                return;
            // A choice made since the start wins: the result is thrown away without a message, yet
            // the request ends as usual.
            if (waysIn->files_.planToken() == token) {
                waysIn->fields_.area.set(Area::apps);
                AppList next = waysIn->fields_.list();
                next.untickAll();
                next.prune();
                waysIn->publishList(std::move(next));
                waysIn->fields_.selection.set(std::nullopt);
                // Makes this result the newest choice, so a second trashed search begun under the
                // same token finds it changed and leaves these findings in place.
                waysIn->files_.nextPlanToken();
                waysIn->fields_.findings.set(*found);
                waysIn->fields_.plan.set(Plan::forTrashedApp(*found)); // its write rebuilds the summary
            }
            request.finish();
        });
    }));
}

Request WaysInArea::uninstallNamed(std::string name, std::function<void()> done)
{
    Request request(std::move(done));
    // Without a name the user names the app: the apps area shows with the keyboard in its find field,
    // whose typing narrows the list, also while the first load runs.
    if (platform::unicode::trimmed(name).empty()) {
        fields_.area.set(Area::apps);
        // A search or a group left from before would hide the app about to be named.
        if (!fields_.list().search().empty() || fields_.list().group() != AppList::Group::all()) {
            AppList next = fields_.list();
            next.setSearch("");
            next.setGroup(AppList::Group::all());
            publishList(std::move(next));
        }
        fields_.focus.set(Focus::find);
        // Finished without waiting for a load, before the caller has the request back.
        request.finish();
        return request;
    }
    const std::weak_ptr<WaysInArea> weak = self_;
    afterFirstLoad(request, [weak, name = std::move(name), request] {
        const auto waysIn = weak.lock();
        if (!waysIn)
            return;
        const std::string wanted = platform::unicode::lowercased(name);
        const auto& rows = waysIn->fields_.list().rows();
        // Two passes, so that row order cannot put a partial match before a whole one: "mail"
        // takes "Mail" even when "Mail Helper" comes first. The second pass takes the first row
        // whose name contains the text.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return rowName(r) == wanted; });
        if (row == rows.end())
            row = std::find_if(rows.begin(), rows.end(),
                               [&](const AppRow& r) { return rowName(r).find(wanted) != std::string::npos; });
        if (row != rows.end())
            waysIn->selectApp(row->id());
        else
            waysIn->fields_.message.set(Words::drop::notAnApp());
        request.finish();
    });
    return request;
}

Request WaysInArea::removeSureLeftoversNow(std::function<void()> done)
{
    Request request(std::move(done));
    const std::weak_ptr<WaysInArea> weak = self_;
    afterFirstLoad(request, [weak, request] {
        if (const auto waysIn = weak.lock())
            waysIn->waitForLeftovers(request);
    });
    return request;
}

// Runs again from a timer until the search has a result, the area changes or the request is
// cancelled. Each look holds the area weakly, so a pending timer does not keep it alive. `waitsOn`
// gives the request the timer it is waiting for.
void WaysInArea::waitForLeftovers(const Request& request)
{
    if (request.isCancelled())
        return;
    // The wait ends with the search, or silently once the user leaves the apps area.
    if (!fields_.leftovers() && fields_.area() == Area::apps) {
        const std::weak_ptr<WaysInArea> weak = self_;
        request.waitsOn(main_->after(leftoverLookSeconds, [weak, request] {
            if (const auto waysIn = weak.lock())
                waysIn->waitForLeftovers(request);
        }));
        return;
    }
    // False when the wait ended because the user went elsewhere: the request finishes with no
    // question and no message. With a result, only a nonempty sure set is put up for confirmation.
    if (fields_.leftovers()) {
        if (!fields_.sure().empty())
            moves_.confirmSureLeftovers(true);
        else
            fields_.message.set(Words::sure::none());
    }
    request.finish();
}

} // namespace uninstall
