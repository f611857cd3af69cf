#pragma once

#include <spawn.h>

namespace platform::process {

/// The file actions and attributes of one start of a program, released however the start ends. The
/// program starts with no blocked signals and every signal at its default, whatever this process ignores
/// (SIGPIPE, typically) or blocks on the starting thread.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup();
    ~SpawnSetup();
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    /// The program leads a process group of its own, so that a signal can reach all it starts.
    void leadGroup();
    /// The program runs in a session of its own: a signal to this process's group is not for it.
    void ownSession();

private:
    void addFlags(short flags);
};

} // namespace platform::process
