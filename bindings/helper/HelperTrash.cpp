/*
 * Turns the removal of one item into requests to the helper, passed through a send function given
 * at construction. A receipt takes a single request to forget it; anything else must be in the
 * plan and ends with a request to move it, preceded for a launch daemon by one to stop its
 * service. The first refusal ends the work, so later steps can count on the earlier ones. Failures
 * leave as file errors, which can be turned back into their kind and text.
 */
#include "bindings/helper/HelperTrash.h"

#include "UninstallCore/places/LibraryPlace.h"
#include "bindings/filesystem/DiskFileSystem.h"

namespace uninstall {

namespace {

// The codes the two failures travel under: a refusal is a permission the helper would not grant.
constexpr int refusedCode = platform::FileError::fileWriteNoPermission;
constexpr int putBackCode = platform::FileError::featureUnsupported;

constexpr std::string_view receiptSuffix = ".plist";

platform::FileError refused(std::string text) { return HelperTrash::Failure::refused(std::move(text)).error(); }

// Dereferences the refusal, so it may be called only for a reply that has one.
std::string refusalText(const HelperReply& reply) { return std::string(rawValue(*reply.refusal)); }

HelperRequest requestFor(HelperVerb verb, const std::string& bundleID)
{
    HelperRequest request;
    request.verb = verb;
    request.bundleID = bundleID;
    return request;
}

} // namespace

platform::FileError HelperTrash::Failure::error() const
{
    return platform::FileError{kind == Kind::refused ? refusedCode : putBackCode, text, 0};
}

std::optional<HelperTrash::Failure> HelperTrash::Failure::of(const platform::FileError& error)
{
    // A file error from elsewhere can share one of the codes, so one that carries a system error
    // number is not taken for this Trash's own.
    if (error.posixCode != 0)
        return std::nullopt;
    if (error.code == refusedCode)
        return Failure::refused(error.description);
    // This failure has one fixed text, so the whole error can be compared; a refusal's text
    // varies, and there the code has to do.
    if (error.code == putBackCode && error == putBackInFinder().error())
        return putBackInFinder();
    return std::nullopt;
}

HelperTrash::HelperTrash(BundleID bundleID, Planned planned, ItemPath receipts, Send send)
    : bundleID_(std::move(bundleID)),
      planned_(std::move(planned)),
      receipts_(std::move(receipts)),
      send_(std::move(send))
{
}

bool HelperTrash::canTrash(const ItemPath&) const { return true; }

platform::Result<ItemPath> HelperTrash::move(const ItemPath& path)
{
    const auto id = bundleID_(path);
    if (!id)
        return refused("no app");

    // Only a receipt's record names the receipt: the identifier is its name without ".plist". Any other
    // file in the receipts folder is an item like the rest and is moved.
    const std::string name = path.name();
    // The length test keeps a file named just ".plist" out, as its identifier would be empty.
    if (path.isInside(receipts_) && name.size() > receiptSuffix.size() && name.ends_with(receiptSuffix)) {
        auto request = requestFor(HelperVerb::forgetReceipt, *id);
        // "com.example.tool.plist" has 22 characters; dropping the last 6 leaves
        // "com.example.tool".
        request.receipt = name.substr(0, name.size() - receiptSuffix.size());
        const auto reply = send_(request);
        if (!reply.succeeded())
            return refused(refusalText(reply));
        return path;
    }

    const auto node = planned_(path);
    if (!node)
        return refused("not in the plan");

    if (path.parent().name() == libraryPath(LibraryPlace::launchDaemons)) {
        const auto list = DiskFileSystem().plist(path);
        // A list that cannot be read or has no label names no service to stop, and the item goes
        // straight on to the move.
        const std::string* label = list ? platform::plist::string(*list, "Label") : nullptr;
        if (label) {
            auto request = requestFor(HelperVerb::stopService, *id);
            request.label = *label;
            const auto reply = send_(request);
            // Returning here keeps the property list in place while its service may still be
            // running.
            if (!reply.succeeded())
                return refused("could not stop " + *label + ": " + reply.detail.value_or(refusalText(reply)));
        }
    }

    auto request = requestFor(HelperVerb::trash, *id);
    request.path = path.string();
    request.fileID = node->fileID;
    request.bytes = node->bytes;
    request.modified = node->modified.secondsSince1970;
    const auto reply = send_(request);
    if (!reply.succeeded())
        return refused(refusalText(reply));
    if (!reply.trashed)
        return refused("");
    return ItemPath(*reply.trashed);
}

platform::Result<void> HelperTrash::putBack(const ItemPath&, const ItemPath&)
{
    return Failure::putBackInFinder().error();
}

} // namespace uninstall
