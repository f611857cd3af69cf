#pragma once

#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"
#include "platform/base/UUID.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessary::ui {

/// One undoable step: the sentence shown and said, and how to take the step back. Two notes are the same
/// note exactly when their identifiers are, and every note made is a new one.
struct UndoNote {
    UndoNote(std::string text, std::function<void()> undo);

    platform::UUID id;
    std::string text;
    std::function<void()> undo;

    friend bool operator==(const UndoNote& a, const UndoNote& b) { return a.id == b.id; }
};

/// The rules of the undo line: a short-lived card at the bottom of a window that tells what just happened
/// and offers Undo. It holds its owner's note. Each note that comes on screen is said to the screen reader
/// (unless the window is offscreen) and leaves by itself 6 seconds after it came; a note that replaces a
/// shown one is said and timed on its own, and the timer of one note never clears another.
class UndoLine {
public:
    static constexpr double hideDelay = 6;
    /// The band the line takes at the bottom of the content when it reserves room of its own.
    static constexpr double reservedHeight = 60;

    /// `commandZ`: whether Command-Z undoes while the line shows. `reserves`: whether the line takes room
    /// of its own below the content, or floats over it.
    UndoLine(std::shared_ptr<Scheduler> clock, bool commandZ, bool reserves);
    ~UndoLine();
    UndoLine(const UndoLine&) = delete;
    UndoLine& operator=(const UndoLine&) = delete;

    const std::optional<UndoNote>& note() const { return note_; }
    /// The owner stores, replaces or clears the note.
    void setNote(std::optional<UndoNote> note);
    /// Called after every change of the note, the owner's own too.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    /// While true, notes that come on screen are not said, and still leave after 6 seconds.
    void setOffscreen(bool offscreen) { offscreen_ = offscreen; }

    /// The Undo button: clears the note first, then takes the shown note's step back once.
    void undo();
    /// Command-Z: undoes like the button when the line answers it and shows a note; whether it did.
    bool commandZPressed();
    bool answersCommandZ() const { return commandZ_ && note_.has_value(); }

    void setCommandZ(bool commandZ) { commandZ_ = commandZ; }
    bool reserves() const { return reserves_; }
    void setReserves(bool reserves) { reserves_ = reserves; }
    /// How far above the bottom the content ends: the line's band while it reserves room and shows a note.
    double contentBottomInset() const { return reserves_ && note_ ? reservedHeight : 0; }

private:
    void expire(const platform::UUID& id);
    void cancelTimer();

    std::shared_ptr<Scheduler> clock_;
    bool commandZ_;
    bool reserves_;
    bool offscreen_ = false;
    std::optional<UndoNote> note_;
    std::optional<Scheduler::Token> timer_;
    std::function<void()> changed_;
    /// Cleared when the line goes, so that a timer that outlives it does nothing.
    std::shared_ptr<UndoLine*> self_;
};

/// What the undo line's card is drawn with: the undo symbol in the accent ink, the sentence on at most two
/// lines, and a rounded card in the window's gradient with a shadow that is deeper in the dark.
struct UndoLineCardLook {
    static constexpr const char* symbol = "arrow.uturn.backward";
    FontToken symbolFont{12, FontWeight::semibold, FontDesign::standard};
    Color symbolColor;
    FontToken textFont = Font::bodyText;
    Color textColor;
    int maxLines = 2;
    double spacing = 12;
    double minSpacer = 8;
    double leadingPadding = 16;
    double trailingPadding = 8;
    double verticalPadding = 8;
    double maxWidth = 420;
    Shape shape = Shape::roundedRectangle(18);
    Gradient fill;
    Color stroke;
    double strokeWidth = 1;
    Shadow shadow;
    /// Around the line: on its sides when it reserves a band, on every side when it floats.
    double margin = 16;

    friend bool operator==(const UndoLineCardLook&, const UndoLineCardLook&) = default;
};

UndoLineCardLook undoLineCardLook(const Accent& accent, ColorScheme scheme);

} // namespace tessary::ui
