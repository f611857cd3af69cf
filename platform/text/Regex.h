#pragma once

// Regular expressions in ICU's dialect, the one the Mac's own text services speak: "\b" and "\w"
// follow the Unicode letter, mark and digit classes, "\s" is Unicode white space, and a class may
// hold any character (such as the en dash).

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Regex {
public:
    /// Compiles the pattern. Patterns are written in the code, so one that does not compile stops
    /// the program.
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    /// True when some part of the text matches. The text is read where it lies, invalid UTF-8 as
    /// U+FFFD. Safe from any thread.
    bool isFound(std::string_view text) const;
    /// The text with every match replaced by `replacement`, taken literally ("$1" is no reference).
    /// Invalid UTF-8 in the text is read as U+FFFD. Safe from any thread.
    std::string replacingAll(std::string_view text, std::string_view replacement) const;

private:
    struct Pattern;
    std::unique_ptr<Pattern> pattern_;
};

} // namespace platform
