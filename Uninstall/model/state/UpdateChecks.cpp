/*
 * Checks the installed apps and macOS for updates and turns the answer into the report, steps and
 * ticks of the updates. A check copies what it needs on the main thread, works on a background job
 * and posts its report back, where it is dropped if the check was cancelled or the switch is off.
 * Publishing a report replaces the ticks and empties the steps, so a caller that wants to keep
 * steps must set them again afterwards. Ticks and report are read together to give the chosen
 * findings and the action's title.
 */
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateCheck.h"
#include "UninstallCore/updates/UpdateRecheck.h"
#include "UninstallCore/updates/UpdateTicks.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <future>
#include <unordered_set>

namespace uninstall {

// Switching on stores the setting but starts no check. Switching off also cancels a running check
// and clears the report, ticks and steps.
void UninstallModel::setUpdateChecks(bool on)
{
    UpdateSettings settings = updateSettings();
    settings.enabled = on;
    updateSettings.set(settings);
    settings.write(*context_->defaults);
    if (on)
        return;
    if (updateTask)
        updateTask->cancel();
    // A cancelled check leaves before it would clear `checkingUpdates` itself, so the flag is
    // cleared here; left set, it would make each later `checkUpdates` return at once.
    updateTask.reset();
    checkingUpdates.set(false);
    updateReport.set(std::nullopt);
    setUpdateTicks(tessary::ListSelection<ItemPath>(tessary::ListSelection<ItemPath>::Kind::ticks));
    updateSteps.set({});
}

void UninstallModel::checkUpdates()
{
    if (!updateSettings().enabled || checkingUpdates())
        return;
    checkingUpdates.set(true);
    std::vector<AppIdentity> apps;
    // The application itself, known by its own identifier, is not checked with the others.
    for (const auto& app : installed().apps())
        if (app.bundleID != env_.selfID())
            apps.push_back(app);
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    // A cancelled check sends no further request; one already on its way ends as it would.
    UpdateCheck::Fetch fetch = [env = env_](const platform::URL& url, std::stop_token stop) {
        if (stop.stop_requested())
            return std::optional<platform::Bytes>();
        return env.fetch(url);
    };
    updateTask = Task::start(Priority::userInitiated, [weak, apps = std::move(apps), reader, fetch = std::move(fetch),
                                                       door = installDoor(), main = main_](std::stop_token stop) {
        // The Software Update preferences of the Mac the model sees: absent, no macOS finding.
        const auto preferences = reader.fs->plist(SystemUpdate::plistPath(reader.roots));
        const auto brew = Homebrew::ask(*door, stop);
        UpdateReport report = UpdateCheck::run(apps, preferences, SystemFacts::current(), brew, fetch, stop);
        if (stop.stop_requested())
            return;
        // Only the versions are read again at the lower priority; the check waits for them.
        auto versions = std::make_shared<std::promise<std::map<ItemPath, BundleVersion>>>();
        auto read = versions->get_future();
        Task::start(Priority::utility, [versions, found = report.found, reader](std::stop_token) {
            versions->set_value(currentVersions(found, reader));
        });
        report = UpdateRecheck::filter(report, read.get(), 0, true);
        main->post([weak, stop, report = std::move(report)] {
            // The stop is tested again on the main thread because the switch can go off after this
            // block was posted. If it went off and on again, `enabled` is true and the stop token
            // alone keeps the old report out.
            const auto model = weak.lock();
            if (!model || stop.stop_requested() || !model->updateSettings().enabled)
                return;
            model->updateTask.reset();
            model->publishReport(report);
            model->checkingUpdates.set(false);
            // macOS findings do not count here: a report with two apps and macOS gives 2, and one
            // with macOS alone posts no notice.
            const auto others =
                std::count_if(report.found.begin(), report.found.end(), [](const UpdateFinding& finding) {
                    return finding.source != UpdateFinding::Source::macOS;
                });
            if (others > 0 && !model->env_.isFixture())
                model->postUpdateNotice(Words::updates::found(others), "updates");
        });
    });
}

// Rows and tickable paths are taken from the report before it is moved into the field. The ticks
// are built anew, so earlier choices of the user are lost, and only tickable rows start ticked.
void UninstallModel::publishReport(UpdateReport report)
{
    std::vector<ItemPath> rows;
    for (const auto& finding : report.found)
        rows.push_back(finding.app.path);
    const auto tickable = UpdateTicks::tickable(report.found);
    const std::unordered_set<ItemPath> ticked(tickable.begin(), tickable.end());
    updateReport.set(std::move(report));
    updateSteps.set({});
    tessary::ListSelection<ItemPath> ticks(tessary::ListSelection<ItemPath>::Kind::ticks);
    ticks.setRows(std::move(rows));
    ticks.selectAll([&](const ItemPath& path) { return ticked.contains(path); });
    setUpdateTicks(std::move(ticks));
}

// Gives findings in report order, and nothing without a report; a ticked path that the report does
// not hold is ignored.
std::vector<UpdateFinding> UninstallModel::tickedUpdates() const
{
    std::vector<UpdateFinding> ticked;
    if (updateReport())
        for (const auto& finding : updateReport()->found)
            if (updateTicks().isSelected(finding.app.path))
                ticked.push_back(finding);
    return ticked;
}

std::string UninstallModel::updateActionTitle() const
{
    std::int64_t apps = 0;
    bool macOS = false;
    for (const auto& finding : tickedUpdates()) {
        if (finding.source == UpdateFinding::Source::macOS)
            macOS = true;
        else
            ++apps;
    }
    return Words::updates::button(apps, macOS, openForUpdate());
}

// A path without a readable version gets no entry. When a path occurs twice the later reading
// decides, so a failed second reading erases the version that the first one stored.
std::map<ItemPath, BundleVersion> UninstallModel::currentVersions(const std::vector<UpdateFinding>& findings,
                                                                  const BundleReader& reader)
{
    std::map<ItemPath, BundleVersion> current;
    for (const auto& finding : findings) {
        if (finding.source == UpdateFinding::Source::macOS)
            continue;
        if (auto version = reader.version(finding.app.path))
            current.insert_or_assign(finding.app.path, std::move(*version));
        else
            current.erase(finding.app.path);
    }
    return current;
}

void UninstallModel::postUpdateNotice(const std::string& title, const std::string& identifier)
{
    if (!updateNotices)
        return;
    // The job holds its own reference to the notices and needs no model, so asking for permission
    // does not hold up the main thread. Without permission nothing is posted.
    Task::start(Priority::utility, [notices = updateNotices, title, identifier](std::stop_token) {
        if (notices->authorize())
            notices->post(identifier, title);
    });
}

} // namespace uninstall
