#pragma once

// Writing a result file so that no one ever sees it half-written and nothing is overwritten: the
// caller writes into a private work folder on the destination's volume, and the finished file is
// moved into the destination under a free name.

#include "TessaryKit/files/OutputNaming.h"
#include "platform/base/Error.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tessary {

/// Why a safe write did not save; the system's error underneath is dropped.
enum class SafeWriteError { cantSave };

namespace SafeWrite {

using Path = std::filesystem::path;
/// Writes the result at the path it is given. What it throws reaches the caller of the safe write.
using Writer = std::function<void(const Path&)>;
/// Chooses the result's name with the existence test it is given.
using Namer = std::function<Path(const OutputNaming::Exists&)>;
using Saved = platform::Result<Path, SafeWriteError>;

/// Named as `OutputNaming::beside`, in `folder` or else the source's folder.
Saved beside(const Path& source, std::string_view extension, std::optional<std::string_view> suffix,
             const std::optional<Path>& folder, const Writer& writer);

/// Named as `OutputNaming::named`.
Saved named(std::string_view base, std::string_view extension, const Path& folder, const Writer& writer);

/// Has the writer write into a new work folder, then moves its file into `folder` (made when missing)
/// under the name the namer gives, never over an item: when another item takes the name first, the
/// namer is asked again, up to 50 times. Where the result lies, or `cantSave`: no work folder, no
/// file written, no destination folder, or no move. The writer's own exception passes on unchanged.
/// The work folder is gone afterwards in every case.
Saved write(const Path& folder, const Namer& namer, const Writer& writer);

/// A new work folder on the volume of `destination`, so the final move is a rename that shows the
/// whole file at once: in the temporary folder when that lies on the same volume, else hidden in the
/// nearest folder of the destination's path that exists. The system's error when none can be made.
platform::Result<Path> workFolder(const Path& destination);

} // namespace SafeWrite

} // namespace tessary
