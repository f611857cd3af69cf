#include "Uninstall/views/Intents/DesktopEntry.h"

#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/views/Intents/OpenRequest.h"

#include <vector>

namespace uninstall::views {

std::string desktopEntryName(std::string_view bundleId) { return std::string(bundleId) + ".desktop"; }

std::string execArgument(std::string_view argument)
{
    // Quoted only where the rules ask for it: the desktop's generic opener splits the command at blanks
    // and reads no quotes, so a plain path must reach it plain.
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    const bool plain = !argument.empty() && argument.find_first_of(reserved) == std::string_view::npos;
    if (!plain)
        return tessary::ui::LoginItem::execValue(std::string(argument));
    std::string value;
    for (const char c : argument)
        value += c == '%' ? std::string("%%") : std::string(1, c);
    return value;
}

std::string desktopEntry(std::string_view name, const std::filesystem::path& program,
                         const std::optional<std::string>& roots)
{
    // Every start from the desktop lands on the same Mac as the copy that wrote the entry, so that it
    // reaches that copy rather than starting one on another Mac.
    std::string command = execArgument(program.string());
    if (roots)
        command.append(" --roots ").append(execArgument(*roots));
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    text.append(name).append("\nComment=Opens harrowly-uninstall:// links and apps handed to ").append(name);
    text.append("\nExec=").append(command).append(" %u\n");
    text.append("MimeType=").append(schemeHandlerType).append(";\n");
    text.append("Categories=Utility;\nTerminal=false\n");
    // The shortcuts, in their order. No desktop asks for the app's name that the first wants: it is
    // started with a blank one, which names no app.
    struct Action {
        std::string_view id;
        std::string name;
        std::string arguments;
    };
    const Action actions[] = {
        {"uninstall-named", std::string(appShortcuts[0].shortTitle) + "\u2026",
         std::string(intentSwitch(UninstallAppIntent{})) + " \"\""},
        {"find-leftovers", std::string(appShortcuts[1].shortTitle), std::string(intentSwitch(FindLeftoversIntent{}))},
        {"remove-leftovers", std::string(appShortcuts[2].shortTitle),
         std::string(intentSwitch(RemoveLeftoversIntent{}))},
    };
    text.append("Actions=");
    for (const Action& action : actions)
        text.append(action.id).append(";");
    text.append("\n");
    for (const Action& action : actions) {
        text.append("\n[Desktop Action ").append(action.id).append("]\nName=").append(action.name);
        text.append("\nExec=").append(command).append(" ").append(action.arguments).append("\n");
    }
    return text;
}

std::filesystem::path applicationsFolder(const std::optional<std::string>& dataHome, const std::string& home)
{
    if (dataHome && !dataHome->empty() && dataHome->front() == '/')
        return std::filesystem::path(*dataHome) / "applications";
    return std::filesystem::path(home) / ".local/share/applications";
}

} // namespace uninstall::views
