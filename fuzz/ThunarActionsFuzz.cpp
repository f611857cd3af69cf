// Thunar's custom actions with Folderlens's item: for any file the user has and any program and Mac
// folder, what is written parses, holds our action once, whose command with a selected item in place
// of "%f" is Folderlens's review of that item in shell words, and keeps every node of the user's as it
// was; taking our action away again leaves the user's nodes alone. Nothing is written only for a file
// that is no list of actions, paths the file cannot carry, or a file that holds our action already.
//
// The input's parts: the user's uca.xml ("<none>" for none), the program's path, the Mac's folder
// ("<none>" for none, as when left out), the selected item (an app when left out).

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "fuzz/DesktopReaders.h"
#include "fuzz/FuzzInput.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* ourID = "a.b.findersync";

std::string raw(const pugi::xml_node node)
{
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    return text.str();
}

// Every node of the file but our action, as the reader sees them: the document's own nodes, and in
// the list of actions each node but ours.
std::optional<std::vector<std::string>> usersNodes(const std::string& text)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(),
                              pugi::parse_default | pugi::parse_declaration | pugi::parse_comments))
        return std::nullopt;
    std::vector<std::string> nodes;
    for (const auto node : document.children())
        if (node.name() != std::string("actions"))
            nodes.push_back(raw(node));
    for (const auto node : document.child("actions").children())
        if (node.child("unique-id").text().as_string() != std::string(ourID))
            nodes.push_back(raw(node));
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace views = uninstall::views;
    const auto parts = fuzz::parts(data, size);
    if (parts.size() < 2 || parts.size() > 4)
        return 0;
    for (std::size_t index = 1; index < parts.size(); ++index)
        if (parts[index].find('\0') != std::string_view::npos)
            return 0;
    const std::optional<std::string> current =
        parts[0] == "<none>" ? std::nullopt : std::optional<std::string>(std::string(parts[0]));
    const std::optional<std::string> roots =
        parts.size() < 3 || parts[2] == "<none>" ? std::nullopt : std::optional<std::string>(std::string(parts[2]));
    const views::LensItem lens{
        .program = std::string(parts[1]), .roots = roots, .title = "Review Its Files in Uninstall", .id = ourID};
    const std::string item = parts.size() < 4 ? "/Applications/Pixel Forge.app" : std::string(parts[3]);

    const auto written = views::thunarActions(current, lens);
    const bool carries =
        views::carriesInDesktopFiles(lens.program.string()) && (!roots || views::carriesInDesktopFiles(*roots));
    // A file it can read: UTF-8 without a NUL byte, a well-formed document whose one root, with no text
    // beside it, is the list of actions.
    pugi::xml_document before;
    bool readable = !current;
    pugi::xml_document fragment;
    if (current && platform::unicode::isValidUTF8(*current) && current->find('\0') == std::string::npos &&
        before.load_buffer(current->data(), current->size(),
                           pugi::parse_default | pugi::parse_declaration | pugi::parse_comments) &&
        fragment.load_buffer(current->data(), current->size(),
                             pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                 pugi::parse_fragment)) {
        int roots = 0;
        bool textOutside = false;
        for (const auto node : fragment.children()) {
            roots += node.type() == pugi::node_element ? 1 : 0;
            textOutside = textOutside || node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
        }
        readable = roots == 1 && !textOutside && before.child("actions");
    }
    if (!written) {
        bool oursThere = false;
        if (current && readable)
            for (const auto action : before.child("actions").children("action"))
                oursThere = oursThere || action.child("unique-id").text().as_string() == std::string(ourID);
        fuzz::check(!carries || !readable || oursThere,
                    "nothing is written only for an unreadable file, paths it cannot carry, or ours already there");
        return 0;
    }
    fuzz::check(carries && readable, "only paths the file carries go into a file it can read");

    pugi::xml_document after;
    fuzz::check(after.load_buffer(written->data(), written->size(),
                                  pugi::parse_default | pugi::parse_declaration | pugi::parse_comments) &&
                    after.child("actions"),
                "what is written is a list of actions");
    int ours = 0;
    std::string command;
    for (const auto action : after.child("actions").children("action"))
        if (action.child("unique-id").text().as_string() == std::string(ourID)) {
            ++ours;
            command = action.child("command").text().as_string();
        }
    fuzz::check(ours == 1, "our action is there once");
    std::vector<std::string> meant{lens.program.string()};
    if (roots)
        meant.insert(meant.end(), {"--roots", *roots});
    meant.insert(meant.end(), {"--review", item});
    fuzz::check(fuzz::desktop::shellWords(fuzz::desktop::withSelection(command, 'f', item)) == meant,
                "the command with the item in place of %f is Folderlens's review of it");
    if (current)
        fuzz::check(usersNodes(*current) == usersNodes(*written), "the user's nodes are kept");
    fuzz::check(!views::thunarActions(written, lens), "a file written holds our action as it should be");

    const auto without = views::thunarActionsWithout(*written, ourID);
    fuzz::check(without.has_value(), "our action can be taken away again");
    fuzz::check(usersNodes(*without) == usersNodes(*written), "taking it away keeps the user's nodes");
    pugi::xml_document gone;
    gone.load_buffer(without->data(), without->size());
    for (const auto action : gone.child("actions").children("action"))
        fuzz::check(action.child("unique-id").text().as_string() != std::string(ourID), "our action is gone");
    return 0;
}
