/*
 * Ties each split mode to its text through one table, filled from the same SplitMode.def as the
 * enum, so both keep one order.
 */
#include "TessaryKit/pages/SplitMode.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace tessary {

// clang-format off
static constexpr auto splitModeNames = platform::caseNames<SplitMode>("SplitMode", {
#define SPLIT_MODE(name, text) text,
#include "TessaryKit/pages/SplitMode.def"
#undef SPLIT_MODE
});
// clang-format on

const std::array<SplitMode, 2>& allSplitModes()
{
    // Static, because the caller gets a reference to it.
    static constexpr auto all = splitModeNames.all();
    return all;
}

PLATFORM_CASE_CODEC(SplitMode, splitModeNames, splitModeNamed)

} // namespace tessary
