#pragma once

#include <cstdint>
#include <memory>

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
    /// server has done it.
    void coverScreen(bool cover);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
