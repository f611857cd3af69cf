#pragma once

#include <functional>
#include <string>

namespace tessary {

/// One notification: shown at once, with no sound and no badge.
struct Notice {
    /// A notice posted with the id of one still shown takes its place.
    std::string id;
    /// Plain text, never markup: it may hold names from the disk.
    std::string title;
    std::string body;
    /// What a click hands back, as posted: a JSON object's text.
    std::string userInfo;
    friend bool operator==(const Notice&, const Notice&) = default;
};

/// The desktop's notifications. A program has one, made at its start and kept for its whole run; its
/// calls and its clicks come on the main thread.
class Notifier {
public:
    /// Given the user information of a clicked notice.
    using Click = std::function<void(const std::string& userInfo)>;

    virtual ~Notifier() = default;
    /// Shows the notice; nothing happens when the desktop shows no notifications.
    virtual void post(const Notice& notice) = 0;
    /// Where clicks go from now on; a click on a notice whose user information is gone is dropped.
    virtual void onClick(Click click) = 0;
};

} // namespace tessary
