#include "UninstallCore/receipts/FixtureReceipts.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall {

std::vector<Receipt> FixtureReceipts::load() const
{
    std::vector<Receipt> receipts;
    for (const auto& node : fs->children(folder))
        if (auto receipt = read(node))
            receipts.push_back(std::move(*receipt));
    return receipts;
}

bool FixtureReceipts::namesListInside(std::string_view id) { return isItemName(id); }

std::optional<Receipt> FixtureReceipts::read(const Node& node) const
{
    if (!node.path.name().ends_with(".plist"))
        return std::nullopt;
    const auto record = fs->plist(node.path);
    if (!record)
        return std::nullopt;
    const std::string* id = platform::plist::string(*record, "PackageIdentifier");
    if (!id)
        return std::nullopt;

    Receipt receipt;
    receipt.id = *id;
    // A record whose identifier is not a plain name keeps its receipt, without a file list.
    if (namesListInside(*id)) {
        std::string list = *id;
        list += ".files";
        if (const auto bytes = fs->read(folder.appending(list), fileListLimit)) {
            const std::string text = platform::unicode::repaired(platform::textOf(*bytes));
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                if (end > start)
                    receipt.files.push_back(text.substr(start, end - start));
                start = end + 1;
            }
        }
    }
    // The system's folder is /var/db/receipts, whose prefixes start at "/"; a fixture's copy of that
    // layout starts at the fixture's own root.
    const ItemPath base = folder.parent().parent().parent();
    const std::string* prefix = platform::plist::string(*record, "InstallPrefixPath");
    receipt.prefix = prefix ? base.appending(ItemPath(*prefix).parts()) : base;
    const std::string* version = platform::plist::string(*record, "PackageVersion");
    receipt.version = version ? *version : std::string();
    receipt.path = node.path;
    return receipt;
}

} // namespace uninstall
