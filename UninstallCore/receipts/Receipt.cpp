/*
 * Turns a receipt's relative file entries into full paths, and gives receipts their JSON form and
 * hash. Entries stay stored as listed; paths() computes the joined, dot-free form anew on each
 * call.
 */
#include "UninstallCore/receipts/Receipt.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

std::vector<ItemPath> Receipt::paths() const
{
    // Dots are resolved after joining, so an entry can climb out of the prefix: with "/usr/local",
    // "." gives the prefix itself and "../bin/x" gives "/usr/bin/x".
    std::vector<ItemPath> result;
    result.reserve(files.size());
    for (const auto& entry : files)
        result.push_back(prefix.appending(entry).resolvingDots());
    return result;
}

void to_json(JSON& value, const Receipt& receipt)
{
    value = JSON::object();
    json::put(value, "id", receipt.id);
    json::put(value, "version", receipt.version);
    json::put(value, "prefix", receipt.prefix);
    json::put(value, "files", receipt.files);
    json::put(value, "path", receipt.path);
}

void from_json(const JSON& value, Receipt& receipt)
{
    receipt.id = json::field<std::string>(value, "id");
    receipt.version = json::field<std::string>(value, "version");
    receipt.prefix = json::field<ItemPath>(value, "prefix");
    receipt.files = json::field<std::vector<std::string>>(value, "files");
    receipt.path = json::field<std::optional<ItemPath>>(value, "path");
}

} // namespace uninstall

std::size_t std::hash<uninstall::Receipt>::operator()(const uninstall::Receipt& receipt) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(receipt.id);
    platform::hashCombine(seed, receipt.version);
    platform::hashCombine(seed, receipt.prefix);
    // The count marks where the list ends, ahead of the optional path.
    platform::hashCombine(seed, receipt.files.size());
    for (const auto& file : receipt.files)
        platform::hashCombine(seed, file);
    // Mixed in even without a path, so that absence also shapes the hash.
    platform::hashCombine(seed, receipt.path.has_value());
    if (receipt.path)
        platform::hashCombine(seed, *receipt.path);
    return seed;
}
