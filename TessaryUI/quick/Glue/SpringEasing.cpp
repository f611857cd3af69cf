#include "TessaryUI/quick/Glue/SpringEasing.h"

namespace tessary::ui::quick {

namespace {

// The family has a handful of springs; a process would have to make up dozens more to run out.
constexpr std::size_t springSlots = 64;

} // namespace

QEasingCurve springEasing(const motion::Spring& spring) { return SpringEasings<springSlots>::of(spring); }

} // namespace tessary::ui::quick
