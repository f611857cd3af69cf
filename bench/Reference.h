#pragma once

// Every benchmark checks its answers: the measured side's answer of each round is held against a
// reference answer worked out before the rounds, and a difference stops the program with an error,
// so that no figure is ever quoted for a faster wrong answer.

#include "UninstallCore/filesystem/ForwardingFileSystem.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

/// Stops the program, with `what` on the standard error, unless `answer` equals `reference`.
template <typename Answer>
void expectSame(const Answer& reference, const Answer& answer, const char* what)
{
    if (answer == reference)
        return;
    std::fprintf(stderr, "%s: the answer differs from the reference\n", what);
    std::exit(2);
}

/// The disk read the plain way for a reference: every listing examines each of its items (the names
/// and kinds of a folder are taken from its nodes), so the reference depends on none of the ways the
/// measured side saves looks at the disk.
class PlainListings final : public uninstall::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::optional<std::vector<uninstall::FolderEntry>> entries(const uninstall::ItemPath& path) const override
    {
        return FileSystem::entries(path);
    }
};

} // namespace bench
