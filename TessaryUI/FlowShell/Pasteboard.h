#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// Where a piece copies text for the user: the system's general pasteboard, or a recorder in tests.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    /// Empties it; whatever it held is gone.
    virtual void clearContents() = 0;
    /// Puts `text` on it as plain text.
    virtual void setString(const std::string& text) = 0;
};

/// Keeps each step done to it, in order: none for a clear, the text for a write.
class RecordingPasteboard : public Pasteboard {
public:
    void clearContents() override
    {
        steps.emplace_back();
        contents.reset();
    }
    void setString(const std::string& text) override
    {
        steps.emplace_back(text);
        contents = text;
    }

    std::vector<std::optional<std::string>> steps;
    std::optional<std::string> contents;
};

} // namespace tessary::ui
