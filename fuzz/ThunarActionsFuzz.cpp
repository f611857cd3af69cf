// Thunar's custom actions with Folderlens's item, read back by libxml2, a reader of its own beside the
// one that edits the file: for any file the user has and any program and Mac folder, what is written is
// UTF-8 and well-formed, holds our action once, whose command with a selected item in place of "%f" is
// Folderlens's review of that item in shell words, and keeps every node of the user's as it was; taking
// our action away again leaves the user's nodes alone, gives back the user's file byte for byte where
// it held no action of ours, and takes the file away only when the program made it. Nothing is written
// only for a file that is no well-formed list of actions in UTF-8, paths the file cannot carry, a file
// that holds our action as it should be already, or one that holds ours only inside an entity it
// declares, which no edit could change alone.
//
// The input's parts: the user's uca.xml ("<none>" for none), the program's path, the Mac's folder
// ("<none>" for none, as when left out), the selected item (an app when left out).

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "fuzz/DesktopReaders.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/StrictXML.h"
#include "platform/text/Unicode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ourID = "a.b.findersync";

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Read as Thunar reads it, in UTF-8 whatever it declares; no entity is replaced, no outside file read.
// libxml2 told the encoding still refuses a declaration of one it does not know, so the text it reads
// declares UTF-8 where it names an encoding. Nothing for a text that is not well-formed.
Document read(std::string_view given)
{
    auto text = fuzz::xml::asOneZero(given);
    if (!text || fuzz::xml::declaresAVersionWithoutDigits(given))
        return Document(nullptr, xmlFreeDoc);
    const std::size_t start = text->starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (fuzz::xml::startsWithDeclaration(std::string_view(*text).substr(start))) {
        const std::size_t end = text->find("?>", start);
        const std::size_t name = text->find("encoding", start);
        const std::size_t quote = name < end ? text->find_first_of("'\"", name) : std::string::npos;
        const std::size_t close = quote < end ? text->find((*text)[quote], quote + 1) : std::string::npos;
        // A name that is none stays, for libxml2 to refuse.
        constexpr std::string_view nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
        if (close < end && close > quote + 1 && std::isalpha(static_cast<unsigned char>((*text)[quote + 1])) &&
            text->find_first_not_of(nameCharacters, quote + 1) == close)
            text->replace(quote + 1, close - quote - 1, "UTF-8");
    }
    return Document(
        xmlReadMemory(text->data(), static_cast<int>(text->size()), nullptr, "UTF-8", fuzz::xml::libxml2Options),
        xmlFreeDoc);
}

bool named(const xmlNode* node, std::string_view name)
{
    if (node->type != XML_ELEMENT_NODE)
        return false;
    std::string written;
    if (node->ns && node->ns->prefix)
        written.append(reinterpret_cast<const char*>(node->ns->prefix)).append(":");
    return written.append(reinterpret_cast<const char*>(node->name)) == name;
}

std::string contentOf(xmlNode* node)
{
    const std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
    return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

std::optional<std::string> uniqueID(xmlNode* action)
{
    if (!named(action, "action"))
        return std::nullopt;
    for (xmlNode* field = action->children; field; field = field->next)
        if (named(field, "unique-id"))
            return contentOf(field);
    return std::nullopt;
}

xmlNode* rootOf(const Document& document)
{
    for (xmlNode* node = document->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            return node;
    return nullptr;
}

std::vector<xmlNode*> ours(const Document& document)
{
    std::vector<xmlNode*> found;
    for (xmlNode* node = rootOf(document)->children; node; node = node->next)
        if (uniqueID(node) == ourID)
            found.push_back(node);
    return found;
}

// Whether an entity referred to right inside the list holds an action of ours.
bool oursInAnEntity(const Document& document)
{
    for (xmlNode* node = rootOf(document)->children; node; node = node->next) {
        if (node->type != XML_ENTITY_REF_NODE || !node->children)
            continue;
        for (xmlNode* inside = node->children->children; inside; inside = inside->next)
            if (uniqueID(inside) == ourID)
                return true;
    }
    return false;
}

std::string printed(const Document& document, xmlNode* node)
{
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlNodeDump(buffer.get(), document.get(), node, 0, 0);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())));
}

// Every node of the user's as libxml2 writes it: the declaration, the nodes beside the list, its
// attributes and the nodes in it but ours. Text in the list is layout to Thunar: a run of it between
// two nodes of the user's counts trimmed, with ours in between as if absent.
std::vector<std::string> usersNodes(const Document& document)
{
    const auto said = [](const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : "-"; };
    std::vector<std::string> nodes{std::string("xml ") + said(document->version) + " " + said(document->encoding) +
                                   " " + std::to_string(document->standalone)};
    xmlNode* root = rootOf(document);
    for (xmlNode* node = document->children; node; node = node->next)
        if (node != root)
            nodes.push_back(printed(document, node));
    nodes.push_back(std::string("<") + reinterpret_cast<const char*>(root->name));
    for (xmlAttr* attribute = root->properties; attribute; attribute = attribute->next)
        nodes.push_back(printed(document, reinterpret_cast<xmlNode*>(attribute)));
    std::string text;
    const auto settle = [&] {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            nodes.push_back("'" + text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1) + "'");
        text.clear();
    };
    for (xmlNode* node = root->children; node; node = node->next) {
        if (uniqueID(node) == ourID)
            continue;
        if (node->type == XML_TEXT_NODE) {
            text += contentOf(node);
            continue;
        }
        settle();
        nodes.push_back(printed(document, node));
    }
    settle();
    return nodes;
}

// Our action as it should be: its fields in Thunar's order, with their texts; the command apart.
bool asItShouldBe(xmlNode* action, const uninstall::views::LensItem& lens, std::string& command)
{
    if (action->properties)
        return false;
    const std::pair<std::string_view, std::optional<std::string>> fields[] = {
        {"icon", ""},           {"name", lens.title},      {"submenu", ""},
        {"unique-id", lens.id}, {"command", std::nullopt}, {"description", lens.title},
        {"range", ""},          {"patterns", "*.app"},     {"directories", ""},
    };
    std::size_t at = 0;
    for (xmlNode* node = action->children; node; node = node->next) {
        if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE ||
            (node->type == XML_TEXT_NODE && xmlIsBlankNode(node)))
            continue;
        if (at == std::size(fields) || !named(node, fields[at].first) || node->properties)
            return false;
        for (xmlNode* inside = node->children; inside; inside = inside->next)
            if (inside->type == XML_ELEMENT_NODE)
                return false;
        const std::string text = contentOf(node);
        if (!fields[at].second)
            command = text;
        else if (text != *fields[at].second)
            return false;
        ++at;
    }
    return at == std::size(fields);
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
    const views::LensItem lens{.program = std::string(parts[1]),
                               .roots = roots,
                               .title = "Review Its Files in Uninstall",
                               .id = std::string(ourID)};
    const std::string item = parts.size() < 4 ? "/Applications/Pixel Forge.app" : std::string(parts[3]);
    std::vector<std::string> meant{lens.program.string()};
    if (roots)
        meant.insert(meant.end(), {"--roots", *roots});
    meant.insert(meant.end(), {"--review", item});
    const auto isOurCommand = [&](const std::string& command) {
        return fuzz::desktop::shellWords(fuzz::desktop::withSelection(command, 'f', item)) == meant;
    };

    const auto written = views::thunarActions(current, lens);
    // XML holds no control character but tab and line ends, and neither U+FFFE nor U+FFFF.
    const auto carriedInXML = [](const std::string& text) {
        return views::carriesInDesktopFiles(text) && text.find("\xEF\xBF\xBE") == std::string::npos &&
               text.find("\xEF\xBF\xBF") == std::string::npos;
    };
    const bool carries = carriedInXML(lens.program.string()) && (!roots || carriedInXML(*roots));
    fuzz::check(views::itemCarries(views::FileManager::thunar, lens) == carries,
                "the paths carried are those XML holds");

    // The user's file as libxml2 reads it: a well-formed list of actions in UTF-8 without a NUL byte.
    Document before(nullptr, xmlFreeDoc);
    if (current && platform::unicode::isValidUTF8(*current) && current->find('\0') == std::string::npos) {
        before = read(*current);
        if (before && (!rootOf(before) || !named(rootOf(before), "actions")))
            before.reset();
    }
    const bool readable = !current || before;
    const bool inEntity = before && oursInAnEntity(before);
    bool oursAsItShouldBe = false;
    if (before) {
        const auto found = ours(before);
        std::string command;
        oursAsItShouldBe = found.size() == 1 && asItShouldBe(found.front(), lens, command) && isOurCommand(command);
    }
    if (current)
        fuzz::check(views::thunarFileFault(*current, ourID).has_value() == (!readable || inEntity),
                    "a file's fault is told exactly when it is no list of actions to edit");
    if (!written) {
        fuzz::check(!carries || !readable || inEntity || oursAsItShouldBe,
                    "nothing is written only for an unreadable file, paths it cannot carry, ours inside an entity, "
                    "or ours already as it should be");
        return 0;
    }
    fuzz::check(carries && readable && !inEntity && !oursAsItShouldBe,
                "only paths the file carries go into a file it can read that lacks ours as it should be");

    fuzz::check(platform::unicode::isValidUTF8(*written) && written->find('\0') == std::string::npos,
                "what is written is UTF-8");
    const Document after = read(*written);
    fuzz::check(after && rootOf(after) && named(rootOf(after), "actions"), "what is written is a list of actions");
    const auto found = ours(after);
    fuzz::check(found.size() == 1, "our action is there once");
    std::string command;
    fuzz::check(asItShouldBe(found.front(), lens, command), "our action holds Thunar's fields in their order");
    fuzz::check(isOurCommand(command), "the command with the item in place of %f is Folderlens's review of it");
    fuzz::check(!oursInAnEntity(after), "ours lies as written");
    if (before)
        fuzz::check(usersNodes(before) == usersNodes(after), "the user's nodes are kept");
    fuzz::check(!views::thunarActions(written, lens), "a file written holds our action as it should be");

    const auto without = views::thunarActionsWithout(*written, ourID);
    fuzz::check(without.has_value(), "our action can be taken away again");
    const Document gone = read(*without);
    fuzz::check(gone && rootOf(gone) && named(rootOf(gone), "actions"), "what is left is a list of actions");
    fuzz::check(ours(gone).empty(), "our action is gone");
    fuzz::check(usersNodes(gone) == usersNodes(after), "taking it away keeps the user's nodes");
    fuzz::check(!views::thunarActionsWithout(*without, ourID), "nothing of ours is left to take away");
    if (before && ours(before).empty() && !inEntity)
        fuzz::check(*without == *current, "taking ours away gives back the user's bytes");
    if (!current)
        fuzz::check(views::isOurEmptyThunarFile(*without), "the file made for ours alone goes with it");
    else if (current->find("<!-- Made by Uninstall") == std::string::npos)
        fuzz::check(!views::isOurEmptyThunarFile(*without), "a file of the user's is never taken for ours");
    return 0;
}
