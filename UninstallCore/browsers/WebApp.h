#pragma once

#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// An app that only opens a web site: a Safari web app or a Chromium-family browser's app shim.
struct WebApp {
    /// "Safari", or the display name of the Chromium-family browser that made it.
    std::string browser;
    /// The site's host name without a leading "www.".
    std::optional<std::string> site;

    /// The web app's data lives in the browser that made it, not in a container of its own.
    bool dataInBrowser() const { return browser != "Safari"; }

    friend bool operator==(const WebApp& a, const WebApp& b);
    std::size_t hash() const;
};

/// "browser" is required; "site" is written only when present and may be missing.
void to_json(platform::JSON& json, const WebApp& webApp);
void from_json(const platform::JSON& json, WebApp& webApp);

} // namespace uninstall

template <>
struct std::hash<uninstall::WebApp> {
    std::size_t operator()(const uninstall::WebApp& webApp) const noexcept { return webApp.hash(); }
};
