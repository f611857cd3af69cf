/*
 * Turns the ticked browser extensions into a removal plan and the list of their browsers that are
 * open. Ticks are paths, looked up in `known_`; the extensions found are copied to a background
 * task, which builds plan and list and posts them to the main queue, where they are set in the
 * shared fields. Each rebuild cancels the task before it, so that an older choice does not
 * overwrite a newer one.
 */
#include "Uninstall/model/extensions/ExtensionsArea.h"

#include "UninstallCore/browsers/Browser.h"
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

ExtensionsArea::ExtensionsArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields)
    : env_(std::move(env)), main_(std::move(main)), fields_(fields)
{
}

void ExtensionsArea::pruneExtensionTicks()
{
    // Collected into a new set and put in place in one `set`, since the ticks are being walked
    // meanwhile.
    PathSet kept;
    for (const auto& path : fields_.extensionTicks())
        if (known_.contains(path))
            kept.insert(path);
    fields_.extensionTicks.set(std::move(kept));
}

std::vector<BrowserExtension> ExtensionsArea::sortChosenExtensions(std::vector<BrowserExtension> chosen)
{
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const BrowserExtension& a, const BrowserExtension& b) { return a.path() < b.path(); });
    return chosen;
}

void ExtensionsArea::rebuildExtensionPlan()
{
    if (fields_.result() && fields_.result()->area == Area::extensions)
        fields_.result.set(std::nullopt);
    // Cancelled before the check for an empty choice too: otherwise a task still running could
    // bring back a plan after the last tick is gone.
    if (buildTask_)
        buildTask_->cancel();

    std::vector<BrowserExtension> chosen;
    for (const auto& path : fields_.extensionTicks())
        if (const auto extension = known_.find(path); extension != known_.end())
            chosen.push_back(extension->second);
    chosen = sortChosenExtensions(std::move(chosen));
    if (chosen.empty()) {
        fields_.extensionPlan.set(std::nullopt);
        fields_.openBrowsers.set({});
        return;
    }

    // The task holds the area weakly, so a running build does not keep it alive.
    const std::weak_ptr<ExtensionsArea> weak = self_;
    buildTask_ = Task::start(
        Priority::userInitiated, [weak, chosen = std::move(chosen), env = env_, main = main_](std::stop_token job) {
            std::vector<std::string> open;
            for (const auto& extension : chosen) {
                std::string name(displayName(extension.browser));
                // Several extensions of one browser ask only once whether it is open: three of the
                // same browser give one check if it runs. A closed one is not remembered and is
                // asked about again.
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
            // Held by pointer because a `std::function` must be copyable: copies of the job share
            // one result, whose parts are moved out below.
            auto result = std::make_shared<ExtensionResult>(ExtensionResult{.plan = Plan(found), .openBrowsers = open});
            main->post([weak, job, result] {
                const auto area = weak.lock();
                // Asked again on the main queue, since a rebuild may have cancelled this task
                // after its result was posted.
                if (!area || job.stop_requested())
                    return;
                area->fields_.extensionPlan.set(std::move(result->plan));
                area->fields_.openBrowsers.set(std::move(result->openBrowsers));
            });
        });
}

std::string ExtensionsArea::extensionActionTitle() const
{
    const auto ticks = static_cast<Words::Count>(fields_.extensionTicks().size());
    const auto& open = fields_.openBrowsers();
    // The quitting title names a single browser. With 3 ticks and one open browser it is used;
    // with none or two open, the plain title is given for the same 3.
    if (ticks > 0 && open.size() == 1)
        return Words::action.quitRemoveExtensions(Words::Names(open).first(1), ticks);
    return Words::action.removeExtensions(ticks);
}

} // namespace uninstall
