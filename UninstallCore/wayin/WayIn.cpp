#include "UninstallCore/wayin/WayIn.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/QueryItems.h"
#include "platform/text/Unicode.h"

#include <string>

namespace uninstall {

namespace {

bool isAppName(std::string_view name) { return platform::unicode::lowercased(name).ends_with(".app"); }

/// An absolute path to an app bundle, as a request names it; nothing for anything else.
std::optional<ItemPath> appPath(std::string_view value)
{
    // A NUL would end the path early for every C call that is handed it later.
    if (!value.starts_with('/') || value.find('\0') != std::string_view::npos)
        return std::nullopt;
    ItemPath path(value);
    if (hasDotParts(path.string()) || !isAppName(path.name()))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<WayIn> WayIn::parse(const platform::URL& url)
{
    if (url.scheme() != scheme)
        return std::nullopt;
    const auto items = platform::queryItems(url);
    if (!items || items->size() != 1)
        return std::nullopt;
    const auto& [name, value] = items->front();
    if (!value || value->empty() || value->size() > longestValue)
        return std::nullopt;
    const std::string host = url.host();
    if (host == "app" && name == "id") {
        if (!IDRules::isValid(*value))
            return std::nullopt;
        return WayIn::app(*value);
    }
    if ((host == "app" || host == "leftovers") && name == "path") {
        auto path = appPath(*value);
        if (!path)
            return std::nullopt;
        return host == "app" ? WayIn::path(std::move(*path)) : WayIn::trashed(std::move(*path));
    }
    return std::nullopt;
}

platform::URL WayIn::url() const
{
    struct Parts {
        std::string_view host;
        platform::QueryItem item;
    };
    const Parts parts = std::visit(
        [](const auto& request) -> Parts {
            using T = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<T, App>)
                return {"app", {"id", request.id}};
            else if constexpr (std::is_same_v<T, Path>)
                return {"app", {"path", request.path.string()}};
            else
                return {"leftovers", {"path", request.path.string()}};
        },
        value_);
    std::string text(scheme);
    text.append("://").append(parts.host).append("?").append(platform::queryText({parts.item}));
    // Every byte of the value that could end or split the query is encoded, so the text always parses.
    return platform::URL::parse(text).value();
}

bool WayIn::isTrashedApp(const ItemPath& path, const Roots& roots, std::uint32_t uid)
{
    if (!isAppName(path.name()) || hasDotParts(path.string()))
        return false;
    const ItemPath folder = path.parent();
    if (folder == roots.trash())
        return true;
    return folder.name() == std::to_string(uid) && folder.parent().name() == ".Trashes";
}

} // namespace uninstall
