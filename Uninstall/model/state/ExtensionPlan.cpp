/*
 * Turns the ticked browser extensions into a removal plan and a list of those of their browsers
 * that are running. A write that changes the ticks leads to a rebuild, which cancels the job
 * before it, gathers on a background job and publishes both values together on the main queue. The
 * button title is derived from the tick count and the published open browsers, so it can change
 * again when a job lands.
 */
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <utility>

namespace uninstall {

namespace {

/// The plan of the ticked extensions and the display names of their browsers that run now.
struct ExtensionResult {
    Plan plan;
    std::vector<std::string> openBrowsers;
};

} // namespace

void UninstallModel::setExtensionTicks(PathSet ticks) { extensionTicks.set(std::move(ticks)); }

void UninstallModel::rebuildExtensionPlan()
{
    if (result() && result()->area == Area::extensions)
        result.set(std::nullopt);
    if (extensionTask)
        extensionTask->cancel();

    std::vector<BrowserExtension> chosen;
    for (const auto& path : extensionTicks())
        if (const auto extension = extensions.find(path); extension != extensions.end())
            chosen.push_back(extension->second);
    chosen = sortChosenExtensions(std::move(chosen));
    if (chosen.empty()) {
        extensionPlan.set(std::nullopt);
        openBrowsers.set({});
        return;
    }

    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    extensionTask = Task::start(
        Priority::userInitiated, [weak, chosen = std::move(chosen), env = env_, main = main_](std::stop_token job) {
            std::vector<std::string> open;
            for (const auto& extension : chosen) {
                std::string name(displayName(extension.browser));
                // Three chosen extensions of one open browser yield one name, which is what lets
                // the title below speak of a single browser.
                if (std::find(open.begin(), open.end(), name) != open.end())
                    continue;
                if (env.isOpen(Blocker{.name = name, .path = std::nullopt, .ids = bundleIDs(extension.browser)}))
                    open.push_back(std::move(name));
            }
            std::vector<Findings> found;
            for (const auto& extension : chosen)
                found.push_back(BrowserExtensions::findings(extension, *env.fs()));
            if (job.stop_requested())
                return;
            auto result = std::make_shared<ExtensionResult>(ExtensionResult{.plan = Plan(found), .openBrowsers = open});
            main->post([weak, job, result] {
                const auto model = weak.lock();
                // A newer rebuild may have cancelled this job after it posted, so the token is
                // asked again before an older plan can replace a newer one.
                if (!model || job.stop_requested())
                    return;
                model->extensionPlan.set(std::move(result->plan));
                model->openBrowsers.set(std::move(result->openBrowsers));
            });
        });
}

std::string UninstallModel::extensionActionTitle() const
{
    const auto ticks = static_cast<Words::Count>(extensionTicks().size());
    // With two open browsers, or none, no single name fits and the general title is used.
    if (ticks > 0 && openBrowsers().size() == 1)
        return Words::action.quitRemoveExtensions(openBrowsers().front(), ticks);
    return Words::action.removeExtensions(ticks);
}

} // namespace uninstall
