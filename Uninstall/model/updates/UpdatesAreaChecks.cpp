/*
 * Finds updates for the installed apps and publishes them as a report with ticks. checkUpdates
 * copies what it needs from the fields, lets a background job build the report and read the app
 * versions again, then posts back to the main queue, where publishReport fills the fields. The job
 * holds the area only weakly, and its stop token together with the settings switch decides whether
 * a result still counts. The ticked findings and the title of the run button are worked out from
 * the published fields on each call.
 */
#include "Uninstall/model/updates/UpdatesArea.h"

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

// `fields` is kept by reference and must outlive the area. adopt has to come before a check or an
// install, because their jobs reach the area through self_ and drop their result when it cannot be
// locked.
UpdatesArea::UpdatesArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
                         ModelFields& fields)
    : context_(std::move(context)), env_(std::move(env)), main_(std::move(main)), fields_(fields)
{
}

void UpdatesArea::appsChanged() const
{
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (onAppsChanged)
        onAppsChanged();
}

void UpdatesArea::setUpdateChecks(bool on)
{
    UpdateSettings settings = fields_.updateSettings();
    settings.enabled = on;
    fields_.updateSettings.set(settings);
    settings.write(*context_->defaults);
    if (on)
        return;
    if (checkTask_)
        checkTask_->cancel();
    checkTask_.reset();
    // A cancelled job returns before it clears checkingUpdates, so the flag is cleared here;
    // otherwise checkUpdates would refuse to start after switching on again.
    fields_.checkingUpdates.set(false);
    fields_.updateReport.set(std::nullopt);
    setUpdateTicks(tessary::ListSelection<ItemPath>(tessary::ListSelection<ItemPath>::Kind::ticks));
    fields_.updateSteps.set({});
}

void UpdatesArea::checkUpdates()
{
    if (!fields_.updateSettings().enabled || fields_.checkingUpdates())
        return;
    fields_.checkingUpdates.set(true);
    std::vector<AppIdentity> apps;
    for (const auto& app : fields_.installed().apps())
        if (app.bundleID != env_.selfID())
            apps.push_back(app);
    const std::weak_ptr<UpdatesArea> weak = self_;
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    // A cancelled check sends no further request; one already on its way ends as it would.
    UpdateCheck::Fetch fetch = [env = env_](const platform::URL& url, std::stop_token stop) {
        if (stop.stop_requested())
            return std::optional<platform::Bytes>();
        return env.fetch(url);
    };
    checkTask_ = Task::start(Priority::userInitiated, [weak, apps = std::move(apps), reader, fetch = std::move(fetch),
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
        // currentVersions is static and gets its own copies of the findings and the reader, so
        // this second job touches no state of the area.
        Task::start(Priority::utility, [versions, found = report.found, reader](std::stop_token) {
            versions->set_value(currentVersions(found, reader));
        });
        report = UpdateRecheck::filter(report, read.get(), 0, true);
        main->post([weak, stop, report = std::move(report)] {
            const auto area = weak.lock();
            // Asked again on the main queue because the check may be cancelled after this was
            // posted. The stop token also keeps out an old check when updates were switched off
            // and on again, so it cannot reset the newer checkTask_.
            if (!area || stop.stop_requested() || !area->fields_.updateSettings().enabled)
                return;
            area->checkTask_.reset();
            area->publishReport(report);
            area->fields_.checkingUpdates.set(false);
            const auto others =
                std::count_if(report.found.begin(), report.found.end(), [](const UpdateFinding& finding) {
                    return finding.source != UpdateFinding::Source::macOS;
                });
            // A window in front shows the findings itself.
            if (others > 0 && !area->env_.isFixture() && !area->applicationActive)
                area->postUpdateNotice(Words::updates::found(others), "updates");
        });
    });
}

void UpdatesArea::publishReport(UpdateReport report)
{
    // The paths and the default ticks are taken first, since the report is moved into its field
    // below.
    std::vector<ItemPath> rows;
    for (const auto& finding : report.found)
        rows.push_back(finding.app.path);
    const auto tickable = UpdateTicks::tickable(report.found);
    const std::unordered_set<ItemPath> ticked(tickable.begin(), tickable.end());
    fields_.updateReport.set(std::move(report));
    fields_.updateSteps.set({});
    tessary::ListSelection<ItemPath> ticks(tessary::ListSelection<ItemPath>::Kind::ticks);
    ticks.setRows(std::move(rows));
    ticks.selectAll([&](const ItemPath& path) { return ticked.contains(path); });
    // Set after the report, so tickedUpdates matches the new ticks against the new findings.
    setUpdateTicks(std::move(ticks));
}

std::vector<UpdateFinding> UpdatesArea::tickedUpdates() const
{
    std::vector<UpdateFinding> ticked;
    if (fields_.updateReport())
        for (const auto& finding : fields_.updateReport()->found)
            if (fields_.updateTicks().isSelected(finding.app.path))
                ticked.push_back(finding);
    return ticked;
}

std::string UpdatesArea::updateActionTitle() const
{
    // With three ticked findings of which one is macOS, apps ends as 2 and macOS as true.
    std::int64_t apps = 0;
    bool macOS = false;
    for (const auto& finding : tickedUpdates()) {
        if (finding.source == UpdateFinding::Source::macOS)
            macOS = true;
        else
            ++apps;
    }
    return Words::updates::button(apps, macOS, fields_.openForUpdate());
}

std::map<ItemPath, BundleVersion> UpdatesArea::currentVersions(const std::vector<UpdateFinding>& findings,
                                                               const BundleReader& reader)
{
    std::map<ItemPath, BundleVersion> current;
    for (const auto& finding : findings) {
        if (finding.source == UpdateFinding::Source::macOS)
            continue;
        // If a path comes twice, the last read wins: when it fails, the version found earlier is
        // removed too.
        if (auto version = reader.version(finding.app.path))
            current.insert_or_assign(finding.app.path, std::move(*version));
        else
            current.erase(finding.app.path);
    }
    return current;
}

void UpdatesArea::postUpdateNotice(const std::string& title, const std::string& identifier)
{
    if (!updateNotices)
        return;
    Task::start(Priority::utility, [notices = updateNotices, title, identifier](std::stop_token) {
        if (notices->authorize())
            notices->post(identifier, title);
    });
}

} // namespace uninstall
