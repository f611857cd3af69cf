#include "TessaryKit/flow/Onboarding.h"

namespace tessary {

Onboarding::Outcome Onboarding::next()
{
    // Compared as step ≥ steps − 1, so that no step count overflows.
    if (step >= steps - 1)
        return Outcome::finished;
    ++step;
    return Outcome::moved;
}

void Onboarding::back() { step = step > 0 ? step - 1 : 0; }

} // namespace tessary
