/*
 * Runs the recording state of a shortcut field and passes finished shortcuts to its owner. start
 * takes over from any other recorder, holds the hot keys and asks the host to listen; press then
 * sorts each key, and stop undoes what start did. The recorders share one pointer to the one that
 * records and one hold on the hot keys, so the old recorder has to stop before the new one takes
 * either.
 */
#include "TessaryUI/ShortcutField/ShortcutRecorder.h"

namespace tessary::ui {

namespace {

ShortcutRecorder* recordingNow = nullptr;

} // namespace

ShortcutRecorder::ShortcutRecorder(Host& host, HotKeys& hotKeys, Change onChange)
    : host_(host), hotKeys_(hotKeys), onChange_(std::move(onChange))
{
}

ShortcutRecorder::~ShortcutRecorder()
{
    stop();
    *alive_ = false;
    if (recordingNow == this)
        recordingNow = nullptr;
}

ShortcutRecorder* ShortcutRecorder::current() { return recordingNow; }

void ShortcutRecorder::setState(bool recording, bool refused)
{
    if (recording_ == recording && refused_ == refused)
        return;
    // Both values are stored before the host is told, so it reads the new ones if it asks from
    // within the call.
    recording_ = recording;
    refused_ = refused;
    host_.stateChanged();
}

void ShortcutRecorder::start()
{
    // Has to come first: the other field's stop releases the same hold that is taken below.
    if (recordingNow && recordingNow != this)
        recordingNow->stop();
    recordingNow = this;
    setState(true, false);
    hotKeys_.hold(HotKeys::recordingHold, true);
    if (!listening_)
        listening_ = host_.listen();
}

void ShortcutRecorder::stop()
{
    // Keeps an idle field, as when it is destroyed, from releasing the hold of another that
    // records.
    if (!recording_ && !listening_)
        return;
    setState(false, refused_);
    host_.stopListening();
    listening_ = false;
    hotKeys_.hold(HotKeys::recordingHold, false);
    if (recordingNow == this)
        recordingNow = nullptr;
}

void ShortcutRecorder::toggle()
{
    if (recording_)
        stop();
    else
        start();
}

void ShortcutRecorder::tellAndStop(const std::optional<Shortcut>& shortcut)
{
    // The owner may destroy this recorder during the call, so the flag and the function are copied
    // to locals that outlive it. Members may be touched afterwards only if the flag is still true.
    const std::shared_ptr<bool> alive = alive_;
    const Change tell = onChange_;
    if (tell)
        tell(shortcut);
    if (*alive)
        stop();
}

void ShortcutRecorder::press(std::optional<std::uint16_t> keyCode, Shortcut::Modifiers modifiers, bool allowAny)
{
    if (!recording_ || !keyCode)
        return;
    const Shortcut::Recording meaning = Shortcut::recording(*keyCode, modifiers, allowAny);
    switch (meaning.kind) {
    case Shortcut::Recording::Kind::waiting:
        return;
    case Shortcut::Recording::Kind::needsModifier:
        // Recording goes on after a refusal, so the next key press can still set a shortcut.
        setState(true, true);
        host_.beep();
        return;
    case Shortcut::Recording::Kind::cancel:
        stop();
        return;
    case Shortcut::Recording::Kind::clear:
        tellAndStop(std::nullopt);
        return;
    case Shortcut::Recording::Kind::set:
        tellAndStop(meaning.shortcut);
        return;
    }
}

void ShortcutRecorder::click(bool inSameWindow, bool onField)
{
    if (recording_ && !(inSameWindow && onField))
        stop();
}

void ShortcutRecorder::clear()
{
    if (onChange_)
        onChange_(std::nullopt);
}

} // namespace tessary::ui
