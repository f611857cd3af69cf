#include "Uninstall/app/QuitAndReopen.h"

#include <cstdio>

namespace uninstall::app {

bool QuitAndReopen::request()
{
    if (!steps_.mayQuit()) {
        setWaiting(true);
        return false;
    }
    reopen();
    steps_.quit();
    return true;
}

void QuitAndReopen::quitAnyway()
{
    if (waiting_)
        reopen();
    steps_.quit();
}

void QuitAndReopen::quitting()
{
    if (waiting_)
        reopen();
}

void QuitAndReopen::setWaiting(bool waiting)
{
    if (waiting_ == waiting)
        return;
    waiting_ = waiting;
    if (steps_.waits)
        steps_.waits(waiting);
}

void QuitAndReopen::reopen()
{
    setWaiting(false);
    steps_.stopAnswering();
    // The quit was asked for and allowed: it goes on, though the user has to open the app again.
    if (!steps_.startNew())
        std::fprintf(stderr, "Uninstall: the new copy could not start; open the app again\n");
}

} // namespace uninstall::app
