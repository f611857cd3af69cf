#pragma once

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/store/JSONFileStore.h"
#include "platform/plist/Plist.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace tessary {

/// The settings of one store kept in a property-list file, where the Mac keeps user defaults. The file
/// is read once, when the store is made; each change then replaces the whole file atomically, and a
/// change that leaves the value as it was writes nothing. Values of other types that someone else put
/// in the file are kept as they are. An entry that cannot be written as a property list (a text that is
/// not UTF-8 or holds a NUL, in its key or its value) is dropped as the file is read, and a change to
/// such a value is refused, each with a log entry, so that it never keeps the rest from being saved.
///
/// A file that holds no property-list dictionary is moved aside ("<name>.unreadable-<stamp>.plist") and
/// the store starts empty. A file that is there but cannot be read (no permission, a folder in its
/// place) is left alone and never written over: the store starts empty, keeps its changes in memory
/// and logs each write it does not make. Safe from any thread.
class FileDefaults final : public Defaults {
public:
    /// Reads the file; `subsystem` names the log entries of its failures, in the category "store".
    FileDefaults(std::filesystem::path file, std::string subsystem);

    /// The standard store of an application: "<home>/Library/Preferences/<bundle identifier>.plist".
    static std::filesystem::path standardFile(std::string_view bundleId, const std::filesystem::path& home);
    /// A suite's store: a suite named by an absolute path lies at that path with ".plist" appended;
    /// any other suite name is a domain of its own beside the standard stores.
    static std::filesystem::path suiteFile(std::string_view suite, const std::filesystem::path& home);

    /// What is in the file at `file`: its dictionary, or why there is none. A file that holds no
    /// dictionary is moved aside first, and logged.
    static StoreLoad<platform::PlistDictionary> load(const std::filesystem::path& file, const std::string& subsystem);

    const std::filesystem::path& file() const { return file_; }
    /// What the first read found.
    StoreLoadState loadState() const { return loadState_; }
    /// Whether changes reach the file: false when it was there and could not be read or moved aside.
    bool writes() const { return writes_; }

    std::optional<bool> flag(std::string_view key) const override;
    void setFlag(std::string_view key, bool value) override;
    std::optional<std::string> string(std::string_view key) const override;
    void setString(std::string_view key, std::string value) override;
    std::optional<std::vector<std::string>> strings(std::string_view key) const override;
    void setStrings(std::string_view key, std::vector<std::string> value) override;
    void remove(std::string_view key) override;

private:
    std::optional<platform::PlistValue> value(std::string_view key) const;
    /// Stores the value (removes the key when there is none) and writes the file when that changed it.
    void change(std::string_view key, std::optional<platform::PlistValue> value);
    void write(const platform::PlistValue& values) const;

    const std::filesystem::path file_;
    const std::string subsystem_;
    StoreLoadState loadState_ = StoreLoadState::missing;
    bool writes_ = true;
    mutable std::mutex mutex_;
    /// Always a dictionary.
    platform::PlistValue values_;
};

} // namespace tessary
