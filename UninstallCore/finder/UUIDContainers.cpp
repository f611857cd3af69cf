/*
 * Ties containers whose folder name is only a UUID to the app by opening the metadata file inside
 * and comparing the identifier it records. Cheap tests on the entry come first, because each file
 * read counts towards a limit.
 */
#include "UninstallCore/finder/UUIDContainers.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/base/UUID.h"

#include <string_view>

namespace uninstall::finders {

namespace {

constexpr std::string_view containerMetadata = ".com.apple.containermanagerd.metadata.plist";

} // namespace

void uuidContainers(Matcher::Builder& builder, const ItemPath& root)
{
    if (!builder.matcher().readsContainers())
        return;
    const auto identifiers = builder.identifierSet();
    // Counts across both places: if the first uses 390 of the 400 reads, 10 remain for the second.
    int reads = 0;
    for (const LibraryPlace place : {LibraryPlace::containers, LibraryPlace::daemonContainers}) {
        const ItemPath folder = placeIn(root, place);
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder)) {
            if (!child.isFolder() || !platform::UUID::parse(child.path.name()) || builder.isMatched(child.path))
                continue;
            // Reaching the limit ends the whole step; containers matched until then stay matched.
            if (reads >= mostContainerReads)
                return;
            // Counted before the read, so a missing or unreadable file uses up one read too.
            ++reads;
            const auto metadata = builder.fs().plist(child.path.appending(containerMetadata));
            const auto* id = metadata ? platform::plist::string(*metadata, "MCMMetadataIdentifier") : nullptr;
            if (id && identifiers.contains(IDRules::folded(*id)))
                builder.add(child.path, Kind::container, Tier::certain, Rule::r1, Reason::exactID(*id));
        }
    }
}

} // namespace uninstall::finders
