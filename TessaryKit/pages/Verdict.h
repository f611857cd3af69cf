#pragma once

#include <cstdint>

namespace tessary::Verdict {

/// Whether a rewritten file takes the place of the one it was made from: only when it came out strictly
/// smaller. Equal sizes keep the original, which the user already knows.
inline bool keeps(std::int64_t before, std::int64_t after) { return after < before; }

} // namespace tessary::Verdict
