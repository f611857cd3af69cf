#pragma once

#include "UninstallCore/receipts/Receipt.h"

#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The absolute paths of every receipt's listed items, worked out once and shared by all searches of
/// one matcher. Any thread may ask; the first caller builds while the others wait.
class ReceiptLists {
public:
    /// The paths of one receipt.
    struct List {
        /// For membership tests.
        std::unordered_set<ItemPath> set;
        /// The paths by depth, shallowest first, duplicates kept; equal depths keep the receipt's order.
        std::vector<ItemPath> shallowFirst;
        friend bool operator==(const List&, const List&) = default;
    };

    struct Entry {
        const Receipt& receipt;
        List list;
    };

    explicit ReceiptLists(std::vector<Receipt> receipts);
    ReceiptLists(const ReceiptLists&) = delete;
    ReceiptLists& operator=(const ReceiptLists&) = delete;

    const std::vector<Receipt>& receipts() const { return receipts_; }

    /// One entry per receipt, in receipt order, built on the first call. The lists are never rebuilt,
    /// so the reference stays valid and unchanged for as long as this object lives.
    const std::vector<Entry>& lists() const;

private:
    const std::vector<Receipt> receipts_;
    mutable std::mutex lock_;
    mutable std::optional<std::vector<Entry>> built_;
};

} // namespace uninstall
