#include "TessaryKit/files/SafeWrite.h"

#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/FileNames.h"

#include <string>
#include <system_error>

namespace tessary {

namespace {

using Path = SafeWrite::Path;

// Another writer may take each name we choose; one that keeps doing so is given up on.
constexpr int moveAttempts = 50;

// The work folder goes however the write ends, the writer's exception included; what cannot be
// removed stays.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(Path folder) : folder_(std::move(folder)) {}
    ~RemovedAtEnd()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    Path folder_;
};

// Whether a name is taken, a final link not followed: a dangling link holds its name as surely as a
// file, and a move onto it is refused.
bool isTaken(const Path& path) { return platform::files::device(path.string(), false).has_value(); }

} // namespace

SafeWrite::Saved SafeWrite::beside(const Path& source, std::string_view extension,
                                   std::optional<std::string_view> suffix, const std::optional<Path>& folder,
                                   const Writer& writer)
{
    const Path destination = folder.value_or(source.parent_path());
    return write(
        destination,
        [&](const OutputNaming::Exists& exists) {
            return OutputNaming::beside(source, extension, suffix, destination, exists);
        },
        writer);
}

SafeWrite::Saved SafeWrite::named(std::string_view base, std::string_view extension, const Path& folder,
                                  const Writer& writer)
{
    return write(
        folder,
        [&](const OutputNaming::Exists& exists) { return OutputNaming::named(base, extension, folder, exists); },
        writer);
}

SafeWrite::Saved SafeWrite::write(const Path& folder, const Namer& namer, const Writer& writer)
{
    const auto work = workFolder(folder);
    if (!work)
        return SafeWriteError::cantSave;
    const RemovedAtEnd removed(work.value());

    const std::string extension = platform::pathExtension(namer([](const Path&) { return false; }).filename().string());
    const Path scratch = work.value() / (extension.empty() ? std::string("out") : "out." + extension);
    writer(scratch);
    std::error_code error;
    if (!std::filesystem::exists(scratch, error))
        return SafeWriteError::cantSave;
    if (!platform::files::createFolders(folder.string()))
        return SafeWriteError::cantSave;

    for (int attempt = 0; attempt < moveAttempts; ++attempt) {
        const Path target = namer(isTaken);
        const auto moved = platform::files::moveWithoutReplacing(scratch.string(), target.string());
        if (moved)
            return target;
        // Only a name taken meanwhile is worth another try; a move across volumes would show a
        // half-copied file, and the move never copies.
        if (moved.error().code != platform::FileError::fileWriteFileExists)
            return SafeWriteError::cantSave;
    }
    return SafeWriteError::cantSave;
}

platform::Result<Path> SafeWrite::workFolder(const Path& destination)
{
    // The destination may not exist yet: its nearest folder that does tells the volume it will be on.
    Path anchor = destination;
    while (!platform::files::device(anchor.string(), true) && anchor.has_parent_path() &&
           anchor.parent_path() != anchor)
        anchor = anchor.parent_path();
    const auto device = platform::files::device(anchor.string(), true);
    const std::string temporary = platform::process::temporaryFolder();
    const bool besideTemporary = device && platform::files::device(temporary, true) == device;
    auto made = platform::files::makeUniqueFolder(besideTemporary ? temporary : anchor.string(), ".TemporaryItems-");
    if (!made)
        return made.error();
    return Path(made.value());
}

} // namespace tessary
