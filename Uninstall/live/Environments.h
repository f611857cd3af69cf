#pragma once

#include "Uninstall/model/environment/Places.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The three environments the model runs in: the live system, which the shipped program always gets;
/// a fresh fixture Mac below the fixture cache folder, with a fixed clock and no outside effects, the
/// only one that is a fixture; and a Mac folder named by "--roots", with an optional fixed clock ("--now")
/// and identifier ("--self-id"), the user's Mac, with the live system's outside effects.
/// The two test environments are made only when the caller allows tests (`Places::testsAllowed`).
namespace Environments {

/// The identifier of the application in the fixture environment.
inline constexpr std::string_view fixtureSelfID = "com.kelvarine.fixture.harrowly.uninstall";
/// The fixture environment's clock, in seconds since 1970.
inline constexpr double fixtureClock = 1'790'000'000;

/// `arguments` are the program's, its path first. Without `allowTests` the live environment, whatever
/// else is given; with it, the fixture environment for `testHost`, else the "--roots" environment when
/// that switch has a value, else the live one. A "--roots" folder that `rootsProblem` refuses stops the
/// program before anything is made: a caller asks `rootsProblem` first.
Places::Parts make(const std::vector<std::string>& arguments, bool allowTests, const std::string& selfID,
                   bool testHost);

/// The parts of each environment, for a caller that changes one before it makes the places.
Places::Parts live(const std::string& selfID);
Places::Parts fixture();
Places::Parts disk(const ItemPath& folder, std::optional<platform::Date> fixedNow, const std::string& selfID);

/// What the administrator Trash may take and put back: exactly the paths the safety rules of the
/// roots refuse nothing for.
std::function<bool(const ItemPath&)> rootTrashAllows(const Roots& roots);

/// The home folder's "Library/Caches/Tessary/uninstall-fixtures", from the home folder the first
/// time it is asked, and the same for the rest of the process.
const ItemPath& fixtureCache();

/// The value after the first exact occurrence of the switch; nothing when it is absent or last.
std::optional<std::string> switchValue(const std::vector<std::string>& arguments, std::string_view name);
/// The "--roots" folder: a leading "~" is the home folder; no "." or ".." part; the folder resolved
/// through its links must lie strictly inside `cache`, resolved as well. Nothing otherwise.
std::optional<ItemPath> rootsFolder(std::string_view value, const ItemPath& cache);
/// Why the "--roots" folder of the arguments cannot be followed when `allowTests`: missing, or not
/// strictly inside the fixture cache folder once resolved; nothing when it can, or none is given.
std::optional<std::string> rootsProblem(const std::vector<std::string>& arguments, bool allowTests);
/// A whole text read as a finite decimal number of seconds since 1970; nothing otherwise.
std::optional<platform::Date> fixedNow(std::string_view value);
/// The mount points below "/Volumes/" in the text of a mount table (/proc/self/mounts), in its order.
std::vector<std::string> volumesIn(std::string_view mounts);

/// Tells the process which system runs, once at start, before anything asks: the `ProductVersion` of
/// the Mac's SystemVersion.plist below `roots` is the macOS version of the update checks and of the
/// report for support. Without one, the report names the system of `osRelease` (the live system's
/// "/etc/os-release") when given, else no system at all; the update checks keep their own default.
void tellRunningSystem(const Roots& roots, const std::optional<std::string>& osRelease);

} // namespace Environments

} // namespace uninstall
