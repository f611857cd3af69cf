/*
 * Finds the program a bundle names and starts it detached. Opening goes through the lookup first,
 * so a bundle without a usable name fails before anything is started.
 */
#include "bindings/system/Workspace.h"

#include "platform/resources/MainBundle.h"
#include "platform/system/DetachedStart.h"

namespace uninstall {

std::optional<ItemPath> Workspace::program(const ItemPath& app)
{
    const auto name =
        platform::bundleProgramName(app.appending(std::vector<std::string>{"Contents", "Info.plist"}).string());
    if (!name)
        return std::nullopt;
    // `*name` is joined as one component, below Contents/MacOS of the same bundle.
    return app.appending(std::vector<std::string>{"Contents", "MacOS", *name});
}

platform::Result<void> Workspace::openInBackground(const ItemPath& app)
{
    const auto found = program(app);
    if (!found)
        return platform::FileError::noSuchFile(app.string() + " names no program of its own");
    return platform::process::startDetached(found->string(), {}, platform::process::DetachedOutput::discarded);
}

} // namespace uninstall
