// The family's catalog of apps (the About tab's other apps): decoding fails only with a decoding error;
// every app it gives has a name, an https link and an identifier other than the one excluded, and the
// apps keep the file's order, so two lists that exclude two identifiers differ by their rows alone.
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

std::vector<tessary::QorCatalog::App> without(std::vector<tessary::QorCatalog::App> apps, const std::string& id)
{
    std::erase_if(apps, [&](const auto& app) { return app.id == id; });
    return apps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::parts(data, size);
    const auto file = fuzz::bytes(parts[0]);
    const std::string excluding(parts.size() > 1 ? parts[1] : std::string_view("com.example.none"));
    // Another identifier, so that the two lists differ by the rows of these two alone.
    const std::string other = excluding + "\x7f";
    const auto apps = decoded(file, excluding);
    const auto others = decoded(file, other);
    fuzz::check(apps.has_value() == others.has_value(), "what is excluded does not make a catalog");
    if (!apps)
        return 0;
    for (const auto& app : *apps) {
        fuzz::check(!app.name.empty(), "every app has a name");
        fuzz::check(app.url.scheme() == "https", "every app links with https");
        fuzz::check(app.id != excluding, "the excluded app is never listed");
    }
    fuzz::check(without(*apps, other) == without(*others, excluding), "the apps keep the file's order");
    return 0;
}
