#pragma once

#include "TessaryKit/resources/KitBundle.h"
#include "platform/base/Bytes.h"
#include "platform/base/Error.h"
#include "platform/json/JSONFwd.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/text/URL.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The family's other applications, shown on the About tab: a small JSON catalog that the kit carries
/// as "qor-apps.json" and that may also be published on the web, so that a running application sees
/// newer entries without an update. Loading never fails outwardly: whatever goes wrong with the
/// published catalog falls back to the kit's file, and a missing or broken file gives no apps. The
/// running application never lists itself, and only entries with a name and an https link are shown.
namespace tessary::QorCatalog {

/// The catalog as stored: {"apps": [{"id", "name", "line", "url"}...]}, every key required and text;
/// other keys are ignored. One missing key or value of another type anywhere spoils the whole file.
struct File {
    struct Row {
        std::string id;
        std::string name;
        /// One line that says what the app does; may be empty.
        std::string line;
        std::string url;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> apps;
    friend bool operator==(const File&, const File&) = default;
};

void from_json(const platform::JSON& json, File::Row& row);
void from_json(const platform::JSON& json, File& file);

/// One app as the About tab shows it: a name that is not empty and an https link.
struct App {
    /// The app's bundle identifier, which tells entries apart in lists.
    std::string id;
    std::string name;
    std::string line;
    platform::URL url;
    friend bool operator==(const App&, const App&) = default;
};

/// Coded with the keys "id", "name", "line" and "url".
void to_json(platform::JSON& json, const App& app);
void from_json(const platform::JSON& json, App& app);

/// The answer to a GET: its HTTP status and body.
struct Reply {
    int status = 0;
    platform::Bytes body;
};

/// Whether a request may be sent on to the address a redirect names.
using RedirectCheck = std::function<bool(const platform::URL&)>;

/// One GET of a URL, blocking until it is answered: the reply, or nothing when none came (no network,
/// a refused redirect). It follows a redirect only to an address the check allows. The application
/// passes one over its network layer; the kit links none.
using Get = std::function<std::optional<Reply>(const platform::URL&, const RedirectCheck&)>;

/// The catalog's apps in the file's order, without the row of the identifier to exclude (compared
/// exactly), rows with an empty name, and rows whose link is no URL or whose scheme is not exactly
/// "https". Throws `platform::DecodingError` when the data is no catalog.
std::vector<App> decode(const platform::Bytes& data, std::string_view excluding);

/// Why the kit's catalog file gave no apps.
struct ResourceError {
    enum class Kind { missing, unreadable, undecodable };
    Kind kind = Kind::missing;
    /// The read or decoding error's description; empty for a missing file.
    std::string detail;
    friend bool operator==(const ResourceError&, const ResourceError&) = default;
};

/// The apps of "qor-apps.json" in the bundle, or why there are none.
platform::Result<std::vector<App>, ResourceError> fromResource(std::string_view excluding,
                                                               const platform::ResourceBundle& resources = kitBundle());

/// The apps of the published catalog at the URL when it answers 200 with a catalog (even an empty
/// one), else those of the bundle's file, else none. Only https is fetched, redirects included; an
/// address of any other scheme is not asked at all. Blocks while fetching: call it off the main
/// thread. Never fails and logs nothing.
std::vector<App> load(const std::optional<platform::URL>& url, std::string_view excluding, const Get& get,
                      const platform::ResourceBundle& resources = kitBundle());

} // namespace tessary::QorCatalog
