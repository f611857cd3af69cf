/*
 * Narrows an earlier report to the findings that still hold, by comparing what each recorded at
 * check time with the bundle versions read now. `filter` asks `stillApplies` about each finding
 * and copies the ones kept, leaving the given report untouched.
 */
#include "UninstallCore/updates/UpdateRecheck.h"

#include "UninstallCore/updates/Versions.h"

namespace uninstall {

namespace UpdateRecheck {

namespace {

bool stillApplies(const UpdateFinding& finding, const std::map<ItemPath, BundleVersion>& current,
                  std::int64_t macOSPending, bool macOSUnreadable)
{
    using Source = UpdateFinding::Source;
    // Settled before the lookup, because a macOS finding depends on the pending count and not on
    // an entry in `current`.
    if (finding.source == Source::macOS)
        return macOSUnreadable || macOSPending > 0;
    const auto found = current.find(finding.app.path);
    if (found == current.end())
        return false;
    const BundleVersion& now = found->second;
    // Both must match: a new build under the same short version counts as a changed app.
    if (now.version == finding.app.version && now.build == finding.app.build)
        return true;
    switch (finding.source) {
    case Source::feed: {
        if (!finding.offered)
            return true;
        const AppcastItem& item = *finding.offered;
        // Builds are compared with builds: an offered "205" stays over an installed "200" and goes
        // once "205" is installed. If either is missing, the shown versions decide.
        if (now.build && !item.version.empty())
            return Updates::compareVersions(item.version, *now.build) == 1;
        return Updates::compareVersions(item.shownVersion(), now.version.value_or("0")) == 1;
    }
    case Source::appStore:
        return Updates::compareVersions(finding.version, now.version.value_or("0")) == 1;
    case Source::brew:
    case Source::macOS:
        return false;
    }
    return false;
}

} // namespace

UpdateReport filter(const UpdateReport& report, const std::map<ItemPath, BundleVersion>& current,
                    std::int64_t macOSPending, bool macOSUnreadable)
{
    // The counts describe the questions of the original check, so `offline` answers the same after
    // filtering.
    UpdateReport filtered{{}, report.unlisted, report.asked, report.noAnswer};
    for (const auto& finding : report.found)
        if (stillApplies(finding, current, macOSPending, macOSUnreadable))
            filtered.found.push_back(finding);
    return filtered;
}

} // namespace UpdateRecheck

} // namespace uninstall
