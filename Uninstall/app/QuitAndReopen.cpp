#include "Uninstall/app/QuitAndReopen.h"

#include <cstdio>

namespace uninstall::app {

bool quitAndReopen(const QuitAndReopen& steps)
{
    if (!steps.mayQuit())
        return false;
    steps.stopAnswering();
    // The quit was asked for and allowed: it goes on, though the user has to open the app again.
    if (!steps.startNew())
        std::fprintf(stderr, "Uninstall: the new copy could not start; open the app again\n");
    steps.quit();
    return true;
}

} // namespace uninstall::app
