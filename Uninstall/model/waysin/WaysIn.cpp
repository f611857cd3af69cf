/*
 * Requests from outside the window are carried out on the model here: open an app by bundle ID,
 * path or place in the Trash, choose one by name, or remove the sure leftovers. Each passes
 * through `afterFirstLoad`, so the rows exist before they are searched. Closures hold the model
 * weakly and carry a copy of the request, which they finish once the outcome is published. Two
 * cases take longer: a trashed app needs a background search guarded by the plan token, and
 * leftovers are waited for by a repeating timer.
 */
#include "Uninstall/model/state/UninstallModel.h"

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

// The display name wins over the plain name, and lowercasing here lets callers compare with a
// lowercased wish: a row shown as "Notes" gives "notes".
std::string rowName(const AppRow& row)
{
    return platform::unicode::lowercased(row.identity.displayName.value_or(row.identity.name));
}

} // namespace

// With a list already loaded, `then` runs before this returns, so a caller's request may be
// finished by the time the caller returns it. The cancel test is made only after a load, the one
// path where time passes.
void UninstallModel::afterFirstLoad(const Request& request, std::function<void()> then)
{
    if (appList_.loadedOnce()) {
        then();
        return;
    }
    load([request, then = std::move(then)] {
        if (!request.isCancelled())
            then();
    });
}

// Edits a copy of the list and publishes it whole, with no ticks left, before the selection names
// the app. The path comes in by value, so it stays valid while `publishList` replaces the list
// whose row it was taken from.
void UninstallModel::selectApp(ItemPath path)
{
    area.set(Area::apps);
    AppList next = list();
    next.untickAll();
    next.prune();
    publishList(std::move(next));
    selection.set(std::move(path));
}

Request UninstallModel::open(const WayIn& wayIn, std::function<void()> done)
{
    Request request(std::move(done));
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    afterFirstLoad(request, [weak, wayIn, request] {
        const auto model = weak.lock();
        if (!model)
            return;
        if (const auto* app = std::get_if<WayIn::App>(&wayIn.value())) {
            // Both sides are lowercased, so "com.Example.App" finds "com.example.app".
            const std::string id = platform::unicode::lowercased(app->id);
            const auto& rows = model->list().rows();
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) {
                return platform::unicode::lowercased(r.identity.bundleID) == id;
            });
            if (row != rows.end())
                model->selectApp(row->id());
            else
                model->message.set(Words::drop::notAnApp());
            request.finish();
        } else if (const auto* bundle = std::get_if<WayIn::Path>(&wayIn.value())) {
            const BundleReader reader{
                .fs = model->env_.fs(), .signatures = model->env_.signatures(), .roots = model->env_.roots()};
            // The read only tests that a bundle is there: its result is not kept, and the path
            // goes on to `take` as a file URL.
            if (reader.read(bundle->path))
                model->take({platform::URL::fileURL(bundle->path.string())});
            else
                model->message.set(Words::drop::notAnApp());
            request.finish();
        } else {
            // The branch relies on `Trashed` being the one alternative left, as `std::get` throws
            // on another. `openTrashed` finishes the request itself.
            model->openTrashed(std::get<WayIn::Trashed>(wayIn.value()).path, request);
        }
    });
    return request;
}

void UninstallModel::openTrashed(const ItemPath& path, const Request& request)
{
    const auto& apps = installed().apps();
    const bool listed = std::any_of(apps.begin(), apps.end(), [&](const AppIdentity& app) { return app.path == path; });
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    // The bundle is read only when the path passes as a trashed app of this user and no installed
    // app is listed at it. A refusal and a failed read both give an empty identity and the same
    // message.
    const auto identity = WayIn::isTrashedApp(path, env_.roots(), platform::process::userID()) && !listed
                              ? reader.read(path)
                              : std::nullopt;
    if (!identity) {
        message.set(Words::drop::notAnApp());
        request.finish();
        return;
    }

    // Taken now: a choice the user makes while the search runs raises it, and the trashed app's
    // findings then no longer show.
    const std::int64_t token = files_.planToken();
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    // The matcher is made while the closure is built, on the calling thread; the task only
    // searches with it. The predicate lets the search notice a stop asked of the job.
    request.waitsFor(Task::start(Priority::userInitiated, [weak, token, request, app = *identity,
                                                           matcher = makeMatcher(), main = main_](std::stop_token job) {
        auto found = std::make_shared<Findings>(matcher.search(app, {}, [job] { return job.stop_requested(); }));
        main->post([weak, token, request, found] {
            const auto model = weak.lock();
            if (!model || request.isCancelled())
                return;
            // When the token has moved on, the findings are dropped but the request still finishes
            // below.
            if (model->files_.planToken() == token) {
                model->area.set(Area::apps);
                AppList next = model->list();
                next.untickAll();
                next.prune();
                model->publishList(std::move(next));
                model->selection.set(std::nullopt);
                // Raising the token turns away another trashed search that started from the same
                // one: if two hold 7, the first to land makes it 8 and the second shows nothing.
                model->files_.nextPlanToken();
                model->findings.set(*found);
                model->plan.set(Plan::forTrashedApp(*found)); // its write rebuilds the summary
            }
            request.finish();
        });
    }));
}

Request UninstallModel::uninstallNamed(std::string name, std::function<void()> done)
{
    Request request(std::move(done));
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    afterFirstLoad(request, [weak, name = std::move(name), request] {
        const auto model = weak.lock();
        if (!model)
            return;
        // A blank name is part of every name: it names no app.
        const std::string wanted = platform::unicode::lowercased(name);
        const auto& rows = model->list().rows();
        // A whole match is sought through all rows before a partial one. For "notes", a row
        // "Notes" wins even if "Field Notes" stands earlier; without it, the first row holding the
        // text is taken.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return rowName(r) == wanted; });
        if (row == rows.end())
            row = std::find_if(rows.begin(), rows.end(),
                               [&](const AppRow& r) { return rowName(r).find(wanted) != std::string::npos; });
        if (row != rows.end() && !platform::unicode::trimmed(name).empty())
            model->selectApp(row->id());
        else
            model->message.set(Words::drop::notAnApp());
        request.finish();
    });
    return request;
}

Request UninstallModel::removeSureLeftoversNow(std::function<void()> done)
{
    Request request(std::move(done));
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    afterFirstLoad(request, [weak, request] {
        if (const auto model = weak.lock())
            model->waitForLeftovers(request);
    });
    return request;
}

// Looks once, and while there is no result arms a timer that calls it again, about 20 times a
// second, so the main queue is never blocked. A cancelled request ends the chain at the next look.
void UninstallModel::waitForLeftovers(const Request& request)
{
    if (request.isCancelled())
        return;
    // The wait ends with the search, or silently once the user leaves the apps area.
    if (!leftovers() && area() == Area::apps) {
        const std::weak_ptr<UninstallModel> weak = weak_from_this();
        request.waitsOn(main_->after(leftoverLookSeconds, [weak, request] {
            if (const auto model = weak.lock())
                model->waitForLeftovers(request);
        }));
        return;
    }
    // Tested again because leaving the apps area also ends the wait: then there may be no result,
    // and nothing is asked or told. A result with no sure items gives the message instead of an
    // empty confirmation.
    if (leftovers()) {
        if (!sure().empty())
            confirmSureLeftovers(true);
        else
            message.set(Words::sure::none());
    }
    request.finish();
}

} // namespace uninstall
