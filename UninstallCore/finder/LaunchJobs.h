#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/plist/Plist.h"

#include <optional>
#include <string>

namespace uninstall::finders {

/// The launchd jobs in a Library place that belong to the app: by label, by a program inside the app or
/// inside one of its certain matches so far, or by naming the app among their bundles; kept when they
/// name another installed app too.
void launchJobs(Matcher::Builder& builder, const ItemPath& root, LibraryPlace folder, Kind kind);

/// A launchd job's program: "Program", else the first of "ProgramArguments".
std::optional<std::string> jobProgram(const platform::PlistDictionary& job);

} // namespace uninstall::finders
