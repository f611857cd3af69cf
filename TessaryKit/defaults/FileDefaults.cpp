/*
 * Keeps settings in a property-list file with a full copy in memory. The constructor loads the
 * file once and drops entries that could not be written back; after that the getters read only the
 * copy. Setters and `remove` meet in `change`, which updates the copy and writes the whole
 * dictionary out under one lock. Failures to read or write reach the log, not the caller, and a
 * file that does not decode is moved aside instead of being overwritten unseen.
 */
#include "TessaryKit/defaults/FileDefaults.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/time/Date.h"
#include "platform/time/LocalTime.h"

namespace tessary {

namespace fs = std::filesystem;

namespace {

// Whether the entry can be part of the file: a text that is not UTF-8 or holds a NUL, in the key or
// anywhere in the value, cannot, and would make every write of the whole file fail.
bool writable(const std::string& key, const platform::PlistValue& value)
{
    // The XML form refuses what the binary one does, and costs far less for one entry.
    return platform::plist::xml(platform::PlistValue(platform::PlistDictionary{{key, value}})).has_value();
}

// The key as a log line may show it.
std::string shown(const std::string& key)
{
    // A plain flag as the value makes this a test of the key alone, so that a key unfit for the
    // file is not copied into the log.
    return writable(key, platform::PlistValue(true)) ? "\"" + key + "\"" : "a key that is not UTF-8";
}

} // namespace

FileDefaults::FileDefaults(fs::path file, std::string subsystem)
    : file_(std::move(file)), subsystem_(std::move(subsystem))
{
    auto loaded = load(file_, subsystem_);
    loadState_ = loaded.state;
    // When this is false the settings still work for as long as the object lives: `change` updates
    // the copy in memory, and `write` logs and leaves the file alone.
    writes_ = loaded.canSaveOver();
    if (!loaded.value)
        return;
    // What cannot be written again goes now, so that the rest is saved with the next change.
    const platform::Logger log(subsystem_, "store");
    std::erase_if(*loaded.value, [&](const auto& entry) {
        if (writable(entry.first, entry.second))
            return false;
        log.error(file_.filename().string() + ": the value of " + shown(entry.first) +
                  " cannot be written as a property list and is dropped");
        return true;
    });
    values_ = std::move(*loaded.value);
}

fs::path FileDefaults::standardFile(std::string_view bundleId, const fs::path& home)
{
    return home / "Library/Preferences" / (std::string(bundleId) + ".plist");
}

fs::path FileDefaults::suiteFile(std::string_view suite, const fs::path& home)
{
    // "/tmp/x" gives "/tmp/x.plist", while "com.example.app" with the home "/Users/me" gives
    // "/Users/me/Library/Preferences/com.example.app.plist". The emptiness test must come first,
    // because `front` on an empty view is undefined.
    if (!suite.empty() && suite.front() == '/')
        return fs::path(std::string(suite) + ".plist");
    return standardFile(suite, home);
}

StoreLoad<platform::PlistDictionary> FileDefaults::load(const fs::path& file, const std::string& subsystem)
{
    StoreLoad<platform::PlistDictionary> result;
    auto data = platform::files::read(file.string());
    if (!data) {
        // A missing file is the ordinary state before the first save, so it sets no error and logs
        // nothing. Any other read error is kept in the result and logged.
        const bool missing = data.error().code == platform::FileError::fileReadNoSuchFile;
        result.state = missing ? StoreLoadState::missing : StoreLoadState::unreadable;
        if (!missing) {
            result.error = data.error();
            platform::Logger(subsystem, "store")
                .error(file.filename()
                           .string()
                           .append(" unreadable, left as it is: ")
                           .append(data.error().localizedDescription()));
        }
        return result;
    }
    // Data that parses but has something other than a dictionary at its root, such as an array, is
    // treated as undecodable too.
    if (auto value = platform::plist::parse(data.value()); value && value->dictionary()) {
        result.state = StoreLoadState::loaded;
        result.value = std::move(*value->dictionary());
        return result;
    }
    result.state = StoreLoadState::undecodable;
    result.problem = "no property-list dictionary";
    const std::string name = file.filename().string();
    // The file stays in its own folder under a name made from its old name and the current local
    // time, so its content can still be recovered by hand.
    const fs::path aside = file.parent_path() / JSONFileStoreFile::unreadableName(
                                                    name, platform::LocalTime::of(platform::Date::now()), "plist");
    const platform::Logger log(subsystem, "store");
    if (auto moved = platform::files::moveWithoutReplacing(file.string(), aside.string()); moved) {
        result.movedTo = aside;
        log.error(name + " unreadable, moved to " + aside.filename().string() + ": " + result.problem);
    } else {
        log.error(name + " unreadable (" + result.problem + ") and not moved: " + moved.error().localizedDescription());
    }
    return result;
}

std::optional<platform::PlistValue> FileDefaults::value(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    // The pointer is not checked: `values_` must hold a dictionary from construction on, also when
    // the load gave no value.
    const auto& values = *values_.dictionary();
    const auto found = values.find(std::string(key));
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

// A value stores and nothing removes. The copy in memory changes before the file does, so a change
// whose write failed is still seen by the getters and goes out with the next successful write,
// which carries the whole dictionary.
void FileDefaults::change(std::string_view key, std::optional<platform::PlistValue> value)
{
    // The write happens under the lock, so that the file always ends with the last change made.
    const std::lock_guard lock(mutex_);
    auto& values = *values_.dictionary();
    const auto found = values.find(std::string(key));
    // Tested before the map is touched, so a refused value leaves the key's earlier one in place.
    if (value && !writable(std::string(key), *value)) {
        // Kept, it would stop every later change from reaching the file.
        platform::Logger(subsystem_, "store")
            .error(file_.filename().string() + ": the value of " + shown(std::string(key)) +
                   " cannot be written as a property list and is not kept");
        return;
    }
    if (value) {
        // Storing an equal value again costs no disk write; removing an absent key below is
        // skipped likewise.
        if (found != values.end() && found->second == *value)
            return;
        values.insert_or_assign(std::string(key), std::move(*value));
    } else {
        if (found == values.end())
            return;
        values.erase(found);
    }
    write(values_);
}

// Runs with the lock already held by `change`, so it must not take it or call a getter.
void FileDefaults::write(const platform::PlistValue& values) const
{
    const platform::Logger log(subsystem_, "store");
    const std::string name = file_.filename().string();
    if (!writes_) {
        log.error(name + " not written: the file there could not be read, and is kept");
        return;
    }
    // A single value that cannot be encoded fails the whole dictionary, which is why entries are
    // tested one by one on loading and in `change`.
    const auto bytes = platform::plist::binary(values);
    if (!bytes) {
        log.error(name + " not written: a value cannot be written as a property list");
        return;
    }
    // A bare file name such as "x.plist" has an empty parent path, and then there is no folder to
    // create.
    if (const fs::path folder = file_.parent_path(); !folder.empty())
        if (auto made = platform::files::createFolders(folder.string()); !made) {
            log.error(name + " not written: " + made.error().localizedDescription());
            return;
        }
    if (auto written = platform::files::writeAtomically(file_.string(), *bytes); !written)
        log.error(name + " not written: " + written.error().localizedDescription());
}

std::optional<bool> FileDefaults::flag(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::flagOf(*stored) : std::nullopt;
}

void FileDefaults::setFlag(std::string_view key, bool value) { change(key, platform::PlistValue(value)); }

std::optional<std::string> FileDefaults::string(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::stringOf(*stored) : std::nullopt;
}

void FileDefaults::setString(std::string_view key, std::string value)
{
    change(key, platform::PlistValue(std::move(value)));
}

std::optional<std::vector<std::string>> FileDefaults::strings(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::stringsOf(*stored) : std::nullopt;
}

// An empty list is stored as an empty array and reads back as an empty list, unlike a removed key,
// which reads as nothing.
void FileDefaults::setStrings(std::string_view key, std::vector<std::string> value)
{
    change(key, defaults::valueOf(std::move(value)));
}

void FileDefaults::remove(std::string_view key) { change(key, std::nullopt); }

} // namespace tessary
