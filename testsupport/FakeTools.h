#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// Puts the fake of a system tool ("pkgutil", "launchctl", "killall"...), built with the tests, into a
/// folder as a link named like the tool, and answers the link's path, the one to start. The fake
/// keeps its state in that folder and records each call there.
std::string installFakeTool(std::string_view name, const std::filesystem::path& folder);

/// The calls the fakes in the folder recorded, in order, one a line: the tool's name and its
/// arguments, separated by spaces.
std::vector<std::string> fakeToolCalls(const std::filesystem::path& folder);

} // namespace testsupport
