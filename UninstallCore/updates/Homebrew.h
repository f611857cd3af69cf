#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "platform/json/JSONFwd.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

/// Apps installed as Homebrew casks, which Homebrew updates rather than their own feeds.
namespace uninstall::Homebrew {

/// One installed cask.
struct Cask {
    /// The cask's name, as Homebrew's command line and Terminal take it (`isToken`).
    std::string token;
    /// The app bundles it put in place.
    std::vector<ItemPath> apps;
    /// It installs through a package or an installer, so an upgrade may ask for the user's password.
    bool needsTerminal = false;

    /// Nothing without a "token" text, or for a token that is no plain cask name (`isToken`): the
    /// token goes to Terminal and to the tool's arguments as it is. Each "artifacts" object with
    /// "pkg" or "installer" makes it need Terminal; each with "app" and a text "target" adds that path.
    static std::optional<Cask> make(const platform::JSON& json);

    friend bool operator==(const Cask&, const Cask&) = default;
};

/// The last installed version of an outdated cask and the version Homebrew would install.
struct Outdated {
    std::string installed;
    std::string current;
    friend bool operator==(const Outdated&, const Outdated&) = default;
};

/// The tool's places, the first executable one wins.
inline const std::array<ItemPath, 2>& locations()
{
    static const std::array<ItemPath, 2> places{ItemPath("/opt/homebrew/bin/brew"), ItemPath("/usr/local/bin/brew")};
    return places;
}

inline const std::vector<std::string> infoArguments{"info", "--cask", "--json=v2", "--installed"};
inline const std::vector<std::string> outdatedArguments{"outdated", "--cask", "--greedy", "--json=v2"};
/// Seconds each question may take.
inline constexpr double questionLimit = 20;

/// The variables put into Homebrew's environment for one run with these arguments: analytics and
/// hints off always, and the refresh of Homebrew's own index off unless the run is an upgrade, so a
/// question never waits for that refresh while an upgrade may.
std::map<std::string, std::string> environment(const std::vector<std::string>& arguments);

/// A cask name that may go unquoted to a shell and as an argument: ASCII letters, digits and
/// "@._+-", not empty and not starting with "-".
bool isToken(std::string_view token);

/// "brew upgrade --cask <token>", for the user to run in Terminal; nothing for a token that is no
/// plain cask name (`isToken`).
std::optional<std::string> terminalCommand(std::string_view token);

/// The casks of the info answer, in order; none unless it is a JSON object whose "casks" is an array
/// of objects.
std::vector<Cask> casks(std::string_view info);

/// The outdated casks by token; empty unless the answer is a JSON object whose "casks" is an array of
/// objects. An entry needs a "name" text and a non-empty "current_version" text; a later entry of the
/// same name replaces an earlier one.
std::map<std::string, Outdated> outdated(std::string_view answer);

/// The first cask that is outdated and put the app's bundle in place.
const Cask* cask(const AppIdentity& app, const std::vector<Cask>& casks,
                 const std::map<std::string, Outdated>& outdated);

/// Runs Homebrew with the arguments and a time limit in seconds, as the door's `brew` does.
using Brew = std::function<std::optional<UpdateDoor::BrewRun>(const std::vector<std::string>& arguments, double limit,
                                                              std::stop_token stop)>;

/// Asks the tool: the info question, and only when that ends with status 0, the outdated question,
/// each within `questionLimit`. Nothing unless both end with status 0, or without a tool.
std::optional<BrewAnswers> ask(const Brew& brew, std::stop_token stop = {});
/// `ask` through the door's `brew`.
std::optional<BrewAnswers> ask(const UpdateDoor& door, std::stop_token stop = {});

} // namespace uninstall::Homebrew
