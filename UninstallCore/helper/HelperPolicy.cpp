/*
 * Decides whether one helper request may be carried out and names the first reason against it.
 * Identifiers are checked first; the version verb ends there, and the label and receipt verbs end
 * with an ownership test on text. Trash and size go on to the path: one walk collects a node per
 * component, the location and permission rules follow, and the test that the item belongs to the
 * app comes last. No call changes the policy.
 */
#include "UninstallCore/helper/HelperPolicy.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/text/Unicode.h"

#include <cmath>

namespace uninstall {

namespace {

constexpr std::size_t longestID = 255;

// The order matters to refusalFor, which measures an item's depth from the first folder that holds
// it.
constexpr LibraryPlace libraryRoots[] = {
    LibraryPlace::launchDaemons,         LibraryPlace::launchAgents,
    LibraryPlace::privilegedHelperTools, LibraryPlace::extensions,
    LibraryPlace::applicationSupport,    LibraryPlace::caches,
    LibraryPlace::preferences,           LibraryPlace::logs,
};

// Whatever root runs may take an identifier for an option ("pkgutil --forget -x"), so none starts with
// a dash, whatever the identifier rules allow.
bool isUsableID(std::string_view id)
{
    // The empty test comes first because front() needs a character. The length limit counts
    // characters, not bytes.
    return !id.empty() && id.front() != '-' && IDRules::isValid(id) &&
           platform::unicode::characterCount(id) <= longestID;
}

/// `value` is the identifier or one of its own names below it ("com.example.app.daemon").
bool isOwnedBy(std::string_view value, std::string_view id)
{
    // Requiring a dot right after the identifier keeps neighbours apart: for "com.example.app",
    // index 15 is a dot in "com.example.app.daemon" but an "l" in "com.example.apple".
    const std::string lowValue = IDRules::folded(value);
    const std::string lowID = IDRules::folded(id);
    return lowValue == lowID ||
           (lowValue.size() > lowID.size() && lowValue.starts_with(lowID) && lowValue[lowID.size()] == '.');
}

} // namespace

// safety and denied_ are built from the member roots, so roots must stay declared before them. The
// parameter has a different name so that neither reads it after the move.
HelperPolicy::HelperPolicy(Roots givenRoots, bool parentsOfRoot)
    : roots(std::move(givenRoots)), safety(roots), rootParents(parentsOfRoot), denied_(Safety::deniedList(roots))
{
}

std::vector<ItemPath> HelperPolicy::allowedRoots() const
{
    std::vector<ItemPath> result;
    for (const auto place : libraryRoots)
        result.push_back(placeIn(roots.localLibrary, place));
    result.insert(result.end(), roots.binaries.begin(), roots.binaries.end());
    return result;
}

// The order of the rules is the contract: the first that fires answers.
std::optional<HelperRefusal> HelperPolicy::refusalFor(const HelperRequest& request, const FileSystem& fs) const
{
    if (!isUsableID(request.bundleID))
        return HelperRefusal::notAnID;
    if (IDRules::folded(request.bundleID).starts_with("com.apple."))
        return HelperRefusal::appleID;

    switch (request.verb) {
    case HelperVerb::version:
        return std::nullopt;
    case HelperVerb::stopService:
    case HelperVerb::forgetReceipt: {
        const auto& value = request.verb == HelperVerb::stopService ? request.label : request.receipt;
        // A missing or malformed value answers notAnID; a well-formed one that belongs to another
        // app answers noMatch.
        if (!value || !isUsableID(*value))
            return HelperRefusal::notAnID;
        if (isOwnedBy(*value, request.bundleID))
            return std::nullopt;
        return HelperRefusal::noMatch;
    }
    case HelperVerb::trash:
    case HelperVerb::size:
        break;
    }

    if (!request.path || !request.path->starts_with("/"))
        return HelperRefusal::notAbsolute;
    const ItemPath path(*request.path);
    if (hasDotParts(path.string()))
        return HelperRefusal::dotParts;

    // Each component is looked at once; the owner walk and the item itself reuse these nodes, so the
    // answer rests on one look at each and no component is read twice.
    const auto parts = path.parts();
    std::vector<std::optional<Node>> nodes;
    nodes.reserve(parts.size());
    ItemPath prefix;
    for (const auto& part : parts) {
        prefix = prefix.appending(part);
        // A missing component is stored as an empty entry, which keeps index and depth aligned; a
        // missing item is reported only after the location rules.
        nodes.push_back(fs.node(prefix));
        if (nodes.back() && nodes.back()->isLink())
            return HelperRefusal::link;
    }
    // The node of the prefix with this many parts.
    const auto nodeAt = [&](int depth) -> const std::optional<Node>& {
        return nodes[static_cast<std::size_t>(depth - 1)];
    };

    if (denied_.contains(path))
        return HelperRefusal::denied;
    if (path.isSameOrInside(roots.system) || path.isSameOrInside(Safety::systemFolder()))
        return HelperRefusal::denied;
    if (path.isInside(roots.users) && !path.isSameOrInside(roots.home))
        return HelperRefusal::denied;

    std::optional<ItemPath> allowed;
    for (const auto& root : allowedRoots()) {
        if (path.isInside(root)) {
            allowed = root;
            break;
        }
    }
    // An item may lie one or two levels below its root: under /Library/Caches (depth 2), a/b has
    // depth 4 and passes, a/b/c has depth 5 and is refused.
    if (!allowed || path.depth() - allowed->depth() > 2)
        return HelperRefusal::outsideAllowed;

    // Lying inside a root makes the depth at least 1, so nodeAt stays in range.
    const auto& node = nodeAt(path.depth());
    if (!node)
        return HelperRefusal::notFound;

    if (rootParents) {
        for (int depth = path.depth() - 1; depth >= allowed->depth(); --depth) {
            const auto& above = nodeAt(depth);
            if (!above || above->owner != 0)
                return HelperRefusal::outsideAllowed;
            // 022 holds the write bits of group and others, 01000 is the sticky bit. Mode 0775
            // leaves 020 and is refused, 0755 leaves 0 and passes, and 01777 passes because the
            // sticky bit keeps ordinary users from removing or renaming entries of others.
            if ((above->mode & 022) != 0 && (above->mode & 01000) == 0)
                return HelperRefusal::outsideAllowed;
        }
    }

    if (request.verb == HelperVerb::trash) {
        // The negated comparison also refuses a time that is not a number. A difference of 0.0004
        // seconds passes, one of 0.002 does not.
        if (!request.fileID || !request.bytes || !request.modified || *request.fileID != node->fileID ||
            *request.bytes != node->bytes || !(std::abs(*request.modified - node->modified.secondsSince1970) < 0.001))
            return HelperRefusal::changed;
    }

    if (belongs(path, request.bundleID, fs))
        return std::nullopt;
    return HelperRefusal::noMatch;
}

bool HelperPolicy::belongs(const ItemPath& path, std::string_view bundleID, const FileSystem& fs)
{
    const std::string name = path.name();
    std::optional<std::pair<ItemPath, std::string>> source;
    if (name.ends_with(".kext"))
        source = {path.appending("Contents").appending("Info.plist"), "CFBundleIdentifier"};
    else if (const auto parent = path.parent().name();
             parent == libraryPath(LibraryPlace::launchDaemons) || parent == libraryPath(LibraryPlace::launchAgents))
        source = {path, "Label"};
    // The stem keeps an identifier tail here, yet "com.example.app.0123456789ab" still counts as
    // the app's, since isOwnedBy accepts names below "com.example.app".
    if (!source)
        return isOwnedBy(IDRules::stem(name, false), bundleID);

    // Without a readable list nothing ties the item to the app, so refusalFor answers noMatch.
    const auto list = fs.plist(source->first);
    if (!list)
        return false;
    const std::string* value = platform::plist::string(*list, source->second);
    return value && isOwnedBy(*value, bundleID);
}

} // namespace uninstall
