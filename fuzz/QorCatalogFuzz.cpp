// The family's catalog of apps (the About tab's other apps): decoding fails only with a decoding error;
// every app it gives has a name, an https link and an identifier other than the one excluded, and the
// apps keep the file's order, so excluding none gives them all in the same order.
//
// The input's parts: the catalog file, then the identifier to exclude.

#include "TessaryKit/catalog/QorCatalog.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"

#include <string>
#include <vector>

namespace {

std::optional<std::vector<tessary::QorCatalog::App>> decoded(const platform::Bytes& data, std::string_view excluding)
{
    try {
        return tessary::QorCatalog::decode(data, excluding);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::parts(data, size);
    const auto file = fuzz::bytes(parts[0]);
    const std::string excluding(parts.size() > 1 ? parts[1] : std::string_view("com.example.none"));
    const auto apps = decoded(file, excluding);
    const auto all = decoded(file, {});
    fuzz::check(apps.has_value() == all.has_value(), "what is excluded does not make a catalog");
    if (!apps)
        return 0;
    std::size_t at = 0;
    for (const auto& app : *apps) {
        fuzz::check(!app.name.empty(), "every app has a name");
        fuzz::check(app.url.scheme() == "https", "every app links with https");
        fuzz::check(app.id != excluding, "the excluded app is never listed");
        while (at < all->size() && (*all)[at] != app)
            ++at;
        fuzz::check(at < all->size(), "the apps keep the file's order");
        ++at;
    }
    return 0;
}
