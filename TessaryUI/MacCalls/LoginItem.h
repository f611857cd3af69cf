#pragma once

#include "TessaryUI/MacCalls/Opener.h"
#include "platform/base/Error.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::ui {

/// The programs the desktop starts at login: the application itself (open at login) and the helper
/// programs it carries, each by its bundle identifier. Each is an autostart entry,
/// "$XDG_CONFIG_HOME/autostart/<identifier>.desktop" ("~/.config" when that is not set), marked as ours
/// with "X-Tessary-Identifier"; an entry of the same name without our mark is another program's and is
/// never changed. Used on the main thread.
class LoginItem {
public:
    enum class Status { on, off, needsApproval };

    /// Why a login item did not change.
    struct Error {
        enum class Kind {
            /// The identifier is no bundle identifier: it could name a file elsewhere.
            invalidIdentifier,
            /// No program is registered for that helper.
            notFound,
            /// An entry of that name is there and is not ours.
            notOurs,
            /// The entry could not be written or removed.
            notWritten,
        };
        Kind kind = Kind::notFound;
        /// What a user may read of it.
        std::string description;
        friend bool operator==(const Error&, const Error&) = default;
    };
    using Outcome = platform::Result<void, Error>;

    /// The login items of the application `ownId` whose program is `ownProgram`. With `underTestHost`
    /// every change stops the process instead, before it touches anything.
    LoginItem(bool underTestHost, std::string ownId, std::filesystem::path ownProgram);
    /// The running application's: the current context's bundle identifier (the information file's when
    /// none is made) and this program.
    static LoginItem forThisApp(bool underTestHost);

    /// The application's own entry: `on` while the desktop starts it, `needsApproval` when the user
    /// turned it off in the desktop's settings ("Hidden=true"), `off` when there is no entry of ours.
    Status status() const;
    /// Writes the application's own entry, or removes it. An entry turned off in the desktop's settings
    /// stays as the user left it.
    [[nodiscard]] Outcome setOpenAtLogin(bool on) const;
    /// Shows the autostart folder, made first when missing.
    void openSettings(const Opener& opener) const;

    /// Whether the desktop starts the helper at login: true only for an entry of ours, not turned off.
    bool isOn(std::string_view id) const;
    /// Writes or removes the entry of a helper that `registerHelper` named; notFound for any other;
    /// notWritten, with nothing written and the log saying why, when the program's path or an argument
    /// holds what no desktop entry carries (a control character, bytes that are not UTF-8).
    [[nodiscard]] Outcome set(std::string_view id, bool on) const;

    /// Names the program of a helper the application carries, and the arguments it starts with, for
    /// `set`; a later call for the same identifier replaces it. Safe from any thread.
    static void registerHelper(std::string id, std::filesystem::path program, std::vector<std::string> arguments = {});

    /// "$XDG_CONFIG_HOME/autostart" when that is an absolute path, else "$HOME/.config/autostart".
    static std::filesystem::path autostartFolder();
    /// Whether the text is a bundle identifier: ASCII letters, digits, "-" and ".", beginning with a
    /// letter or digit, with no empty part between dots.
    static bool isBundleIdentifier(std::string_view id);
    /// The entry that starts `program` with `arguments` at login, marked with `id` and shown as `name`.
    static std::string entryText(std::string_view id, std::string_view name, const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments = {});
    /// The "Exec" value that starts exactly `program`: quoted and escaped as the Desktop Entry rules ask.
    static std::string execValue(const std::filesystem::path& program);
    /// Whether a text reads back as itself from a desktop entry's value: UTF-8 without a control
    /// character (C0, DEL or C1), which the entry's readers refuse or take for a line's end.
    static bool carries(std::string_view text);

private:
    Status entryStatus(std::string_view id) const;
    Outcome change(std::string_view id, const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   bool on) const;

    bool underTestHost_;
    std::string ownId_;
    std::filesystem::path ownProgram_;
};

} // namespace tessary::ui
