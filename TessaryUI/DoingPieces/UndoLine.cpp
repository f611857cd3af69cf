#include "TessaryUI/DoingPieces/UndoLine.h"

#include "TessaryUI/DoingPieces/Announce.h"

namespace tessary::ui {

UndoNote::UndoNote(std::string text, std::function<void()> undo)
    : id(platform::UUID::random()), text(std::move(text)), undo(std::move(undo))
{
}

UndoLine::UndoLine(std::shared_ptr<Scheduler> clock, bool commandZ, bool reserves)
    : clock_(std::move(clock)), commandZ_(commandZ), reserves_(reserves), self_(std::make_shared<UndoLine*>(this))
{
}

UndoLine::~UndoLine()
{
    *self_ = nullptr;
    cancelTimer();
}

void UndoLine::setNote(std::optional<UndoNote> note)
{
    const bool sameNote = note_ && note && *note_ == *note;
    note_ = std::move(note);
    if (!note_) {
        // The card leaves: a note shown again later gets its full 6 seconds.
        cancelTimer();
    } else if (!sameNote) {
        // Said and timed per note, not per line: a note that replaces a shown one is said and leaves too.
        if (!offscreen_)
            Announce::post(note_->text);
        cancelTimer();
        std::weak_ptr<UndoLine*> line = self_;
        timer_ = clock_->after(hideDelay, [line, id = note_->id] {
            if (auto alive = line.lock(); alive && *alive)
                (*alive)->expire(id);
        });
    }
    if (changed_)
        changed_();
}

void UndoLine::expire(const platform::UUID& id)
{
    timer_.reset();
    if (note_ && note_->id == id)
        setNote(std::nullopt);
}

void UndoLine::undo()
{
    if (!note_)
        return;
    // The copy taken before the note is cleared, as the owner may store another in the meantime.
    std::function<void()> step = note_->undo;
    setNote(std::nullopt);
    if (step)
        step();
}

bool UndoLine::commandZPressed()
{
    if (!answersCommandZ())
        return false;
    undo();
    return true;
}

void UndoLine::cancelTimer()
{
    if (timer_)
        clock_->cancel(*timer_);
    timer_.reset();
}

UndoLineCardLook undoLineCardLook(const Accent& accent, ColorScheme scheme)
{
    UndoLineCardLook look;
    look.symbolColor = accent.ink;
    look.textColor = Ink::primary();
    look.fill = {Surface::windowTop(), Surface::windowBottom()};
    look.stroke = Surface::cardStroke();
    look.shadow = {Color(0x000000, scheme == ColorScheme::dark ? 0.4 : 0.14), 14, 0, 6};
    return look;
}

} // namespace tessary::ui
