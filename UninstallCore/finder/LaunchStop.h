#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/Skip.h"
#include "UninstallCore/match/Match.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// Disables and stops an app's launchd jobs before its items move to the Trash, and enables them
/// again when the app stays or comes back. How launchd is driven is injected as three operations on
/// a job label; labels go to them exactly as the app's files write them. Keeps no state: every call
/// reads the bundle again.
struct LaunchStop {
    /// What stopping one job came to.
    struct [[nodiscard]] Result {
        enum class Case : std::uint8_t { failed, stopped, notLoaded };

        Case kind = Case::notLoaded;
        /// Why the stop failed; empty for the other cases.
        std::string reason;

        static Result failed(std::string why) { return {Case::failed, std::move(why)}; }
        /// The job was loaded and is gone.
        static Result stopped() { return {Case::stopped, {}}; }
        /// No job with the label was loaded.
        static Result notLoaded() { return {Case::notLoaded, {}}; }

        friend bool operator==(const Result&, const Result&) = default;
    };

    /// Stops the loaded job with the label now.
    std::function<Result(const std::string& label)> stopper;
    /// Keeps launchd from starting the job again.
    std::function<void(const std::string& label)> disabler;
    /// Lets launchd start the job again.
    std::function<void(const std::string& label)> enabler;

    /// The labels of the jobs the app's bundle brings along, once each, in text order: the
    /// identifiers of its login items and the labels of the launch agents inside it, where the app
    /// declares them among its nested identifiers (ignoring case).
    static std::vector<std::string> jobs(const AppIdentity& app, const FileSystem& fs);
    /// Disables, then stops, each of the app's jobs in turn; what the stops answer is not looked at,
    /// so a job that will not stop does not hold up the removal of the bundle.
    void stopAll(const AppIdentity& app, const FileSystem& fs) const;
    /// Enables each of the app's jobs in turn.
    void forApp(const AppIdentity& app, const FileSystem& fs) const;
    /// Stops the job of a launch agent the user may move (one with a label that needs no administrator
    /// rights); a failed stop gives the skip that keeps the agent in place. Every other match is left
    /// alone and gives nothing.
    std::optional<Skip> stopMatches(const Match& match) const;
};

} // namespace uninstall
