// Answers of Homebrew and of the App Store's lookup service: reading them never crashes; every cask
// read has a plain token that makes a Terminal command, every outdated cask a current version; the
// last line of Homebrew's output is one trimmed line of it; every App Store result has an identifier
// and a version, and the lookup address made of the identifiers read holds them, and nothing more, as
// one query item.
//
// The input's parts: Homebrew's info answer, its outdated answer, the App Store's answer, a text
// whose last line is taken.

#include "UninstallCore/updates/AppStoreLookup.h"
#include "UninstallCore/updates/BrewUpgrade.h"
#include "UninstallCore/updates/Homebrew.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/QueryItems.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };

    const auto casks = Homebrew::casks(part(0));
    for (const auto& cask : casks) {
        fuzz::check(Homebrew::isToken(cask.token), "a cask read has a plain token");
        fuzz::check(Homebrew::terminalCommand(cask.token) == "brew upgrade --cask " + cask.token,
                    "a cask read makes its Terminal command");
        (void)Homebrew::environment(UpdateRun::brewArguments(cask.token));
    }
    const auto outdated = Homebrew::outdated(part(1));
    for (const auto& [name, versions] : outdated)
        fuzz::check(!versions.current.empty(), "an outdated cask has a current version");
    for (const auto& cask : casks)
        for (const auto& app : cask.apps) {
            const Homebrew::Cask* found = Homebrew::cask(AppIdentity{.path = app}, casks, outdated);
            fuzz::check(!found || outdated.contains(found->token), "the cask found is outdated");
        }

    const auto results = AppStoreLookup::parse(part(2));
    std::vector<std::string> ids;
    std::string joined;
    for (const auto& result : results) {
        joined += (ids.empty() ? "" : ",") + result.bundleID;
        ids.push_back(result.bundleID);
    }
    if (!ids.empty()) {
        const platform::URL url = AppStoreLookup::url(ids);
        fuzz::check(url.host() == AppStoreLookup::host, "the lookup goes to the service's host");
        const auto items = platform::queryItems(url);
        fuzz::check(items.has_value() && items->size() == 2, "the lookup's query has two items");
        fuzz::check((*items)[0].name == "bundleId" && (*items)[0].value == joined,
                    "the identifiers are one query value");
        fuzz::check((*items)[1] == platform::QueryItem{"entity", "desktopSoftware"}, "the lookup asks for Mac apps");
    }

    const std::string last = UpdateRun::lastLine(part(3));
    fuzz::check(part(3).find(last) != std::string_view::npos, "the last line is part of the text");
    fuzz::check(last.find_first_of("\n\r\v\f") == std::string::npos, "the last line is one line");
    fuzz::check(last.empty() ||
                    (last.front() != ' ' && last.front() != '\t' && last.back() != ' ' && last.back() != '\t'),
                "the last line is trimmed");
    return 0;
}
