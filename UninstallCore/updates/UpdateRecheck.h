#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateReport.h"

#include <cstdint>
#include <map>

namespace uninstall {

/// Drops the findings of a report that no longer apply, from the apps' current bundle versions and
/// the waiting macOS updates, without asking any source again.
namespace UpdateRecheck {

/// The report with only the findings that still apply, in their order; the counts stay as they were.
/// A macOS finding stays while updates wait or the Software Update preferences were unreadable. An
/// app's finding goes when the app is not in `current`; it stays while the app is unchanged; a changed
/// app keeps a feed finding only when the offered item is still newer, an App Store finding only when
/// its version is still higher, and a Homebrew finding never.
UpdateReport filter(const UpdateReport& report, const std::map<ItemPath, BundleVersion>& current,
                    std::int64_t macOSPending, bool macOSUnreadable);

} // namespace UpdateRecheck

} // namespace uninstall
