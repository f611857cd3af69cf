#include "Uninstall/model/environment/Places.h"

namespace uninstall {

std::size_t Blocker::hash() const
{
    std::size_t seed = std::hash<std::string>{}(name);
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(path ? path->hash() : 0x51);
    mix(path.has_value());
    for (const auto& id : ids)
        mix(std::hash<std::string>{}(id));
    mix(ids.size());
    return seed;
}

} // namespace uninstall
