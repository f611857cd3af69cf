#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class QQuickWindow;

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {
class AppsAreaModel;
class AppRowsModel;
} // namespace uninstall::quick

namespace uninstall::app {

/// The moments of a start as the user sees them, said on the error output when UNINSTALL_PROBE is set
/// and nothing otherwise: the window's first frame, the first frame that shows the loaded list in the
/// apps area's rows, and the first frame once every size and icon is in and the journal is read; with the list's
/// publications, the rows the apps area told its view of and the frames drawn until then, and the memory the program
/// holds, then once more the memory a second later ("rest"). A frame counts when it reaches the screen,
/// with what the window held when the frame took it in. Times count from the process's start.
/// UNINSTALL_PROBE=quit quits after that; UNINSTALL_PROBE=empty shows an empty window of the same QML
/// module and size instead of the main window, the measure the start is held against.
class StartProbe : public QObject {
public:
    /// A probe when the environment asks for one; none otherwise.
    static std::unique_ptr<StartProbe> fromEnvironment(UninstallModel& model);

    ~StartProbe() override;
    StartProbe(const StartProbe&) = delete;
    StartProbe& operator=(const StartProbe&) = delete;

    /// Whether the environment asks for the empty window alone.
    static bool emptyWindowAsked();
    /// Shows the empty window, says its first frame and its memory at rest, and quits; the exit code.
    static int showEmptyWindow();

    /// Follows the window's frames and the apps area's rows.
    void watch(QQuickWindow& window, quick::AppsAreaModel* apps);

private:
    /// What a frame drew, taken while the main thread waits for the frame to take the window in.
    struct Drawn {
        bool listed = false;
        bool settled = false;
        std::int64_t publications = 0;
        std::int64_t rowsTold = 0;
    };
    /// A frame on the screen: what it drew, when, and the memory held then.
    struct Frame {
        Drawn drawn;
        double milliseconds = 0;
        long kib = 0;
    };

    explicit StartProbe(UninstallModel& model);
    /// Says the frames that reached the screen; on the main thread.
    void framed();
    bool settled() const;
    void sayAtRest();

    UninstallModel& model_;
    /// The rows the apps area shows; none for a window without it.
    quick::AppRowsModel* rows_ = nullptr;
    std::size_t listener_ = 0;
    std::int64_t publications_ = 0;
    std::int64_t rowsTold_ = 0;
    std::int64_t frames_ = 0;
    bool windowSaid_ = false;
    bool listSaid_ = false;
    bool settledSaid_ = false;
    bool quitsWhenSettled_ = false;
    /// Between the render thread and the main thread.
    std::mutex lock_;
    Drawn taken_;
    std::deque<Frame> shown_;
};

} // namespace uninstall::app
