/*
 * Finds, checks and ends running apps by way of the process list. Each process path is cut down to
 * its outermost ".app" folder, and the Info.plist of that bundle gives the identifier to match.
 * `isOpen` and `close` go by the blocker's path when it has one and by its identifiers otherwise.
 * The two by-path methods add the condition that a path is there, so identifiers alone have no
 * effect in them.
 */
#include "Uninstall/live/RunningApps.h"

#include "TessaryUI/MacCalls/MacCalls.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/base/Fatal.h"
#include "platform/plist/Plist.h"

#include <algorithm>
#include <string>

namespace uninstall {

namespace {

bool endsWithApp(const std::string& name)
{
    // With fewer than four characters the unsigned `size() - 4` would wrap round to a huge offset
    // and `substr` would throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".app";
}

std::optional<std::string> bundleIDOf(const DiskFileSystem& disk, const ItemPath& bundle)
{
    const auto info = disk.plist(bundle.appending(std::vector<std::string>{"Contents", "Info.plist"}));
    if (!info)
        return std::nullopt;
    const auto found = info->find("CFBundleIdentifier");
    if (found == info->end())
        return std::nullopt;
    if (const auto* text = found->second.string())
        return *text;
    return std::nullopt;
}

} // namespace

RunningApps::RunningApps(Processes processes, bool testHost) : processes_(std::move(processes)), testHost_(testHost) {}

void RunningApps::refuseUnderTestHost(std::string_view what) const
{
    if (testHost_)
        platform::fatal(tessary::ui::MacCalls::refusal(what));
}

std::optional<ItemPath> RunningApps::topBundle(const ItemPath& executable)
{
    std::vector<std::string> kept;
    for (const auto& part : executable.parts()) {
        // Walks from the root and stops at the first match, so a helper counts as its outer app:
        // "/Applications/A.app/Contents/B.app/Contents/MacOS/B" gives "/Applications/A.app".
        kept.push_back(part);
        if (endsWithApp(part))
            return ItemPath("/").appending(kept);
    }
    return std::nullopt;
}

std::unordered_set<ItemPath> RunningApps::openApps() const
{
    refuseUnderTestHost("Listing the open apps");
    std::unordered_set<ItemPath> open;
    for (const auto& entry : processes_.list())
        if (auto bundle = topBundle(entry.path))
            open.insert(std::move(*bundle));
    return open;
}

std::vector<ItemPath> RunningApps::openWithID(const std::string& id) const
{
    const DiskFileSystem disk;
    std::vector<ItemPath> found;
    // A bundle without a readable identifier gives an empty optional, which equals no `id`, so it
    // is passed over.
    for (const auto& bundle : openApps())
        if (bundleIDOf(disk, bundle) == id)
            found.push_back(bundle);
    // The set has no fixed order; sorting makes `close` end the bundles in the same order each
    // time.
    std::sort(found.begin(), found.end());
    return found;
}

bool RunningApps::isOpen(const Blocker& blocker) const
{
    refuseUnderTestHost("Asking whether an app is open");
    if (blocker.path)
        return !processes_.inside(*blocker.path).empty();
    // A blocker with neither path nor identifiers is not open, since `any_of` over nothing is
    // false.
    return std::any_of(blocker.ids.begin(), blocker.ids.end(),
                       [this](const std::string& id) { return !openWithID(id).empty(); });
}

void RunningApps::close(const Blocker& blocker, bool force) const
{
    refuseUnderTestHost("Quitting an app");
    if (blocker.path) {
        processes_.terminate(*blocker.path, force);
        return;
    }
    for (const auto& id : blocker.ids)
        for (const auto& bundle : openWithID(id))
            processes_.terminate(bundle, force);
}

bool RunningApps::isOpenByPath(const Blocker& blocker) const { return blocker.path && isOpen(blocker); }

void RunningApps::closeByPath(const Blocker& blocker, bool force) const
{
    if (blocker.path)
        close(blocker, force);
}

} // namespace uninstall
