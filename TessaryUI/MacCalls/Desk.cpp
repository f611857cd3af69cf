/*
 * Keeps the installed desk in one slot behind a mutex; callers get a shared pointer, so a replaced
 * desk lives while they hold it.
 */
#include "TessaryUI/MacCalls/Desk.h"

#include <mutex>

namespace tessary::ui {

namespace {

std::mutex deskLock;

std::shared_ptr<Desk>& deskSlot()
{
    static std::shared_ptr<Desk> desk;
    return desk;
}

} // namespace

void Desk::install(std::shared_ptr<Desk> desk)
{
    const std::lock_guard lock(deskLock);
    deskSlot() = std::move(desk);
}

std::shared_ptr<Desk> Desk::installed()
{
    const std::lock_guard lock(deskLock);
    return deskSlot();
}

} // namespace tessary::ui
