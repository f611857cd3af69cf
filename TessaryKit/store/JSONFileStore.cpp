/*
 * Does the file work beneath the typed store. A load reads the bytes and, when decoding throws,
 * turns the exception into text and uses that text as the reason logged while the file is moved
 * aside. A save turns the value into text first and writes second, so an encoding failure never
 * reaches the disk. Nothing is cached between calls.
 */
#include "TessaryKit/store/JSONFileStore.h"

#include "platform/files/Files.h"
#include "platform/json/CaseNames.h"
#include "platform/log/Log.h"
#include "platform/text/FileNames.h"

#include <cstdio>
#include <system_error>

namespace tessary {

namespace {

constexpr platform::CaseNames<platform::DecodingError::Kind, 4> decodingKinds{
    "DecodingError", {"typeMismatch", "valueNotFound", "keyNotFound", "dataCorrupted"}};

} // namespace

void JSONFileStoreFile::remove() const
{
    // Passing an error code selects the overload that reports failure there instead of throwing.
    std::error_code ignored;
    std::filesystem::remove(url_, ignored);
}

std::string JSONFileStoreFile::unreadableName(const std::string& fileName, const platform::LocalTime& time)
{
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    // Only the last extension goes: "a.b.json" keeps "a.b" before the stamp.
    std::string name = platform::deletingPathExtension(fileName);
    name.append(".unreadable-").append(stamp).append(".json");
    return name;
}

std::string JSONFileStoreFile::storedText(const platform::JSON& value)
{
    const std::string compact = platform::json::dump(value);
    // Outside strings JSON text holds no "/", so every one of them can be escaped.
    std::string text;
    // Reserves an eighth extra for the added backslashes; more slashes than that merely make the
    // string grow.
    text.reserve(compact.size() + compact.size() / 8);
    for (char c : compact) {
        if (c == '/')
            text += '\\';
        text += c;
    }
    return text;
}

platform::Result<platform::Bytes> JSONFileStoreFile::readBytes() const { return platform::files::read(url_.string()); }

std::optional<std::filesystem::path> JSONFileStoreFile::quarantine(const std::string& problem) const
{
    // The target stays in the same folder. Its stamp counts whole seconds, so two files of one
    // name set aside within a second ask for the same target.
    const auto target = url_.parent_path() / unreadableName(fileName(), platform::LocalTime::of(platform::Date::now()));
    const platform::Logger log(subsystem_, "store");
    const auto moved = platform::files::moveWithoutReplacing(url_.string(), target.string());
    if (!moved) {
        log.error(fileName()
                      .append(" unreadable (")
                      .append(problem)
                      .append(") and not moved: ")
                      .append(moved.error().localizedDescription()));
        // Returning nothing leaves movedTo empty, so canSaveOver refuses a save over the content
        // still in place.
        return std::nullopt;
    }
    log.error(
        fileName().append(" unreadable, moved to ").append(target.filename().string()).append(": ").append(problem));
    return target;
}

platform::Result<void> JSONFileStoreFile::writeText(const std::string& text) const
{
    const std::filesystem::path folder = url_.parent_path();
    // A bare file name has an empty parent path, so there is no folder to create.
    if (!folder.empty())
        if (auto made = platform::files::createFolders(folder.string()); !made)
            return made;
    return platform::files::writeAtomically(url_.string(), platform::bytesOf(text));
}

std::string JSONFileStoreFile::describe(const std::exception& error)
{
    // The pointer form of the cast yields null for other exceptions, which then give only their
    // own message.
    if (const auto* decoding = dynamic_cast<const platform::DecodingError*>(&error))
        return std::string(decodingKinds.name(decoding->kind())).append(": ").append(decoding->what());
    return error.what();
}

} // namespace tessary
