/*
 * Makes a new logger at each call, so a context made later is picked up.
 */
#include "TessaryUI/MacCalls/CallsLog.h"

#include "TessaryUI/AppContext/AppContext.h"

namespace tessary::ui {

platform::Logger callsLog()
{
    const auto context = AppContext::current();
    return platform::Logger(context ? context->bundleId : "com.kelvarine.tessary", "calls");
}

} // namespace tessary::ui
