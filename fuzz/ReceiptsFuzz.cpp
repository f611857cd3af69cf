// Installer receipts read from a receipts folder: each record and file list comes from the input, and
// reading them, listing their paths and storing them never crash.
//
// The input's parts, split at the separator, are the folder's files, each "<name>\n<content>": a
// record "<id>.plist" (a property list) and its file list "<id>.files" (one item a line).

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/receipts/ReceiptLists.h"
#include "fuzz/JSONRoundTrip.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const ItemPath folder("/Mac/var/db/receipts");
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date{1'700'000'000});
    fs->addFolder(folder.string());
    for (const std::string_view entry : fuzz::parts(data, size)) {
        const std::size_t lineEnd = std::min(entry.find('\n'), entry.size());
        const std::string_view name = entry.substr(0, lineEnd);
        if (isItemName(name))
            fs->addFile(folder.appending(name), fuzz::bytes(entry.substr(std::min(lineEnd + 1, entry.size()))));
    }

    auto receipts = FixtureReceipts{.fs = fs, .folder = folder}.load();
    for (const auto& receipt : receipts) {
        const auto paths = receipt.paths();
        fuzz::check(paths.size() == receipt.files.size(), "every listed item has a path");
        for (const auto& path : paths)
            fuzz::check(!hasDotParts(path.string()), "a receipt's paths have no dot parts");
    }
    const ReceiptLists lists(receipts);
    for (const auto& entry : lists.lists())
        fuzz::check(entry.list.shallowFirst.size() == entry.receipt.files.size(), "a receipt's list holds every item");

    // Receipts are coded as JSON; a text that is not UTF-8 cannot be written and is refused.
    try {
        const std::string text = platform::encodeJSON(receipts);
        fuzz::check(platform::decodeJSON<std::vector<Receipt>>(text) == receipts, "stored receipts read back the same");
    } catch (const platform::EncodingError&) {
    }
    return 0;
}
