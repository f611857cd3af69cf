/*
 * Gives the list of apps from a JSON catalog, fetched over https or, failing that, read from the
 * program's own resources. `load` checks the address, calls the given getter and hands the body to
 * `decode`; a refused address, a failed request or an unusable body leads to `fallback`, which
 * reads the bundled catalog through `fromResource` and the same `decode`. So both sources obey the
 * same rules for a row. `decode` reports failure by throwing, `fromResource` turns that into a
 * `ResourceError`, and `load` shows its caller a list, perhaps an empty one, in place of an error.
 */
#include "TessaryKit/catalog/QorCatalog.h"

#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include <exception>

namespace tessary {

namespace {

// A catalog may name a secure page only; the check is exact, as the file is written by the family.
bool isSecureLink(const platform::URL& url) { return url.scheme() == "https"; }

// Where the catalog is fetched from: https in any letter case, as schemes are case-insensitive.
bool isSecureAddress(const platform::URL& url)
{
    // "HTTPS" and "https" both pass, "http" fails on its length of 4. Letters are folded by hand,
    // 'H' - 'A' + 'a' giving 'h', so the result does not depend on the locale.
    const std::string scheme = url.scheme();
    if (scheme.size() != 5)
        return false;
    std::string lower;
    for (char c : scheme)
        lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return lower == "https";
}

// The last resort: the reason for a failure is dropped and an empty list returned.
std::vector<QorCatalog::App> fallback(std::string_view excluding, const platform::ResourceBundle& resources)
{
    auto apps = QorCatalog::fromResource(excluding, resources);
    return apps ? std::move(apps).value() : std::vector<QorCatalog::App>{};
}

} // namespace

// The address stays text here, so that one that does not parse costs `decode` that row and not the
// whole catalog.
void QorCatalog::from_json(const platform::JSON& json, File::Row& row)
{
    row.id = platform::json::field<std::string>(json, "id");
    row.name = platform::json::field<std::string>(json, "name");
    row.line = platform::json::field<std::string>(json, "line");
    row.url = platform::json::field<std::string>(json, "url");
}

void QorCatalog::from_json(const platform::JSON& json, File& file)
{
    file.apps = platform::json::field<std::vector<File::Row>>(json, "apps");
}

void QorCatalog::to_json(platform::JSON& json, const App& app)
{
    json = platform::JSON::object();
    platform::json::put(json, "id", app.id);
    platform::json::put(json, "name", app.name);
    platform::json::put(json, "line", app.line);
    platform::json::put(json, "url", app.url.string());
}

// Stricter than a `Row` about the address, which must parse, but the rules on https and empty
// names are applied in `decode` alone.
void QorCatalog::from_json(const platform::JSON& json, App& app)
{
    app.id = platform::json::field<std::string>(json, "id");
    app.name = platform::json::field<std::string>(json, "name");
    app.line = platform::json::field<std::string>(json, "line");
    auto url = platform::URL::parse(platform::json::field<std::string>(json, "url"));
    // `corrupted` must not return, as the next line reads `url` without a further check.
    if (!url)
        platform::json::corrupted("Invalid URL string.");
    app.url = std::move(*url);
}

// Keeps the file's order and does not merge rows with the same id. Throws when the data is not
// JSON or does not have the catalog's shape.
std::vector<QorCatalog::App> QorCatalog::decode(const platform::Bytes& data, std::string_view excluding)
{
    const auto parsed = platform::json::parse(data);
    if (!parsed)
        throw platform::DecodingError(platform::DecodingError::Kind::dataCorrupted,
                                      "The given data was not valid JSON.");
    const auto file = platform::json::decode<File>(*parsed);
    std::vector<App> apps;
    for (const auto& row : file.apps) {
        // The id is compared exactly, letter case included.
        if (row.id == excluding || row.name.empty())
            continue;
        auto url = platform::URL::parse(row.url);
        if (!url || !isSecureLink(*url))
            continue;
        apps.push_back(App{.id = row.id, .name = row.name, .line = row.line, .url = std::move(*url)});
    }
    return apps;
}

// Returns failures as values: a resource not found, one that cannot be read, and one that `decode`
// throws on, the last two with a detail.
platform::Result<std::vector<QorCatalog::App>, QorCatalog::ResourceError>
QorCatalog::fromResource(std::string_view excluding, const platform::ResourceBundle& resources)
{
    const auto path = resources.path("qor-apps", "json");
    if (!path)
        return ResourceError{};
    auto data = platform::files::read(*path);
    if (!data)
        return ResourceError{.kind = ResourceError::Kind::unreadable, .detail = data.error().description};
    try {
        return decode(data.value(), excluding);
    } catch (const std::exception& error) {
        return ResourceError{.kind = ResourceError::Kind::undecodable, .detail = error.what()};
    }
}

std::vector<QorCatalog::App> QorCatalog::load(const std::optional<platform::URL>& url, std::string_view excluding,
                                              const Get& get, const platform::ResourceBundle& resources)
{
    // Checked before the request, so a plain http address is not fetched at all.
    if (!url || !isSecureAddress(*url) || !get)
        return fallback(excluding, resources);
    std::optional<Reply> reply;
    try {
        // The check is passed along because `load` itself tests just the address it was given.
        reply = get(*url, isSecureAddress);
    } catch (const std::exception&) {
        reply.reset();
    }
    // Exactly 200: even another success status, such as 204, leads to the bundled catalog.
    if (!reply || reply->status != 200)
        return fallback(excluding, resources);
    // A body that decodes is final, even when no row is left: {"apps": []} gives an empty list,
    // not the bundled one.
    try {
        return decode(reply->body, excluding);
    } catch (const std::exception&) {
        return fallback(excluding, resources);
    }
}

} // namespace tessary
