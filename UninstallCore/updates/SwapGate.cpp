#include "UninstallCore/updates/SwapGate.h"

namespace uninstall {

void SwapGate::enter()
{
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = next_++;
    served_.wait(lock, [&] { return serving_ == ticket; });
}

void SwapGate::leave()
{
    {
        const std::lock_guard lock(mutex_);
        ++serving_;
    }
    // Every waiter looks; only the one holding the next ticket goes in.
    served_.notify_all();
}

bool SwapGate::busy() const
{
    const std::lock_guard lock(mutex_);
    return serving_ != next_;
}

std::size_t SwapGate::waiting() const
{
    const std::lock_guard lock(mutex_);
    return serving_ == next_ ? 0 : static_cast<std::size_t>(next_ - serving_ - 1);
}

} // namespace uninstall
