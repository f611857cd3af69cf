/*
 * Resolves each receipt's paths on the first call to lists() and keeps them in two forms, a set
 * for lookup and a list with the shallowest first. Later calls return the kept result.
 */
#include "UninstallCore/receipts/ReceiptLists.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace uninstall {

ReceiptLists::ReceiptLists(std::vector<Receipt> receipts) : receipts_(std::move(receipts)) {}

const std::vector<ReceiptLists::Entry>& ReceiptLists::lists() const
{
    // Held during the whole build, so simultaneous first callers wait instead of building twice.
    std::lock_guard guard(lock_);
    if (built_)
        return *built_;
    std::vector<Entry> entries;
    entries.reserve(receipts_.size());
    for (const auto& receipt : receipts_) {
        auto paths = receipt.paths();
        List list;
        // Copies the paths, and must run before they are moved out below.
        list.set.insert(paths.begin(), paths.end());
        // Depths are counted once: a receipt of a developer tool lists tens of thousands of items.
        std::vector<std::pair<int, std::size_t>> order;
        order.reserve(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            order.emplace_back(paths[i].depth(), i);
        // Stable, so equal depths keep receipt order: depths 3, 1, 3 give indexes 1, 0, 2.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        list.shallowFirst.reserve(paths.size());
        for (const auto& [depth, index] : order)
            list.shallowFirst.push_back(std::move(paths[index]));
        entries.push_back(Entry{receipt, std::move(list)});
    }
    built_ = std::move(entries);
    return *built_;
}

} // namespace uninstall
