#pragma once

#include <mutex>

namespace uninstall {

/// A stop request shared by the main thread and one background job, the only model state a job reads
/// while the main thread may change it; every read and write takes the flag's lock.
class StopFlag {
public:
    bool on() const
    {
        const std::lock_guard guard(lock_);
        return on_;
    }
    void set(bool on)
    {
        const std::lock_guard guard(lock_);
        on_ = on;
    }

private:
    mutable std::mutex lock_;
    bool on_ = false;
};

} // namespace uninstall
