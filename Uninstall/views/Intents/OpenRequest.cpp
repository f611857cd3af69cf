#include "Uninstall/views/Intents/OpenRequest.h"

#include "Uninstall/views/Intents/CommandLine.h"
#include "platform/text/URL.h"
#include "platform/text/Unicode.h"

namespace uninstall::views {

std::vector<std::string> openedItems(const std::vector<std::string>& arguments)
{
    std::vector<std::string> items;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        // A switch and its value are never something to open.
        if (const Switch* known = switchNamed(arguments[index])) {
            if (known->takesValue())
                ++index;
            continue;
        }
        items.push_back(arguments[index]);
    }
    return items;
}

OpenRequest openRequest(const std::vector<std::string>& items)
{
    OpenRequest request;
    for (const std::string& item : items) {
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
