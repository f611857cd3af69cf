#include "Uninstall/views/Intents/OpenRequest.h"

#include "Uninstall/views/Intents/CommandLine.h"
#include "platform/text/URL.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>

namespace uninstall::views {

namespace {

template <class Asked>
Intent intentWith(std::string)
{
    return Asked{};
}
template <>
Intent intentWith<UninstallAppIntent>(std::string name)
{
    return UninstallAppIntent{.appName = std::move(name)};
}

template <class Asked>
bool isIntent(const Intent& intent)
{
    return std::holds_alternative<Asked>(intent);
}

struct ShortcutSwitch {
    std::string_view name;
    bool takesValue;
    Intent (*intent)(std::string value);
    bool (*asks)(const Intent& intent);
};

constexpr ShortcutSwitch shortcutSwitches[] = {
#define SWITCH(name, value, test, help)
#define SHORTCUT(name, value, intent, help)                                                                            \
    {name, !std::string_view(value).empty(), &intentWith<intent>, &isIntent<intent>},
#include "Uninstall/views/Intents/Switches.def"
#undef SWITCH
#undef SHORTCUT
};

} // namespace

std::string_view intentSwitch(const Intent& intent)
{
    for (const ShortcutSwitch& shortcut : shortcutSwitches)
        if (shortcut.asks(intent))
            return shortcut.name;
    return {};
}

std::vector<std::string> openedItems(const std::vector<std::string>& arguments)
{
    std::vector<std::string> items;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        // A switch and its value are never something to open, but a shortcut's are handed on; its value
        // may read as anything, a switch too.
        if (const Switch* known = switchNamed(arguments[index])) {
            if (known->handedOver)
                items.push_back(arguments[index]);
            if (known->takesValue() && ++index < arguments.size() && known->handedOver)
                items.push_back(arguments[index]);
            continue;
        }
        items.push_back(arguments[index]);
    }
    return items;
}

OpenRequest openRequest(const std::vector<std::string>& items)
{
    OpenRequest request;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::string& item = items[index];
        const auto shortcut = std::ranges::find(shortcutSwitches, item, &ShortcutSwitch::name);
        if (shortcut != std::end(shortcutSwitches)) {
            std::string value;
            if (shortcut->takesValue && index + 1 < items.size())
                value = items[++index];
            request.intents.push_back(shortcut->intent(std::move(value)));
            continue;
        }
        if (item.find('\0') != std::string::npos)
            continue;
        if (item.starts_with('/')) {
            request.files.emplace_back(item);
            continue;
        }
        const auto url = platform::URL::parse(item);
        if (!url)
            continue;
        if (const auto path = url->filePath())
            request.files.emplace_back(*path);
        else if (auto wayIn = WayIn::parse(*url))
            request.wayIns.push_back(std::move(*wayIn));
    }
    return request;
}

std::string encodeOpenMessage(const std::vector<std::string>& items)
{
    std::string message;
    for (const std::string& item : items)
        if (item.find('\0') == std::string::npos) {
            message += item;
            message += '\0';
        }
    return message;
}

std::optional<std::vector<std::string>> decodeOpenMessage(std::string_view message)
{
    if (message.size() > longestOpenMessage || !platform::unicode::isValidUTF8(message))
        return std::nullopt;
    if (!message.empty() && message.back() != '\0')
        return std::nullopt;
    std::vector<std::string> items;
    while (!message.empty()) {
        const auto end = message.find('\0');
        items.emplace_back(message.substr(0, end));
        message.remove_prefix(end + 1);
    }
    return items;
}

} // namespace uninstall::views
