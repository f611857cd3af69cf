#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "Uninstall/app/Updater.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "platform/base/Bytes.h"
#include "platform/text/URL.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace uninstall::app {

/// The update framework of this desktop: the application does not update itself here, so a check only
/// reads the update feed ("SUFeedURL") and says in a window of its own whether it offers a version newer
/// than the running one ("CFBundleVersion"). A started updater checks once every interval, and says so
/// only when the feed offers a newer version; the user may check at any time. Nothing is downloaded or
/// installed.
class FeedUpdates : public UpdateFramework {
public:
    /// A feed larger than this is no feed of ours.
    static constexpr std::size_t feedCeiling = std::size_t(8) << 20;

    /// Fetches the feed, at most `most` bytes; nothing when it cannot. Any thread.
    using Fetch =
        std::function<std::optional<platform::Bytes>(const platform::URL&, std::stop_token, std::size_t most)>;

    /// What one check found.
    struct Outcome {
        /// The newer version as shown; nothing when there is none or the check failed.
        std::optional<std::string> newer{};
        /// The feed did not answer, passed the ceiling or could not be read.
        bool failed = false;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    /// How often a started updater checks, in seconds: once a day, as the settings say.
    static constexpr double checkInterval = 24 * 60 * 60;

    /// `shows` gets the sentence of each finished check, on the main queue.
    FeedUpdates(tessary::OwnerConfig config, std::shared_ptr<MainExecutor> main, std::function<void(std::string)> shows,
                Fetch fetch = live(), double interval = checkInterval);

    std::unique_ptr<UpdateController> standardController(bool startingUpdater,
                                                         std::weak_ptr<UpdaterDelegate> delegate) override;

    /// What a fetched feed offers against the running version: the newest entry newer than it that is
    /// neither informational nor of a channel.
    static Outcome read(const std::optional<platform::Bytes>& feed, const std::string& running);
    /// The window's sentence for an outcome, naming the product and its running version.
    static std::string sentence(const Outcome& outcome, const std::string& product, const std::string& running);
    /// The network's fetch of update feeds.
    static Fetch live();

private:
    tessary::OwnerConfig config_;
    std::shared_ptr<MainExecutor> main_;
    std::function<void(std::string)> shows_;
    Fetch fetch_;
    double interval_;
};

} // namespace uninstall::app
