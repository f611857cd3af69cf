#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::process {

/// A lock on a file that one process at a time holds, for a program that must run once per user and
/// place: the system drops it when the holder ends, however it ends, so a lock is never left stale, and
/// any process can ask which process holds it. Only other processes are kept out: a process never
/// conflicts with its own lock. Move-only; the lock goes with the value.
class ProcessLock {
public:
    /// Takes the lock of the file at `path`, made when missing; nothing when another process holds it or
    /// the file cannot be opened.
    static std::optional<ProcessLock> take(const std::string& path);
    /// The process id of the process that holds the lock of the file at `path`; nothing when none does
    /// or the file cannot be read.
    static std::optional<int> holder(const std::string& path);
    /// Asks the process that holds the lock to end (SIGTERM) and waits until the lock is free, at most
    /// `seconds`; true when nobody holds it any more.
    static bool endHolder(const std::string& path, double seconds = 5);

    /// The lock file of the program `name` for the place `key` (a folder, say), in the user's runtime
    /// folder ($XDG_RUNTIME_DIR, else the temporary folder): the same file for the same name and key in
    /// every process of the user.
    static std::string fileFor(std::string_view name, std::string_view key);

    ProcessLock(ProcessLock&& other) noexcept;
    ProcessLock& operator=(ProcessLock&& other) noexcept;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock();

private:
    explicit ProcessLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace platform::process
