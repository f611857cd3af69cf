#pragma once

#include "TessaryKit/keys/Shortcut.h"
#include "TessaryUI/HotKeys/HotKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessary::ui {

/// The listening half of a shortcut field. A click starts it; the next key press that makes a shortcut
/// is told to the owner, which keeps the shortcut. At most one field of the program listens at a time,
/// and while one does every global hot key stays unregistered, so that pressing one records it instead
/// of firing it. Main thread only.
class ShortcutRecorder {
public:
    /// What the recorder needs of the window system.
    class Host {
    public:
        virtual ~Host() = default;
        /// Starts taking every key press of the program and seeing its clicks, and watching for the
        /// program, or the window in front now, going to the background. False when the key presses
        /// cannot be taken; the field records all the same, and stops only by a click on it, going to the
        /// background, another field starting or going away.
        virtual bool listen() = 0;
        /// Ends all that `listen` started.
        virtual void stopListening() = 0;
        /// Sounds the system's beep.
        virtual void beep() = 0;
        /// `recording` or `refused` took a new value.
        virtual void stateChanged() = 0;
    };
    using Change = std::function<void(const std::optional<Shortcut>&)>;

    /// `onChange` hears a new shortcut, or nothing when the user clears it.
    ShortcutRecorder(Host& host, HotKeys& hotKeys, Change onChange);
    /// A field that goes away while it records stops first, so no other field is left to stop it.
    ~ShortcutRecorder();
    ShortcutRecorder(const ShortcutRecorder&) = delete;
    ShortcutRecorder& operator=(const ShortcutRecorder&) = delete;

    bool recording() const { return recording_; }
    /// True after a key that needed Control, Option or Command, until the next start.
    bool refused() const { return refused_; }

    /// Starts recording, stopping any other field that records.
    void start();
    void stop();
    /// What a click on the field does: stops when recording, else starts.
    void toggle();

    /// A key went down while recording, with the Mac key code it is, or nothing for a key no Mac
    /// keyboard has, which changes nothing. Every press is taken: none reaches the program.
    void press(std::optional<std::uint16_t> keyCode, Shortcut::Modifiers modifiers, bool allowAny);
    /// A left click while recording, in the window that was in front when recording started or not,
    /// and on the field or not. It stops recording unless it lands on the field, and passes on either way.
    void click(bool inSameWindow, bool onField);
    /// The program, or the window that was in front, went to the background.
    void resigned() { stop(); }
    /// The clear button: the owner hears nothing as the new shortcut. Recording stays as it is.
    void clear();

    /// The field that records now; none while none does.
    static ShortcutRecorder* current();

private:
    void setState(bool recording, bool refused);
    /// Tells the owner, then stops unless telling it made this field go away.
    void tellAndStop(const std::optional<Shortcut>& shortcut);

    Host& host_;
    HotKeys& hotKeys_;
    Change onChange_;
    bool recording_ = false;
    bool refused_ = false;
    bool listening_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessary::ui
