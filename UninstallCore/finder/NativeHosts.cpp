/*
 * Ties browser host manifests to the app by the program they start, not by file name. It collects
 * the host folders under one root, reads the JSON files in those the builder can list, and
 * proposes a manifest when its program runs from the bundle or a certain match. What earlier
 * finders made certain therefore widens what is found here.
 */
#include "UninstallCore/finder/NativeHosts.h"

#include "UninstallCore/places/LibraryPlace.h"
#include "platform/json/JSON.h"

namespace uninstall::finders {

namespace {

constexpr LibraryPlace hostPlaces[] = {LibraryPlace::chromeHosts,  LibraryPlace::chromiumHosts,
                                       LibraryPlace::braveHosts,   LibraryPlace::edgeHosts,
                                       LibraryPlace::vivaldiHosts, LibraryPlace::mozillaHosts};

} // namespace

void nativeHosts(Matcher::Builder& builder, const ItemPath& root)
{
    std::vector<ItemPath> folders;
    for (const LibraryPlace place : hostPlaces)
        folders.push_back(placeIn(root, place));
    if (root == builder.matcher().roots().localLibrary)
        folders.push_back(placeIn(root, LibraryPlace::chromeSystemHosts));
    // Taken once, before the first proposal, so manifests admitted below do not count as places a
    // program may lie in.
    const auto certain = builder.certainPaths();

    for (const ItemPath& folder : folders) {
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder)) {
            if (child.kind != Node::Kind::file || !child.path.name().ends_with(".json"))
                continue;
            const auto manifest = builder.fs().json(child.path);
            if (!manifest || !manifest->is_object())
                continue;
            const auto program = manifest->find("path");
            if (program == manifest->end() || !program->is_string())
                continue;
            const auto& text = program->get_ref<const std::string&>();
            // A relative path names no fixed place, so it cannot be tested against the bundle.
            if (!text.starts_with('/'))
                continue;
            if (builder.runsFromApp(ItemPath(text), certain))
                builder.add(child.path, Kind::browserHost, Tier::certain, Rule::r14, Reason::programInside());
        }
    }
}

} // namespace uninstall::finders
