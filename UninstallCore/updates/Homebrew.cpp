/*
 * Turns what Homebrew prints about its casks into a match between an installed app and an outdated
 * cask. `ask` fetches two raw answers, `casks` and `outdated` each parse one of them, and `cask`
 * joins the results by token and bundle path. The parsers share `caskList`, which accepts or
 * refuses an answer as a whole, while faulty single entries are dropped later. Nothing is kept
 * between calls.
 */
#include "UninstallCore/updates/Homebrew.h"

#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall::Homebrew {

std::map<std::string, std::string> environment(const std::vector<std::string>& arguments)
{
    std::map<std::string, std::string> variables{{"HOMEBREW_NO_ANALYTICS", "1"}, {"HOMEBREW_NO_ENV_HINTS", "1"}};
    // The emptiness test must come first, because `front()` on an empty vector is undefined. Only
    // the first argument decides, so the list from `brewArguments` counts as an upgrade.
    if (arguments.empty() || arguments.front() != "upgrade")
        variables.emplace("HOMEBREW_NO_AUTO_UPDATE", "1");
    return variables;
}

bool isToken(std::string_view token)
{
    // A leading dash would make the tool read the name as an option.
    if (token.empty() || token.front() == '-')
        return false;
    // Explicit ASCII ranges keep the result independent of the locale. "node@20" passes;
    // "user/tap/name" fails on its slashes.
    return std::ranges::all_of(token, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' || c == '.' ||
               c == '_' || c == '+' || c == '-';
    });
}

std::optional<std::string> terminalCommand(std::string_view token)
{
    if (!isToken(token))
        return std::nullopt;
    return "brew upgrade --cask " + std::string(token);
}

std::optional<Cask> Cask::make(const platform::JSON& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto token = json.find("token");
    if (token == json.end() || !token->is_string() || !isToken(token->get_ref<const std::string&>()))
        return std::nullopt;
    Cask cask{token->get<std::string>(), {}, false};
    const auto artifacts = json.find("artifacts");
    // A cask without artifacts is still returned, but with no paths `cask` can never match it to
    // an app.
    if (artifacts == json.end() || !artifacts->is_array())
        return cask;
    for (const auto& artifact : *artifacts) {
        if (!artifact.is_object())
            continue;
        // Set but never reset, so one such artifact among several is enough.
        if (artifact.contains("pkg") || artifact.contains("installer"))
            cask.needsTerminal = true;
        const auto target = artifact.find("target");
        if (artifact.contains("app") && target != artifact.end() && target->is_string())
            cask.apps.emplace_back(target->get<std::string>());
    }
    return cask;
}

namespace {

// The "casks" array of an answer when it holds only objects.
const platform::JSON* caskList(const std::optional<platform::JSON>& json)
{
    if (!json || !json->is_object())
        return nullptr;
    const auto list = json->find("casks");
    if (list == json->end() || !list->is_array())
        return nullptr;
    // One element of another type discards the whole list.
    for (const auto& element : *list)
        if (!element.is_object())
            return nullptr;
    // Points into the caller's parsed document, which must outlive its use.
    return &*list;
}

} // namespace

std::vector<Cask> casks(std::string_view info)
{
    const auto json = platform::json::parse(info);
    const auto* list = caskList(json);
    if (!list)
        return {};
    std::vector<Cask> result;
    for (const auto& element : *list)
        if (auto each = Cask::make(element))
            result.push_back(std::move(*each));
    return result;
}

std::map<std::string, Outdated> outdated(std::string_view answer)
{
    const auto json = platform::json::parse(answer);
    const auto* list = caskList(json);
    if (!list)
        return {};
    std::map<std::string, Outdated> result;
    for (const auto& element : *list) {
        const auto name = element.find("name");
        const auto current = element.find("current_version");
        if (name == element.end() || !name->is_string() || current == element.end() || !current->is_string() ||
            current->get_ref<const std::string&>().empty())
            continue;
        std::string installed;
        // The last element is taken, so ["1.0", "1.2"] gives "1.2". If the list is missing, empty
        // or holds anything but texts, `installed` stays empty and the entry is still kept.
        if (const auto versions = element.find("installed_versions");
            versions != element.end() && versions->is_array() && !versions->empty() &&
            std::ranges::all_of(*versions, [](const auto& v) { return v.is_string(); }))
            installed = versions->back().template get<std::string>();
        result.insert_or_assign(name->get<std::string>(), Outdated{std::move(installed), current->get<std::string>()});
    }
    return result;
}

// The result points into `casks`, so it is valid only while that vector lives unchanged.
const Cask* cask(const AppIdentity& app, const std::vector<Cask>& casks,
                 const std::map<std::string, Outdated>& outdated)
{
    for (const auto& each : casks)
        if (outdated.contains(each.token) && std::ranges::find(each.apps, app.path) != each.apps.end())
            return &each;
    return nullptr;
}

std::optional<BrewAnswers> ask(const Brew& brew, std::stop_token stop)
{
    // Calling an empty `std::function` would throw.
    if (!brew)
        return std::nullopt;
    const auto info = brew(infoArguments, questionLimit, stop);
    if (!info || info->status != 0)
        return std::nullopt;
    // This question gets its own full limit, so both together may take up to 20 + 20 = 40 seconds.
    const auto outdatedRun = brew(outdatedArguments, questionLimit, stop);
    if (!outdatedRun || outdatedRun->status != 0)
        return std::nullopt;
    return BrewAnswers{platform::bytesOf(info->output), platform::bytesOf(outdatedRun->output)};
}

std::optional<BrewAnswers> ask(const UpdateDoor& door, std::stop_token stop)
{
    // Capturing `door` by reference is enough, since both questions finish before this call
    // returns.
    return ask([&door](const std::vector<std::string>& arguments, double limit,
                       std::stop_token each) { return door.brew(arguments, limit, std::move(each)); },
               std::move(stop));
}

} // namespace uninstall::Homebrew
