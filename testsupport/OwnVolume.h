#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace testsupport {

/// Runs a check in a child process that sees a fresh, empty volume of its own (a tmpfs) mounted on an
/// existing folder; the volume goes with the child. Nothing when volumes cannot be mounted here (the
/// tests do not run as root, or the machine allows no mount namespaces): the caller skips. Else
/// whether the check passed.
std::optional<bool> onOwnVolume(const std::filesystem::path& folder, const std::function<bool()>& check);

/// Inside such a check: mounts the volume at `folder` again, read-only. False when that fails.
bool remountReadOnly(const std::filesystem::path& folder);

/// Inside such a check: gives the volume at `folder` a size as tmpfs reads it ("4m"). False when that fails.
bool resize(const std::filesystem::path& folder, const char* size);

} // namespace testsupport
