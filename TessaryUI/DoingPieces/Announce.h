#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::ui {

/// What an announcement is posted on: the application's main window, or the application itself when
/// no window is open.
enum class AnnounceTarget { mainWindow, application };

/// One sentence for the screen reader, not tied to a focused control.
struct Announcement {
    std::string text;
    AnnounceTarget target = AnnounceTarget::application;
    int priority = 0;

    bool operator==(const Announcement&) const = default;
};

/// Where announcements go: the live one speaks through the platform's accessibility layer, tests record.
class Announcer {
public:
    virtual ~Announcer() = default;
    /// Whether the application has a main window to post on now.
    virtual bool hasMainWindow() const = 0;
    virtual void post(const Announcement& announcement) = 0;
};

/// Keeps what is posted; the window it answers for is set by hand.
class RecordingAnnouncer : public Announcer {
public:
    bool hasMainWindow() const override { return windowOpen; }
    void post(const Announcement& announcement) override { posts.push_back(announcement); }

    bool windowOpen = false;
    std::vector<Announcement> posts;
};

/// Makes the screen reader speak a sentence: an outcome that finished in the background, or a note that
/// has just come on screen.
namespace Announce {

/// The platform's high priority level, at which every announcement is posted.
inline constexpr int priority = 90;

/// Called with each text before it is posted, so that a host or a test can observe what is said.
std::function<void(const std::string&)>& listener();

/// Posts `text` as it is, empty too: the listener hears it first, then the process's announcer gets
/// it on the main window, or on the application when none is open. Main thread only.
void post(std::string_view text);

/// The process-wide announcer; none at first, when posts reach the listener alone. The caller keeps it
/// alive while it is in use, and sets none before it goes.
void use(Announcer* announcer);
Announcer* announcer();

} // namespace Announce

} // namespace tessary::ui
