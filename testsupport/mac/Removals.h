#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/trash/Trash.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// The item at the path as the finder would have found it just now: its node, its size, the kind and
/// tier given, rule r1. Fails the test when nothing is there.
uninstall::Match foundMatch(const uninstall::FileSystem& fs, const uninstall::ItemPath& path,
                            uninstall::Kind kind = uninstall::Kind::caches,
                            uninstall::Tier tier = uninstall::Tier::certain);

/// An app known only by its path and identifier, named after the bundle.
uninstall::AppIdentity plainApp(std::string_view path, std::string_view bundleID);

/// The approval of a plan of these items (ticked by the plan's own rule), with every item that needs
/// administrator rights allowed; nothing when the preview gives none.
std::optional<uninstall::Approval> approve(const std::vector<uninstall::Match>& items, const uninstall::Trash& trash,
                                           const uninstall::Safety& safety, const uninstall::FileSystem& fs,
                                           std::vector<uninstall::AppIdentity> apps = {});

/// The paths of a run's entries, of its skips, as text.
std::vector<std::string> originals(const uninstall::JournalRun& run);
/// "path why" for each skip.
std::vector<std::string> skips(const uninstall::JournalRun& run);

} // namespace testsupport
