#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// Another client of the X server the tests run on: it types through XTEST as a keyboard would, can
/// hold keys of its own and lay a window of its own over the whole screen, as another program does. Its X headers stay
/// in its source, their macros (None, Bool, KeyPress...) away from Qt's.
class OtherXClient {
public:
    /// Connects to the server $DISPLAY names; check with `connected`.
    OtherXClient();
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const;
    /// Presses Control, Alt and the key numbered `key` by the server, then lets go of all three, and waits
    /// until the server has sent on what they made.
    void typeControlAlt(std::uint8_t key);
    void toggleCapsLock();
    /// Grabs Control-Alt and the key on the root window, or lets go of that grab.
    void holdControlAlt(std::uint8_t key, bool hold);
    /// Maps a window as large as the screen above every other, or takes it away, and waits until the
    /// server has done it. A window mapped with `shape` is drawn only on that rectangle of the screen
    /// (x, y, width, height), shaped before it maps.
    void coverScreen(bool cover, std::optional<std::array<int, 4>> shape = std::nullopt);
    /// Shapes the window `coverScreen` mapped to one rectangle of the screen, or to the whole of it.
    void shapeCover(std::optional<std::array<int, 4>> shape);
    /// Puts that window at the bottom of the stack, or on top of it.
    void stackCover(bool onTop);
    /// Asks a compositing manager to blend that window with what lies below (_NET_WM_WINDOW_OPACITY),
    /// or to draw it whole.
    void blendCover(bool blend);
    /// Maps an ordinary window of its own, which a window manager manages, and gives its number.
    std::uint32_t showWindow();
    /// Asks for the window `showWindow` mapped at a place and size of the screen, mapped again if it was
    /// hidden, and in front of every other, as a program the user brings forward; the window manager
    /// does it in its own time.
    void placeShownWindow(int x, int y, int width, int height);
    /// Takes that window off the screen; `placeShownWindow` brings it back.
    void hideShownWindow();
    /// Says that window belongs to the process `pid` (_NET_WM_PID), as a program's toolkit says it.
    void markShownWindowAs(std::uint32_t pid);
    /// Whether a compositing manager owns the screen (_NET_WM_CM_S0).
    bool compositorRuns();
    /// Whether a window manager names itself on the root window (_NET_SUPPORTING_WM_CHECK).
    bool windowManagerRuns();
    /// The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for none.
    std::uint32_t activeWindow();
    /// From now on, hears what the root window is sent for the window manager, as the manager does.
    void watchRoot();
    /// The windows that a program asked the window manager to activate (_NET_ACTIVE_WINDOW messages) since
    /// `watchRoot`, in order.
    std::vector<std::uint32_t> activationsAsked();
    /// A program's request that the window manager move or resize a window with the pointer
    /// (_NET_WM_MOVERESIZE): the window, the pointer's place on the screen where it begins, and the
    /// direction (8 moves; 4 pulls the bottom right corner...).
    struct MoveResize {
        std::uint32_t window = 0;
        int x = 0;
        int y = 0;
        int direction = 0;
        friend bool operator==(const MoveResize&, const MoveResize&) = default;
    };
    /// The moves and resizes asked since `watchRoot`, in order.
    std::vector<MoveResize> moveResizesAsked();
    /// The window that has the keyboard's focus; 0 for none or the root.
    std::uint32_t focusWindow();
    /// Where the window `showWindow` mapped lies on the screen: its left and top edges.
    std::pair<int, int> shownWindowOrigin();
    /// Where the window `window`, or any window of a program, lies on the screen as the server has it.
    std::pair<int, int> originOf(std::uint32_t window);
    /// The colour the screen shows at a point, as red, green and blue from 0 to 255.
    std::array<int, 3> colourAt(int x, int y);
    /// Moves the pointer to a point of the screen and presses its left button there, or lets go of it,
    /// as a mouse would, and waits until the server has sent on what it made.
    void pressAt(int x, int y);
    void release();
    /// Moves the pointer to a point of the screen, a button held or not, and waits as `pressAt` does.
    void moveTo(int x, int y);
    /// Whether no program holds the pointer: a window manager that moves or resizes a window holds it
    /// until it has read the button's release.
    bool pointerFree();
    /// The frame a window manager put around the window `window`, or any window of a program: its left,
    /// right, top and bottom widths (_NET_FRAME_EXTENTS); nothing while the manager has said none.
    std::optional<std::array<long, 4>> frameExtents(std::uint32_t window);

private:
    struct Connection;
    /// Reads what reached the root window since the last look.
    void hear();
    std::unique_ptr<Connection> connection_;
};
