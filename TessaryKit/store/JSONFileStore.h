#pragma once

#include "platform/base/Error.h"
#include "platform/json/JSON.h"
#include "platform/time/LocalTime.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace tessary {

/// What a load found at a store's file.
enum class StoreLoadState {
    loaded,      ///< a value was read
    missing,     ///< no file is there
    unreadable,  ///< a file is there but could not be read (no permission, an I/O error, a folder)
    undecodable, ///< the content is no value of the stored type; the file was moved aside when it could be
};

/// The full answer of a load. Only `loaded` carries a value; every other state is "absent". A caller
/// that saves after loading must not save over a file it could not read, or the old content is lost:
/// `canSaveOver` says when a save replaces nothing of value.
template <typename T>
struct StoreLoad {
    StoreLoadState state = StoreLoadState::missing;
    std::optional<T> value;
    /// Why the file could not be read (`unreadable`).
    std::optional<platform::FileError> error;
    /// The decoding error, in full (`undecodable`).
    std::string problem;
    /// Where the undecodable file now lies; absent when it could not be moved and is still in place.
    std::optional<std::filesystem::path> movedTo;

    bool canSaveOver() const
    {
        return state == StoreLoadState::loaded || state == StoreLoadState::missing ||
               (state == StoreLoadState::undecodable && movedTo);
    }
};

/// The untyped half of a JSON file store: the file, the log, moving an undecodable file aside.
class JSONFileStoreFile {
public:
    JSONFileStoreFile(std::filesystem::path url, std::string subsystem)
        : url_(std::move(url)), subsystem_(std::move(subsystem))
    {
    }

    const std::filesystem::path& url() const { return url_; }
    /// The subsystem under which the store logs, in the category "store".
    const std::string& subsystem() const { return subsystem_; }
    /// The file's name, the last component of `url`.
    std::string fileName() const { return url_.filename().string(); }

    /// Deletes the file; any failure, a missing file included, is dropped. A folder in its place stays.
    void remove() const;

    /// The name an undecodable file is moved to at a local time: the last extension dropped, then
    /// "unreadable-<yyyyMMdd-HHmmss>.json" appended ("journal.json" becomes
    /// "journal.unreadable-20260314-091502.json").
    static std::string unreadableName(const std::string& fileName, const platform::LocalTime& time);

    /// The text a value is stored as: compact, keys sorted, "/" written "\/" as the Mac's encoder does.
    static std::string storedText(const platform::JSON& value);

protected:
    /// Reads the file's bytes, or says why not.
    platform::Result<platform::Bytes> readBytes() const;
    /// Moves the undecodable file aside and logs it; where it went, or nothing when it stayed.
    std::optional<std::filesystem::path> quarantine(const std::string& problem) const;
    /// Creates the folder chain, then replaces the file atomically.
    platform::Result<void> writeText(const std::string& text) const;
    /// The full description of a decoding failure.
    static std::string describe(const std::exception& error);

private:
    std::filesystem::path url_;
    std::string subsystem_;
};

/// One value of a JSON-codable type kept in one file. Holds no value, no lock and no open file: copies
/// are interchangeable, and every operation is a short synchronous file operation on the caller's
/// thread. Dates are ISO 8601 text in UTC with whole seconds.
template <typename T>
class JSONFileStore : public JSONFileStoreFile {
public:
    /// Touches no file.
    JSONFileStore(std::filesystem::path url, std::string subsystem)
        : JSONFileStoreFile(std::move(url), std::move(subsystem))
    {
    }

    /// The stored value; absent when the file is missing, unreadable or undecodable. Never fails.
    std::optional<T> load() const { return loadResult().value; }

    /// The stored value with what was found: a file that is missing is told apart from one that is
    /// there but could not be read, and from one that was undecodable and moved to
    /// "<name>.unreadable-<stamp>.json".
    StoreLoad<T> loadResult() const
    {
        StoreLoad<T> result;
        auto data = readBytes();
        if (!data) {
            const bool missing = data.error().code == platform::FileError::fileReadNoSuchFile;
            result.state = missing ? StoreLoadState::missing : StoreLoadState::unreadable;
            if (!missing)
                result.error = data.error();
            return result;
        }
        try {
            const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
            auto parsed = platform::json::parse(data.value());
            if (!parsed)
                throw platform::DecodingError(platform::DecodingError::Kind::dataCorrupted,
                                              "The given data was not valid JSON.");
            result.value = platform::json::decode<T>(*parsed);
            result.state = StoreLoadState::loaded;
            return result;
        } catch (const std::exception& error) {
            result.state = StoreLoadState::undecodable;
            result.problem = describe(error);
        }
        result.movedTo = quarantine(result.problem);
        return result;
    }

    /// Creates the folders above the file, encodes the value and replaces the file atomically; the
    /// error of whichever step failed, the old file whole.
    platform::Result<void> save(const T& value) const
    {
        std::string text;
        try {
            const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
            text = storedText(platform::json::encode(value));
        } catch (const std::exception& error) {
            return platform::FileError{
                platform::FileError::coderInvalidValue,
                std::string("The data couldn’t be written because it isn’t in the correct format. (")
                    .append(error.what())
                    .append(")")};
        }
        return writeText(text);
    }
};

} // namespace tessary
