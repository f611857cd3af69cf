// Steam's app manifests, Battle.net's game folders and JetBrains Toolbox's state file, read from a Mac
// built in memory: reading never crashes; Steam's text format reads the same tokens again once they
// are written back; a Steam game's folder lies directly in "common", a Battle.net game is a folder
// with a ".build.info" directly in an application folder, and a Toolbox tool is an absolute path.
//
// The input's parts: two app manifests; the names of folders in Steam's "common", one a line; the
// names of folders in /Applications, one a line, those starting with "+" holding a ".build.info";
// the Toolbox's state.json.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/games/Games.h"
#include "UninstallCore/games/JetBrainsToolbox.h"
#include "UninstallCore/games/VDF.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <string>

namespace {

using namespace uninstall;

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool isASCII(unsigned char c) { return c < 0x80; }

/// The tokens written back in Steam's format, each on a line of its own.
std::string vdfText(const std::vector<VDF::Token>& tokens)
{
    std::string text;
    for (const auto& token : tokens) {
        if (const auto* value = std::get_if<std::string>(&token))
            text += "\"" + *value + "\"\n";
        else
            text += std::holds_alternative<VDF::Open>(token) ? "{\n" : "}\n";
    }
    return text;
}

void checkVDF(std::string_view text)
{
    const auto tokens = VDF::tokens(text);
    // A text is read by characters as people see them: a mark right after a quote joins it, so only
    // texts that begin and end with an ASCII character (or are empty) are written back unchanged.
    const bool plainEnds = std::all_of(tokens.begin(), tokens.end(), [](const VDF::Token& token) {
        const auto* value = std::get_if<std::string>(&token);
        return !value || value->empty() || (isASCII(value->front()) && isASCII(value->back()));
    });
    if (plainEnds)
        fuzz::check(VDF::tokens(vdfText(tokens)) == tokens, "tokens written back read the same");
    for (const auto& [key, value] : VDF::parse(text))
        fuzz::check(std::none_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
                    "keys are lower-cased");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::parts(data, size);
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
    checkVDF(part(0));

    const Roots roots = Roots::under(ItemPath("/"));
    MemoryFileSystem fs(platform::Date{1'700'000'000});
    const ItemPath steamapps = Games::steamAppsFolder(roots);
    const ItemPath common = steamapps.appending("common");
    fs.addFolder(common.string());
    fs.addFile(steamapps.appending("appmanifest_1.acf"), fuzz::bytes(part(0)));
    fs.addFile(steamapps.appending("appmanifest_2.acf"), fuzz::bytes(part(1)));
    for (const auto line : linesOf(part(2)))
        fs.addFolder(common.appending(line).string());
    const ItemPath applications = roots.applications[0];
    fs.addFolder(applications.string());
    for (auto line : linesOf(part(3))) {
        const bool game = line.starts_with('+');
        if (game)
            line.remove_prefix(1);
        const ItemPath folder = applications.appending(line);
        fs.addFolder(folder.string());
        if (game)
            fs.addFile(folder.appending(".build.info"), platform::Bytes{});
    }
    const ItemPath state = placeIn(roots.homeLibrary(), LibraryPlace::applicationSupport)
                               .appending({"JetBrains", "Toolbox", "state.json"});
    fs.addFile(state, fuzz::bytes(part(4)));

    for (const Game& game : Games::steam(roots, fs)) {
        fuzz::check(game.source == AppSource::steam && game.folder.parent() == common, "a Steam game lies in common");
        fuzz::check(!hasDotParts(game.folder.string()) && fs.isFolder(game.folder), "a Steam game is a folder");
        fuzz::check(game.manifest && game.manifest->parent() == steamapps, "a Steam game has its manifest");
        for (const auto& match : Games::findings(game, fs).matches)
            fuzz::check(match.path == game.folder || match.path == game.manifest, "a game moves its own items");
    }
    for (const Game& game : Games::battleNet(roots, fs)) {
        fuzz::check(game.folder.parent() == applications && !game.folder.name().ends_with(".app"),
                    "a Battle.net game is a folder in an application folder");
        fuzz::check(fs.exists(game.folder.appending(".build.info")), "a Battle.net game has its build file");
        (void)Games::findings(game, fs);
    }
    const auto tools = JetBrainsToolbox::tools(roots, fs);
    for (const ItemPath& tool : tools)
        fuzz::check(tool.string().starts_with("/"), "a Toolbox tool is an absolute path");
    std::vector<AppIdentity> apps;
    for (const auto line : linesOf(part(3)))
        apps.push_back(AppIdentity{.path = applications.appending(line)});
    (void)JetBrainsToolbox::mark(apps, tools);
    return 0;
}
