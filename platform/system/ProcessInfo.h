#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

/// A process of the system and the path of its executable, as the system tells it.
struct RunningProgram {
    int pid = 0;
    std::string path;
    friend bool operator==(const RunningProgram&, const RunningProgram&) = default;
};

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

/// The processes whose executable the system tells (those of /proc whose "exe" link reads: not a kernel
/// thread, nor another user's), in the order it lists them, " (deleted)" dropped from the end of an
/// executable replaced since it started. One that ends while they are listed is left out.
std::vector<RunningProgram> runningPrograms();

} // namespace platform::process
