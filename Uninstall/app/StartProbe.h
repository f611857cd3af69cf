#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <memory>

class QQuickWindow;

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {
class AppsAreaModel;
}

namespace uninstall::app {

/// The moments of a start as the user sees them, said on the error output when UNINSTALL_PROBE is set
/// and nothing otherwise: the window's first frame, the first frame that shows the loaded list, and the
/// first frame once every size and icon is in; with the list's publications, the rows the apps area
/// told its view of and the frames drawn until then, and the memory the program holds, then once more
/// the memory a second later ("rest"). Times count from the process's start. UNINSTALL_PROBE=quit quits
/// after that; UNINSTALL_PROBE=empty shows an empty window of the same QML module instead of the main
/// window, the measure the start is held against.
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
    explicit StartProbe(UninstallModel& model);
    void framed();
    bool settled() const;
    void sayAtRest();

    UninstallModel& model_;
    std::size_t listener_ = 0;
    std::int64_t publications_ = 0;
    std::int64_t rowsTold_ = 0;
    std::int64_t frames_ = 0;
    bool windowSaid_ = false;
    bool listSaid_ = false;
    bool settledSaid_ = false;
    bool quitsWhenSettled_ = false;
};

} // namespace uninstall::app
