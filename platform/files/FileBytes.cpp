/*
 * Presents a file's bytes as one span, mapped or held in memory, while a type-erased shared
 * pointer keeps alive whichever storage the span points into.
 */
#include "platform/files/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

class Mapping {
public:
    Mapping(void* address, std::size_t length) : address_(address), length_(length) {}
    ~Mapping() { ::munmap(address_, length_); }
    // A second copy would unmap the same pages twice.
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

private:
    void* address_;
    std::size_t length_;
};

} // namespace

std::optional<FileBytes> FileBytes::map(const std::string& path)
{
    // A link as the last path component fails to open; a named pipe opens without waiting and is
    // then turned away by the S_ISREG check.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<FileBytes> bytes;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_size == 0) {
            // Nothing to map: an empty mapping is refused by the system.
            bytes = FileBytes(Bytes{});
        } else {
            const auto length = static_cast<std::size_t>(info.st_size);
            // The pages stay mapped after the descriptor is closed below.
            void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file, 0);
            if (address != MAP_FAILED) {
                auto mapping = std::make_shared<const Mapping>(address, length);
                bytes = FileBytes(mapping, {static_cast<const std::uint8_t*>(address), length});
            }
        }
    }
    ::close(file);
    return bytes;
}

FileBytes::FileBytes(Bytes held)
{
    auto owned = std::make_shared<const Bytes>(std::move(held));
    // Moving the shared pointer next leaves the Bytes object in place, so this span stays valid.
    span_ = {owned->data(), owned->size()};
    keeper_ = std::move(owned);
}

// Compares content, so a mapped file can equal held bytes.
bool operator==(const FileBytes& a, const FileBytes& b) { return std::ranges::equal(a.span_, b.span_); }

} // namespace platform
