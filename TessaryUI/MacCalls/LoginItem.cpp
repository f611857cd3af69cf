/*
 * Turns opening at login on and off by writing or deleting one desktop entry per bundle identifier
 * in the autostart folder, and answers the status by reading that file again each time. The
 * application and its helpers both end in `change`; a helper's program and arguments must first be
 * put in a process-wide map by `registerHelper`. An entry carries its identifier under a mark key,
 * and a file whose mark is missing or different counts as off and is neither overwritten nor
 * deleted.
 */
#include "TessaryUI/MacCalls/LoginItem.h"

#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/MacCalls/CallsLog.h"
#include "TessaryUI/MacCalls/MacCalls.h"
#include "platform/base/Fatal.h"
#include "platform/files/Files.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

namespace tessary::ui {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view markKey = "X-Tessary-Identifier";

// Held around each use of the `helpers()` map, which is shared by all `LoginItem` objects.
std::mutex helpersLock;
struct Helper {
    fs::path program;
    std::vector<std::string> arguments;
};
// The transparent comparison lets `set` look up a `string_view` without making a string of it.
std::map<std::string, Helper, std::less<>>& helpers()
{
    static std::map<std::string, Helper, std::less<>> programs;
    return programs;
}

// What an entry says of itself, read from its "[Desktop Entry]" group.
struct Entry {
    // Nothing when the key is absent, which compares unequal to every identifier, so an unmarked
    // file is treated as another program's.
    std::optional<std::string> mark;
    bool turnedOff = false;
};

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // "\r" is dropped at the end only, so a value on a line ending in "\r\n" still compares equal
    // to the plain text.
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Nothing when the file cannot be read, whether it is absent or not; `change` tells the two apart.
// A later mark replaces an earlier one, while `turnedOff` stays set once a line has set it.
std::optional<Entry> readEntry(const fs::path& file)
{
    auto data = platform::files::read(file.string());
    if (!data)
        return std::nullopt;
    const std::string text(data.value().begin(), data.value().end());
    Entry entry;
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a last newline `find` gives `npos`, which the minimum turns into the text's end;
        // `start` then lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Any other group header ends the reading of keys, so a "Hidden" in an action's group
            // does not count.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        // The first "=" divides the line; later ones belong to the value.
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        const std::string key = trimmed(std::string_view(line).substr(0, equals));
        const std::string value = trimmed(std::string_view(line).substr(equals + 1));
        if (key == markKey)
            entry.mark = value;
        // Turned off in the desktop's settings: the standard key, and the one GNOME's settings write.
        else if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            entry.turnedOff = true;
    }
    return entry;
}

// The identifier becomes a file name, so callers check it with `isBundleIdentifier` first: that
// keeps "/" out, and with it any path to another folder.
fs::path entryFile(std::string_view id) { return LoginItem::autostartFolder() / (std::string(id) + ".desktop"); }

LoginItem::Error failure(LoginItem::Error::Kind kind, std::string description)
{
    return LoginItem::Error{.kind = kind, .description = std::move(description)};
}

// A string value as the Desktop Entry rules escape it.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Empty when neither the context nor the bundle names one; `isBundleIdentifier` refuses that, so
// the status reads as off and `change` reports an invalid identifier.
std::string ownIdentifier()
{
    if (const auto context = AppContext::current())
        return context->bundleId;
    if (const auto information = platform::mainBundleInformation())
        if (const std::string* id = platform::plist::string(*information, "CFBundleIdentifier"))
            return *id;
    return {};
}

} // namespace

LoginItem::LoginItem(bool underTestHost, std::string ownId, fs::path ownProgram)
    : underTestHost_(underTestHost), ownId_(std::move(ownId)), ownProgram_(std::move(ownProgram))
{
}

LoginItem LoginItem::forThisApp(bool underTestHost)
{
    return LoginItem(underTestHost, ownIdentifier(), platform::process::executablePath());
}

fs::path LoginItem::autostartFolder()
{
    // A relative or empty value is passed over, as if the variable were not set.
    if (const auto config = platform::process::environment("XDG_CONFIG_HOME");
        config && !config->empty() && config->front() == '/')
        return fs::path(*config) / "autostart";
    return fs::path(platform::process::homeFolder()) / ".config/autostart";
}

bool LoginItem::isBundleIdentifier(std::string_view id)
{
    if (id.size() > 255)
        return false;
    // Every part between dots begins with a letter or digit, so the whole never begins with "-" or ".".
    bool partStarts = true;
    // `partStarts` is true until a part has its first character: "a..b" fails at the second dot,
    // "a.-b" at the dash, and "a." or an empty text after the loop.
    for (const char c : id) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '.') {
            if (partStarts)
                return false;
            partStarts = true;
            continue;
        }
        if (!alphanumeric && (c != '-' || partStarts))
            return false;
        partStarts = false;
    }
    return !partStarts;
}

bool LoginItem::carries(std::string_view text)
{
    // This comes first because the loop relies on it: in valid UTF-8 the byte 0xc2 only begins a
    // two-byte character, so the next byte belongs to it.
    if (!platform::unicode::isValidUTF8(text))
        return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7f)
            return false;
        // U+0080 to U+009F, which a Unicode reader may take for a line's end (U+0085).
        if (byte == 0xc2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xa0)
            return false;
    }
    return true;
}

std::string LoginItem::execValue(const fs::path& program)
{
    // Quoted whatever it holds, with the characters that stay special inside quotes escaped; then the
    // string rules apply on top, which double every backslash.
    std::string quoted = "\"";
    for (const char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The path `/a$b` is `"/a\$b"` after quoting and `"/a\\$b"` after the string rules. A "%" is
    // doubled last, since a single one begins a field code in an Exec value.
    std::string value;
    for (const char c : escaped(quoted))
        value += c == '%' ? std::string("%%") : std::string(1, c);
    return value;
}

std::string LoginItem::entryText(std::string_view id, std::string_view name, const fs::path& program,
                                 const std::vector<std::string>& arguments)
{
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    text.append(escaped(name)).append("\nExec=").append(execValue(program));
    // Each argument is quoted as the program is, so it reaches the program as one argument, unchanged.
    for (const auto& argument : arguments)
        text.append(" ").append(execValue(argument));
    text.append("\n");
    // Without this line `readEntry` finds no mark, and the entry could not be switched off again
    // here. The identifier needs no escaping: `change` has let through only letters, digits, dots
    // and dashes.
    text.append(markKey).append("=").append(id).append("\n");
    return text;
}

LoginItem::Status LoginItem::entryStatus(std::string_view id) const
{
    if (!isBundleIdentifier(id))
        return Status::off;
    const auto entry = readEntry(entryFile(id));
    // An unreadable file, an unmarked one and one marked for another identifier all read as off,
    // even if the desktop would start them.
    if (!entry || entry->mark != id)
        return Status::off;
    return entry->turnedOff ? Status::needsApproval : Status::on;
}

LoginItem::Status LoginItem::status() const { return entryStatus(ownId_); }

bool LoginItem::isOn(std::string_view id) const { return entryStatus(id) == Status::on; }

LoginItem::Outcome LoginItem::setOpenAtLogin(bool on) const
{
    if (underTestHost_)
        platform::fatal(MacCalls::refusal(on ? "open at login on" : "open at login off"));
    return change(ownId_, ownProgram_, {}, on);
}

LoginItem::Outcome LoginItem::set(std::string_view id, bool on) const
{
    if (underTestHost_)
        platform::fatal(MacCalls::refusal(on ? "a helper's login item on" : "a helper's login item off"));
    // Checked before the lookup, so a malformed identifier is reported as such and not as a helper
    // that was not found.
    if (!isBundleIdentifier(id))
        return failure(Error::Kind::invalidIdentifier, "“" + std::string(id) + "” is no bundle identifier.");
    std::optional<Helper> helper;
    {
        // The helper is copied out so that the lock is not held during the file work, and a
        // registration made meanwhile does not alter this change.
        const std::lock_guard lock(helpersLock);
        if (const auto found = helpers().find(id); found != helpers().end())
            helper = found->second;
    }
    if (!helper)
        return failure(Error::Kind::notFound, "The login item “" + std::string(id) + "” was not found.");
    return change(id, helper->program, helper->arguments, on);
}

// Both directions first make sure that a file already there is ours. Turning on an entry the
// desktop has turned off succeeds without writing, and the status stays `needsApproval`; turning
// it off deletes the file, so turning it on after that writes a fresh entry.
LoginItem::Outcome LoginItem::change(std::string_view id, const fs::path& program,
                                     const std::vector<std::string>& arguments, bool on) const
{
    if (!isBundleIdentifier(id))
        return failure(Error::Kind::invalidIdentifier, "“" + std::string(id) + "” is no bundle identifier.");
    const fs::path file = entryFile(id);
    const auto entry = readEntry(file);
    std::error_code error;
    // Looks at the link itself, not its target: a dangling link cannot be read yet is present, and
    // so is refused as not ours. A failed look also counts as present, since its type is not
    // `not_found`.
    const bool present = entry || fs::symlink_status(file, error).type() != fs::file_type::not_found;
    if (present && (!entry || entry->mark != id))
        return failure(Error::Kind::notOurs, "Another program's login item is named “" + file.filename().string() +
                                                 "”; it was left as it is.");
    if (!on) {
        if (!present)
            return {};
        // `remove` gives false without an error when the file has gone in the meantime, which is
        // the state asked for.
        if (!fs::remove(file, error) && error)
            return failure(Error::Kind::notWritten, "The login item could not be removed: " + error.message());
        return {};
    }
    // Turned off by the user in the desktop's settings: that is the user's to turn on again.
    if (entry && entry->turnedOff)
        return {};
    // An entry that would start another command is worse than none.
    const bool carried = carries(program.string()) && std::all_of(arguments.begin(), arguments.end(),
                                                                  [](const auto& word) { return carries(word); });
    if (!carried) {
        auto refused = failure(Error::Kind::notWritten,
                               "The login item could not be written: the path of its program or of an argument holds "
                               "a control character or bytes that are not UTF-8, which no desktop entry can carry.");
        callsLog().error(refused.description + " (" + file.string() + ")");
        return refused;
    }
    // "/opt/tool" gives the name "tool"; a path ending in "/" has no file name, and the identifier
    // stands in.
    const std::string name = program.filename().string();
    const std::string text = entryText(id, name.empty() ? std::string(id) : name, program, arguments);
    // An entry that already says the same is not written again. If the program has moved, its Exec
    // line differs and the entry is replaced.
    if (const auto current = platform::files::read(file.string());
        current && std::string(current.value().begin(), current.value().end()) == text)
        return {};
    if (auto made = platform::files::createFolders(file.parent_path().string()); !made)
        return failure(Error::Kind::notWritten, "The login item could not be written: " + made.error().description);
    if (auto written = platform::files::writeAtomically(file.string(), platform::bytesOf(text)); !written)
        return failure(Error::Kind::notWritten, "The login item could not be written: " + written.error().description);
    return {};
}

void LoginItem::openSettings(const Opener& opener) const
{
    const fs::path folder = autostartFolder();
    // A failure is logged and no more: the folder is still handed to the opener, whose answer is
    // ignored.
    if (auto made = platform::files::createFolders(folder.string()); !made)
        callsLog().error("the login items' folder could not be made: " + made.error().description);
    (void)opener.open(platform::URL::fileURL(folder.string()));
}

void LoginItem::registerHelper(std::string id, fs::path program, std::vector<std::string> arguments)
{
    const std::lock_guard lock(helpersLock);
    // Registering an identifier again replaces its program and arguments for later calls of `set`;
    // an entry already on disk keeps the old ones until it is turned on again.
    helpers().insert_or_assign(std::move(id), Helper{std::move(program), std::move(arguments)});
}

} // namespace tessary::ui
