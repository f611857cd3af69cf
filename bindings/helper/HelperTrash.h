#pragma once

#include "UninstallCore/filesystem/Node.h"
#include "UninstallCore/helper/HelperProtocol.h"
#include "UninstallCore/trash/Trash.h"

#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// A Trash for items that need administrator rights, moved by asking the privileged helper: a launch
/// daemon's job is stopped before its property list goes, an installer receipt is forgotten instead of
/// moved, and every move names the item exactly as the removal plan saw it, so the helper refuses one
/// swapped in since. It puts nothing back: that is Finder's.
class HelperTrash final : public Trash {
public:
    /// Why an item did not move. A failure travels as a file error whose description is the text, so
    /// that a caller shows it like any other; `of` tells it back from the error.
    struct Failure {
        enum class Kind : std::uint8_t {
            /// The item stays; the text says why.
            refused,
            /// This Trash puts nothing back.
            putBackInFinder,
        };
        Kind kind = Kind::refused;
        std::string text;

        static Failure refused(std::string text) { return {Kind::refused, std::move(text)}; }
        static Failure putBackInFinder()
        {
            return {Kind::putBackInFinder, "Items moved by the helper are put back through Finder."};
        }

        platform::FileError error() const;
        /// The failure an error of this Trash carries; nothing for any other error.
        static std::optional<Failure> of(const platform::FileError& error);

        friend bool operator==(const Failure&, const Failure&) = default;
    };

    using BundleID = std::function<std::optional<std::string>(const ItemPath&)>;
    using Planned = std::function<std::optional<Node>(const ItemPath&)>;
    using Send = std::function<HelperReply(const HelperRequest&)>;

    HelperTrash(BundleID bundleID, Planned planned, ItemPath receipts, Send send);

    /// Always: the helper decides.
    bool canTrash(const ItemPath& path) const override;
    /// Where the item went (a forgotten receipt answers its own path), or a `refused` failure.
    platform::Result<ItemPath> move(const ItemPath& path) override;
    /// Always a `putBackInFinder` failure.
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override;

private:
    BundleID bundleID_;
    Planned planned_;
    ItemPath receipts_;
    Send send_;
};

} // namespace uninstall
