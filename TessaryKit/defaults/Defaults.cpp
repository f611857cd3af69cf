#include "TessaryKit/defaults/Defaults.h"

namespace tessary {

std::optional<bool> MemoryDefaults::flag(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    const auto found = flags_.find(key);
    if (found == flags_.end())
        return std::nullopt;
    return found->second;
}

void MemoryDefaults::setFlag(std::string_view key, bool value)
{
    const std::lock_guard lock(mutex_);
    flags_.insert_or_assign(std::string(key), value);
}

void MemoryDefaults::remove(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    if (const auto found = flags_.find(key); found != flags_.end())
        flags_.erase(found);
}

} // namespace tessary
