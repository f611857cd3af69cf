#include "TessaryUI/Shapes/ShadowPlanes.h"

#include <algorithm>

namespace tessary::ui {

std::shared_ptr<const CoveragePlane> ShadowPlanes::find(const ShadowKey& key)
{
    const std::lock_guard guard(lock_);
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found == entries_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, found);
    return found->plane;
}

std::shared_ptr<const CoveragePlane> ShadowPlanes::keep(const ShadowKey& key, CoveragePlane plane)
{
    auto kept = std::make_shared<const CoveragePlane>(std::move(plane));
    const std::size_t bytes = kept->bytes.size();
    const std::lock_guard guard(lock_);
    if (const auto old = std::ranges::find(entries_, key, &Entry::key); old != entries_.end()) {
        size_ -= old->plane->bytes.size();
        entries_.erase(old);
    }
    if (bytes > capacity_)
        return kept;
    while (size_ + bytes > capacity_) {
        size_ -= entries_.back().plane->bytes.size();
        entries_.pop_back();
    }
    entries_.push_front({key, kept});
    size_ += bytes;
    return kept;
}

std::size_t ShadowPlanes::size() const
{
    const std::lock_guard guard(lock_);
    return size_;
}

ShadowPlanes& ShadowPlanes::shared()
{
    // A few windows' worth of shadows.
    static ShadowPlanes planes(24 * 1024 * 1024);
    return planes;
}

} // namespace tessary::ui
