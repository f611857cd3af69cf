/*
 * Keeps a program to one process per lock file by means of the kernel's record locks. `take` opens
 * the file and keeps its descriptor in the returned value, whose destructor closes it; -1 marks a
 * value that owns none. `holder` only asks the kernel who is in the way, and `endHolder` polls it
 * after sending the signal. Processes meet on the same file by building its path with `fileFor`.
 */
#include "platform/system/ProcessLock.h"

#include "platform/system/ProcessInfo.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::process {

namespace {

// Record locks, not flock: they name their holder's process id, and a child never inherits them.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 reaches to the end of the file however long it is, so an empty lock file is
    // covered too.
    lock.l_len = 0;
    return lock;
}

// FNV-1a: the same number in every build and process, unlike std::hash.
std::uint64_t stableHash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::optional<ProcessLock> ProcessLock::take(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return std::nullopt;
    // A write lock needs a descriptor open for writing. F_SETLK fails at once instead of waiting
    // for the holder.
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(descriptor, F_SETLK, &lock) != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return ProcessLock(descriptor);
}

std::optional<int> ProcessLock::holder(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct flock lock = wholeFile(F_WRLCK);
    const int asked = ::fcntl(descriptor, F_GETLK, &lock);
    ::close(descriptor);
    // The kernel has overwritten `lock` with the conflicting lock, or set F_UNLCK when there is
    // none. Ids of 0 or less are refused because kill would take them for groups of processes.
    if (asked != 0 || lock.l_type == F_UNLCK || lock.l_pid <= 0)
        return std::nullopt;
    return lock.l_pid;
}

bool ProcessLock::endHolder(const std::string& path, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::optional<int> signalled;
    while (const auto pid = holder(path)) {
        // A holder is signalled once; the lock tells when it has gone.
        if (signalled != pid) {
            ::kill(*pid, SIGTERM);
            signalled = pid;
        }
        // Tested after the signal, so even 0 seconds sends one. A new holder is signalled too, but
        // the deadline stays the same.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ProcessLock::fileFor(std::string_view name, std::string_view key)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder =
        runtime && runtime[0] == '/' && ::access(runtime, W_OK | X_OK) == 0 ? std::string(runtime) : temporaryFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(stableHash(key)));
    // The user id keeps users apart in a shared temporary folder; the 16 hex digits hold the whole
    // 64-bit hash of a key that may itself contain "/".
    return folder + "/" + std::string(name) + "-" + std::to_string(userID()) + "-" + digits + ".lock";
}

ProcessLock::ProcessLock(ProcessLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ProcessLock::~ProcessLock()
{
    // Closing the file lets the lock go.
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace platform::process
