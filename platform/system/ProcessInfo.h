#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::process {

/// The user id of the running process, read once.
std::uint32_t userID();

/// The absolute path of the running executable; empty when the system cannot tell.
std::string executablePath();

/// The user's home folder: $HOME, else the password database.
std::string homeFolder();

/// The user's temporary folder: $TMPDIR without a trailing "/", else "/tmp".
std::string temporaryFolder();

/// The login name of the running process's user, from the password database; empty when it has none.
std::string loginName();

/// This machine's name as its users know it; empty when the system cannot tell.
std::string hostName();

/// The memory the running process holds in RAM, in bytes; 0 when the system cannot tell.
std::int64_t residentBytes();

/// Seconds since the running process started, its loading before `main` included.
double secondsSinceStart();

/// An environment variable; nothing when unset.
std::optional<std::string> environment(const char* name);

} // namespace platform::process
