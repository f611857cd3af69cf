/*
 * Gives web apps equality, hashing and JSON coding over the same two fields, browser and site.
 * Texts are compared and hashed through the same text helpers.
 */
#include "UninstallCore/browsers/WebApp.h"

#include "platform/json/JSON.h"
#include "platform/text/TextValues.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;
namespace texts = platform::texts;

bool operator==(const WebApp& a, const WebApp& b)
{
    return texts::same(a.browser, b.browser) && texts::same(a.site, b.site);
}

// Covers the fields that equality compares, as hashed containers need equal values to hash alike.
std::size_t WebApp::hash() const
{
    std::size_t seed = 0;
    texts::hash(seed, browser);
    texts::hash(seed, site);
    return seed;
}

void to_json(JSON& value, const WebApp& webApp)
{
    value = JSON::object();
    json::put(value, "browser", webApp.browser);
    json::put(value, "site", webApp.site);
}

void from_json(const JSON& value, WebApp& webApp)
{
    webApp.browser = json::field<std::string>(value, "browser");
    webApp.site = json::field<std::optional<std::string>>(value, "site");
}

} // namespace uninstall
