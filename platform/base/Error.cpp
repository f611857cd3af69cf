/*
 * Builds the ready-made file errors, pairing a Cocoa-style code with a sentence for the user. None
 * of them sets posixCode, which stays 0, so a caller holding the system's error number stores it
 * afterwards, as appendError does.
 */
#include "platform/base/Error.h"

namespace platform {

FileError FileError::noSuchFile(std::string detail)
{
    // A given detail replaces the stock sentence whole, so it must read as one by itself.
    return {fileNoSuchFile, detail.empty() ? "The file doesn’t exist." : std::move(detail)};
}

FileError FileError::fileExists(std::string detail)
{
    return {fileWriteFileExists, detail.empty() ? "A file with the same name already exists." : std::move(detail)};
}

FileError FileError::writeUnknown(std::string detail)
{
    return {fileWriteUnknown, detail.empty() ? "The file couldn’t be saved." : std::move(detail)};
}

FileError FileError::volumeReadOnly(std::string detail)
{
    return {fileWriteVolumeReadOnly,
            detail.empty() ? "The file couldn’t be saved because the volume is read only." : std::move(detail)};
}

FileError FileError::corruptFile()
{
    return {fileReadCorruptFile, "The file couldn’t be opened because it isn’t in the correct format."};
}

FileError FileError::unsupported()
{
    return {featureUnsupported, "The requested operation couldn’t be completed because the feature is not supported."};
}

} // namespace platform
