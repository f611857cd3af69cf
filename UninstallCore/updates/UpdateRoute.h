#pragma once

#include <cstdint>

namespace uninstall::UpdateRoute {

/// The kinds of update archive the install flow unpacks; it picks one from the archive's name.
enum class Archive : std::uint8_t {
    zip,
    dmg,
    tar,
};

} // namespace uninstall::UpdateRoute
