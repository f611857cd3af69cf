#pragma once

#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "UninstallCore/extensions/BrowserExtension.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// The browser extensions the newest load found, the ticked ones and the plan that removes them.
/// Writes `extensionTicks`, `extensionPlan` and `openBrowsers`, and clears `result` when it is the
/// extensions area's.
class ExtensionsArea {
public:
    using PathSet = ModelFields::PathSet;
    /// Keyed by each extension's first path.
    using Known = std::map<ItemPath, BrowserExtension>;

    ExtensionsArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields);
    ExtensionsArea(const ExtensionsArea&) = delete;
    ExtensionsArea& operator=(const ExtensionsArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<ExtensionsArea> self) { self_ = std::move(self); }

    const Known& known() const { return known_; }
    /// Replaces the known extensions, as a load found them; the ticks stay until `pruneExtensionTicks`.
    void setKnown(Known known) { known_ = std::move(known); }

    /// Stores the ticked extensions; the plan is rebuilt only when the set changed (as for every
    /// write of `extensionTicks`).
    void setExtensionTicks(PathSet ticks) { fields_.extensionTicks.set(std::move(ticks)); }
    /// Clears the extensions area's result, then either clears the plan and the open browsers at once
    /// (nothing ticked is known) or builds them on a background job; only the newest build publishes.
    void rebuildExtensionPlan();
    /// Whether a build of the plan was ever started on a background job.
    bool hasBuildJob() const { return buildTask_.has_value(); }
    /// The remove button's title: "Quit <browser> and Remove n" with exactly one open browser, else
    /// "Remove n Extensions" ("Remove 1 Extension"), n the number of ticks.
    std::string extensionActionTitle() const;
    /// Keeps the ticked extensions that are still known.
    void pruneExtensionTicks();
    /// Ascending by first path, as plain text.
    static std::vector<BrowserExtension> sortChosenExtensions(std::vector<BrowserExtension> chosen);

private:
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    std::weak_ptr<ExtensionsArea> self_;
    Known known_;
    std::optional<Task> buildTask_;
};

} // namespace uninstall
