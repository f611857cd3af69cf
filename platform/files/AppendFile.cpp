#include "platform/files/AppendFile.h"

#include "platform/files/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform::files {

namespace {

FileError appendError(int code, const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A full disk is told as the other writes tell it, in one sentence: a skip's detail stands in
    // parentheses of its own where it is shown.
    if (code == ENOSPC || code == EDQUOT)
        return writeError(code, path);
    FileError error =
        code == ENOENT ? FileError::noSuchFile(std::string("The folder of “").append(name).append("” doesn’t exist."))
                       : FileError::writeUnknown(std::string("The file “")
                                                     .append(name)
                                                     .append("” couldn’t be written. (")
                                                     .append(std::strerror(code))
                                                     .append(")"));
    error.posixCode = code;
    return error;
}

} // namespace

Result<AppendFile> AppendFile::open(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return appendError(errno, path);
    AppendFile file(path, descriptor);
    // The last byte of a file written before; a reader that cannot tell takes the last line as whole.
    if (const int reading = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); reading >= 0) {
        char last = '\n';
        if (const off_t end = ::lseek(reading, 0, SEEK_END); end > 0)
            file.torn_ = ::pread(reading, &last, 1, end - 1) == 1 && last != '\n';
        ::close(reading);
    }
    return file;
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)), torn_(other.torn_)
{
}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept
{
    std::swap(path_, other.path_);
    std::swap(descriptor_, other.descriptor_);
    std::swap(torn_, other.torn_);
    return *this;
}

AppendFile::~AppendFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

Result<void> AppendFile::appendLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size() + 2);
    if (torn_)
        line += '\n';
    line.append(text);
    line += '\n';
    for (;;) {
        const ssize_t written = ::write(descriptor_, line.data(), line.size());
        if (written == static_cast<ssize_t>(line.size())) {
            torn_ = false;
            return {};
        }
        if (written < 0 && errno == EINTR)
            continue;
        // A part leaves a torn line behind, which a reader skips like one torn by a crash.
        torn_ = torn_ || written > 0;
        return appendError(written < 0 ? errno : ENOSPC, path_);
    }
}

Result<void> AppendFile::sync()
{
    if (::fdatasync(descriptor_) != 0)
        return appendError(errno, path_);
    return {};
}

} // namespace platform::files
