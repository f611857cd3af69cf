#pragma once

#include <cstdint>
#include <functional>

namespace testsupport {

/// A child process that runs some work and is stopped (SIGSTOP) in the middle of its first write that
/// takes a file past a number of bytes: a writer caught in the act, to be looked at while it waits and
/// then killed with SIGKILL, as a force quit or a power cut would end it.
class StoppedWriter {
public:
    /// Returns once the child has stopped, or has ended without reaching the limit.
    StoppedWriter(std::uint64_t bytes, const std::function<void()>& work);
    /// Kills the child if it still lives.
    ~StoppedWriter();
    StoppedWriter(const StoppedWriter&) = delete;
    StoppedWriter& operator=(const StoppedWriter&) = delete;

    /// Whether the child stopped mid-write (and has not been killed since).
    bool stopped() const { return stopped_; }
    /// Kills the stopped child with SIGKILL and waits until it is gone; true when it died so.
    bool kill();

private:
    int child_ = -1;
    bool stopped_ = false;
};

} // namespace testsupport
