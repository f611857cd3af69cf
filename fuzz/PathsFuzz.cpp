// Paths from outside (listings, links, receipts, stored files): making and comparing them never
// crashes, and equality, order, hashing and the parts agree.
//
// The input's first two parts are two path texts; a third is a name to append.

#include "UninstallCore/paths/ItemPath.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const ItemPath a(parts[0]);
    const ItemPath b(parts.size() > 1 ? parts[1] : std::string_view("/Users/fixture/Library"));
    const std::string_view name = parts.size() > 2 ? parts[2] : std::string_view("name");

    for (const ItemPath& path : {a, b}) {
        fuzz::check(ItemPath(path.string()) == path, "a path made from its own text is the same path");
        fuzz::check(path.depth() == int(path.parts().size()), "a path's depth counts its parts");
        fuzz::check(ItemPath().appending(path.parts()) == path, "a path is its parts below the root");
        fuzz::check(path.isRoot() || path.parent().appending(path.name()) == path, "a path is its name in its parent");
        fuzz::check(path.isRoot() || path.isInside(path.parent()), "a path lies inside its parent");
        fuzz::check(!hasDotParts(path.resolvingDots().string()), "a path with its dots resolved has none");
        (void)path.lowercased();
        (void)path.url();
        (void)countSlashes(path.string());
        (void)isItemName(path.name());
        const auto appended = path.appending(name);
        fuzz::check(isPlainName(name) && isItemName(name) ? appended.parent() == path : true,
                    "an item name appended is a child");
        // A path that is not UTF-8 cannot be written as JSON and is refused; any other reads back.
        try {
            const std::string text = platform::encodeJSON(path);
            fuzz::check(platform::decodeJSON<ItemPath>(text) == path, "a path stored reads back the same");
        } catch (const platform::EncodingError&) {
        }
    }

    const bool equal = a == b;
    fuzz::check(equal == ((a <=> b) == 0), "paths are equal exactly when neither comes first");
    fuzz::check(!equal || a.hash() == b.hash(), "equal paths hash alike");
    fuzz::check(((a <=> b) < 0) == ((b <=> a) > 0), "the order of paths is antisymmetric");
    const auto below = a.partsBelow(b);
    fuzz::check(below.has_value() == a.isInside(b), "a path has parts below a folder exactly when inside it");
    if (below)
        fuzz::check(b.appending(*below) == a, "a folder and the parts below it make the path");
    fuzz::check(a.isSameOrInside(b) == (equal || a.isInside(b)), "same or inside is one or the other");
    return 0;
}
