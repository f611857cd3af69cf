#pragma once

#include "TessaryKit/catalog/QorCatalog.h"

#include <cstddef>

namespace uninstall::app {

/// A catalog is a few hundred bytes a line; more than this is no catalog.
inline constexpr std::size_t catalogCeiling = std::size_t(1) << 20;

/// The About tab's fetch of the family's catalog over the network layer: one GET, a redirect followed
/// only where the catalog's check allows it, and nothing when the answer runs past `most` bytes, when
/// the network fails or after 15 seconds without data. Any thread.
tessary::QorCatalog::Get catalogGet(std::size_t most = catalogCeiling);

} // namespace uninstall::app
