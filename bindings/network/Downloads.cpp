/*
 * Downloads one URL into a hidden part file next to the destination and renames it into place once
 * the answer has been checked. get() checks the address, sweeps old part files from the folder,
 * opens a PartFile and hands Transfer::run two callbacks: one applies allows() to redirect
 * targets, the other counts and writes the body. The callbacks share the byte count and the
 * write-failure flag with get(), which reads them after the transfer has returned. An early return
 * after the PartFile exists leaves the clearing up to its destructor.
 */
#include "bindings/network/Downloads.h"

#include "bindings/network/Transfer.h"
#include "platform/base/Fatal.h"
#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>

namespace uninstall {

namespace {

using platform::URLError;

/// Marks the hidden file that takes a download's body: "." + the destination's name + this + six
/// letters or digits (mkostemp's).
constexpr std::string_view partMark = ".download-";

/// A part file older than this is no download in flight: one killed before it could remove its file.
constexpr auto abandonedAfter = std::chrono::hours(1);

bool isPartFileName(std::string_view name)
{
    constexpr std::size_t letters = 6;
    // The shortest match is a dot, one character of a name, the mark and six letters: 1 + 1 + 10 +
    // 6 = 18 characters. The check also keeps the subtractions below from wrapping around.
    if (name.size() < 1 + 1 + partMark.size() + letters || name.front() != '.')
        return false;
    // For ".a.zip.download-Ab12Cd" the stem is ".a.zip.download-" and the tail "Ab12Cd".
    const std::string_view stem = name.substr(0, name.size() - letters);
    const std::string_view tail = name.substr(name.size() - letters);
    return stem.ends_with(partMark) &&
           std::ranges::all_of(tail, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

/// Removes the part files in the folder that a download killed more than an hour ago left behind;
/// anything else, a folder or a link of the same name included, stays.
void clearAbandonedPartFiles(const ItemPath& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.string().c_str()), &::closedir);
    if (!listing)
        return;
    // The descriptor belongs to the listing and is closed with it. Working through it keeps the
    // check and the removal in the folder that was listed, even if its path changes meanwhile.
    const int at = ::dirfd(listing.get());
    const auto cutoff = std::chrono::system_clock::now() - abandonedAfter;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isPartFileName(entry->d_name))
            continue;
        struct stat info {};
        if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const auto changed =
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        // Each write renews the modification time, so a part file that keeps receiving data stays
        // younger than the cutoff.
        if (changed < cutoff)
            (void)::unlinkat(at, entry->d_name, 0);
    }
}

/// The hidden file beside the destination that takes the body, so the final move is a rename on one
/// volume.
class PartFile {
public:
    explicit PartFile(const ItemPath& destination)
    {
        std::string pattern =
            destination.parent().appending("." + destination.name() + std::string(partMark) + "XXXXXX").string();
        // mkostemp fills in the six X's in place and creates a file of a new name, so two
        // downloads to one destination write to separate part files.
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0)
            path_ = std::move(pattern);
        else
            error_ = errno;
    }
    ~PartFile()
    {
        close();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool open() const { return fd_ >= 0; }
    int error() const { return error_; }

    bool write(const std::uint8_t* bytes, std::size_t count)
    {
        // write() may take only some of the bytes, so the loop goes on where it stopped: when 600
        // of 1000 are taken, the next round offers the last 400.
        while (count > 0) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write that takes nothing sets no errno, so EIO stands in for a value that
                // would be stale.
                error_ = written < 0 ? errno : EIO;
                return false;
            }
            bytes += written;
            count -= std::size_t(written);
        }
        return true;
    }

    /// Moves the file to the destination, never over an item there; on success the file is gone
    /// from its hidden place.
    platform::Result<void> moveTo(const ItemPath& destination)
    {
        close();
        auto moved = platform::files::moveWithoutReplacing(path_, destination.string());
        // Only a successful move clears the path; after a failed one the destructor still removes
        // the part file.
        if (moved)
            path_.clear();
        return moved;
    }

private:
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

} // namespace

// The time-out is clamped before the conversion so that it fits the integer: 0 becomes 1 ms and
// 1.5 becomes 1500 ms.
Downloads::Downloads(bool allowLocal, double timeout, bool testHost)
    : allowLocal_(allowLocal),
      timeout_(std::chrono::milliseconds(std::int64_t(std::clamp(timeout, 0.001, 1e9) * 1000))),
      testHost_(testHost)
{
}

bool Downloads::allows(const std::optional<platform::URL>& url) const
{
    if (!url)
        return false;
    const std::string scheme = url->scheme();
    if (allowLocal_ || testHost_) {
        if ((scheme == "http" || scheme == "https") && url->host() == "127.0.0.1")
            return true;
        // The test host is stricter than allowLocal, which alone goes on to the https rule below.
        if (testHost_)
            return false;
    }
    return scheme == "https" && !url->host().empty();
}

platform::Result<void, UpdateDoor::Error> Downloads::get(const platform::URL& url, const ItemPath& destination,
                                                         std::int64_t limit,
                                                         const std::function<void(double)>& progress,
                                                         std::stop_token stop) const
{
    if (testHost_ && url.host() != "127.0.0.1")
        platform::fatal("download under the test host: a test reached the live system calls");
    if (!allows(url))
        return UpdateDoor::Error(URLError::of(URLError::appTransportSecurityRequiresSecureConnection));

    clearAbandonedPartFiles(destination.parent());
    PartFile part(destination);
    if (!part.open())
        return UpdateDoor::Error(platform::files::writeError(part.error(), destination.string()));

    std::int64_t written = 0;
    bool writeFailed = false;
    // The callbacks refer to locals of this call, which is sound because run() blocks until the
    // load is over.
    network::Transfer::Request request{
        .url = url,
        .userAgent = std::string(userAgent),
        .idleTimeout = timeout_,
        .follow = [this](const platform::URL&, const platform::URL& target) { return allows(target); },
        .body =
            [&](const std::uint8_t* bytes, std::size_t count, std::int64_t announced) {
                // Counted before the check, so the piece that crosses the limit is not written:
                // with a limit of 100, pieces of 60 and 50 make 110 and the second is refused.
                written += std::int64_t(count);
                // The ceiling holds however much the server announced or sends.
                if (written > limit)
                    return false;
                if (!part.write(bytes, count)) {
                    // A refused body comes back from the transfer as a cancellation; the flag lets
                    // the file error be returned instead.
                    writeFailed = true;
                    return false;
                }
                if (progress) {
                    // 50 bytes of an announced 200 give 0.25; with nothing announced and a limit
                    // of 1000 they give 0.05.
                    const std::int64_t whole = announced > 0 ? announced : limit;
                    progress(double(written) / double(std::max<std::int64_t>(whole, 1)));
                }
                return true;
            },
    };
    const auto response = network::Transfer::run(request, stop);
    if (writeFailed)
        return UpdateDoor::Error(platform::files::writeError(part.error(), destination.string()));
    if (!response)
        return UpdateDoor::Error(response.error());
    const auto& answer = response.value();
    // A redirect that allows() refused also ends here, since its status is not 200. An announced
    // length of -1 means there is none to compare with.
    if (answer.status != 200 || written > limit || (answer.announced >= 0 && answer.announced != written))
        return UpdateDoor::Error(URLError::of(URLError::networkConnectionLost));
    if (auto moved = part.moveTo(destination); !moved)
        return UpdateDoor::Error(moved.error());
    return {};
}

} // namespace uninstall
