#include "bindings/network/Downloads.h"

#include "bindings/network/Transfer.h"
#include "platform/base/Fatal.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace uninstall {

namespace {

using platform::URLError;

/// The hidden file beside the destination that takes the body, so the final move is a rename on one
/// volume.
class PartFile {
public:
    explicit PartFile(const ItemPath& destination)
    {
        std::string pattern = destination.parent().appending("." + destination.name() + ".download-XXXXXX").string();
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
        while (count > 0) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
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

    PartFile part(destination);
    if (!part.open())
        return UpdateDoor::Error(platform::files::writeError(part.error(), destination.string()));

    std::int64_t written = 0;
    bool writeFailed = false;
    network::Transfer::Request request{
        .url = url,
        .userAgent = std::string(userAgent),
        .idleTimeout = timeout_,
        .follow = [this](const platform::URL&, const platform::URL& target) { return allows(target); },
        .body =
            [&](const std::uint8_t* bytes, std::size_t count, std::int64_t announced) {
                written += std::int64_t(count);
                // The ceiling holds however much the server announced or sends.
                if (written > limit)
                    return false;
                if (!part.write(bytes, count)) {
                    writeFailed = true;
                    return false;
                }
                if (progress) {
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
    if (answer.status != 200 || written > limit || (answer.announced >= 0 && answer.announced != written))
        return UpdateDoor::Error(URLError::of(URLError::networkConnectionLost));
    if (auto moved = part.moveTo(destination); !moved)
        return UpdateDoor::Error(moved.error());
    return {};
}

} // namespace uninstall
