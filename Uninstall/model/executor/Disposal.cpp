#include "Uninstall/model/executor/Disposal.h"

namespace uninstall::disposal {

SerialQueue& queue()
{
    // Never freed: a value may be handed over while the program's static objects go.
    static auto* freeing = new SerialQueue(Priority::utility);
    return *freeing;
}

} // namespace uninstall::disposal
