/*
 * Prepares the file actions and attributes for posix_spawn: the constructor sets the signal
 * defaults, and the other methods add flags to them before the start.
 */
#include "platform/system/SpawnSetup.h"

#include <csignal>

namespace platform::process {

SpawnSetup::SpawnSetup()
{
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    // The action of these two signals cannot be changed, so they are not asked for.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

SpawnSetup::~SpawnSetup()
{
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
}

void SpawnSetup::leadGroup()
{
    ::posix_spawnattr_setpgroup(&attributes, 0);
    addFlags(POSIX_SPAWN_SETPGROUP);
}

void SpawnSetup::ownSession() { addFlags(POSIX_SPAWN_SETSID); }

// Setting flags replaces the whole set; merging with the current ones keeps the constructor's
// signal flags.
void SpawnSetup::addFlags(short flags)
{
    short current = 0;
    ::posix_spawnattr_getflags(&attributes, &current);
    ::posix_spawnattr_setflags(&attributes, short(current | flags));
}

} // namespace platform::process
