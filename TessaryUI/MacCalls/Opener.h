#pragma once

#include "platform/text/URL.h"

#include <optional>
#include <string>

namespace tessary::ui {

/// Opens URLs as the desktop does, through its opener ("xdg-open"), started on its own by its full path
/// with the URL as its one argument and no shell. The file URL of an application bundle (a folder whose
/// name ends in ".app") opens that application as the Mac opens an app: one that runs (its own program,
/// the information file's "CFBundleExecutable" in Contents/MacOS, runs; a helper that runs from
/// elsewhere in the bundle is not the app) is brought up by the installed desk and not started again,
/// any other starts its own program.
class Opener {
public:
    /// An opener that starts `program`; none opens nothing but bundles.
    explicit Opener(std::optional<std::string> program);
    /// The desktop's opener as the search path ($PATH) finds it now.
    static Opener fromPath();

    /// The opener's full path; nothing when there is none.
    const std::optional<std::string>& program() const { return program_; }

    /// Whether something was started for the URL, or the app it names runs. Only an absolute URL (one
    /// with a scheme) is handed on, so no text can pass for one of the opener's options. False, with the
    /// reason logged, when the URL has no scheme, there is no opener, a bundle names no program of its
    /// own, or the start failed.
    bool open(const platform::URL& url) const;
    /// `open` on a thread of the process's own, so that the caller waits for no part of it: a start
    /// holds its thread until the new program is in place. URLs are opened one after another in the
    /// order asked; what is not opened is logged as by `open`.
    void openSoon(const platform::URL& url) const;

private:
    std::optional<std::string> program_;
};

} // namespace tessary::ui
