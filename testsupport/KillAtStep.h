#pragma once

#include <functional>
#include <optional>

namespace testsupport {

/// The child's side of a run killed at one of its steps: each step is told to the parent over a pipe,
/// and the child waits for leave to go on.
class Steps {
public:
    Steps(int tell, int wait) : tell_(tell), wait_(wait) {}
    void step() const;

private:
    int tell_;
    int wait_;
};

/// Runs `work` in a forked child that is killed with SIGKILL when it tells its step `k` (counted from
/// 0), as a force quit or a power cut would end it; false when the child ended before that step. A
/// child that ends on its own must end well, or the test fails. The fork first waits a little for the
/// other threads of the process to end: a child forked while another thread holds a lock of the process
/// (the allocator's, say) would wait for it for ever.
bool killedAt(int k, const std::function<void(const Steps&)>& work);

/// Runs `work` in a forked child that is killed with SIGKILL right before the system call `k` (counted
/// from 0) of those that change what lies on the disk (opening a file to write, writing, syncing,
/// renaming, linking, deleting, making a folder), as a force quit or a power cut would end it there: the
/// child is traced, and stops at the entry of each system call, so no step of the work goes unseen and
/// the work needs no hooks. True when the child was killed, false when it ended before that call (it must
/// end well, or the test fails); nothing when this system refuses the tracing.
std::optional<bool> killedBeforeChange(int k, const std::function<void()>& work);

} // namespace testsupport
