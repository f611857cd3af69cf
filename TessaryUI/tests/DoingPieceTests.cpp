/*
 * Exercises announcements, the slider's arithmetic, section captions, tick boxes and the undo
 * line. Announcements go through process-wide settings, so the fixture installs a recorder before
 * each test and removes it and the listener afterwards. The undo line tests build on that fixture
 * and add a clock moved by hand, which lets a six-second note expire without waiting. A note set
 * on a line is announced through the recorder, its timer runs on the clock, and its callback
 * counts undos. The slider, caption and tick box tests work on returned values and need no
 * fixture.
 */
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/DoingPieces/UndoLine.h"
#include "TessaryUI/Glass/GlassSlider.h"
#include "TessaryUI/Glass/SectionLabel.h"
#include "TessaryUI/LookPieces/TickBox.h"

#include "TessaryKit/text/Copy.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessary::ui;
using tessary::TickState;

namespace {

/// The process's announcer and listener for one test, both put back to none after it.
struct Announcing : ::testing::Test {
    RecordingAnnouncer recorder;
    std::vector<std::string> heard;

    // The announcer is handed over as a raw pointer to a member of this fixture, so it must be
    // taken back before the fixture goes.
    void SetUp() override { Announce::use(&recorder); }
    void TearDown() override
    {
        Announce::use(nullptr);
        // The listeners in these tests capture the fixture or locals by reference. One left in
        // place would be called by a later test with those references dangling.
        Announce::listener() = nullptr;
    }
};

} // namespace

TEST_F(Announcing, ListenerHearsEachTextOnceBeforeItIsPosted)
{
    // Starts at a value that no expected outcome has, so a listener that never ran cannot pass for
    // one that ran before the post.
    std::size_t postedWhenHeard = 99;
    Announce::listener() = [&](const std::string& text) {
        heard.push_back(text);
        // The number of posts at this moment shows the order: 0 means the listener was called
        // before the text reached the recorder.
        postedWhenHeard = recorder.posts.size();
    };

    Announce::post("");

    EXPECT_EQ(heard, std::vector<std::string>{""}) << "an empty text is not filtered";
    EXPECT_EQ(postedWhenHeard, 0u);
    ASSERT_EQ(recorder.posts.size(), 1u) << "posted all the same";
    EXPECT_EQ(recorder.posts[0], (Announcement{"", AnnounceTarget::application, 90}));
}

TEST_F(Announcing, PostsOnTheMainWindowWhenOneIsOpen)
{
    const std::string longText(2000, 'x');
    // The target is chosen at each post. The flag is switched between posts, and the third text
    // goes to the application although the earlier ones went to the window.
    recorder.windowOpen = true;
    Announce::post("Moved 3 items to the Trash");
    Announce::post(longText);
    recorder.windowOpen = false;
    Announce::post("Put back");

    ASSERT_EQ(recorder.posts.size(), 3u);
    EXPECT_EQ(recorder.posts[0], (Announcement{"Moved 3 items to the Trash", AnnounceTarget::mainWindow, 90}));
    EXPECT_EQ(recorder.posts[1].text, longText) << "no text is shortened";
    EXPECT_EQ(recorder.posts[2], (Announcement{"Put back", AnnounceTarget::application, 90}));
}

TEST_F(Announcing, WithoutAnAnnouncerOnlyTheListenerHears)
{
    // Undoes what SetUp installed. The recorder still exists, so its empty list proves that the
    // text did not reach it.
    Announce::use(nullptr);
    Announce::listener() = [&](const std::string& text) { heard.push_back(text); };
    Announce::post("Done");
    EXPECT_EQ(heard, std::vector<std::string>{"Done"});
    EXPECT_TRUE(recorder.posts.empty());
}

TEST_F(Announcing, ListenerThatClearsItselfWhileItRunsIsSafe)
{
    Announce::listener() = [&](const std::string& text) {
        // Assigning here replaces the stored function while its own body is still running. The
        // next line still uses a captured reference, so the closure being run has to outlive the
        // assignment, for instance by being called through a copy.
        Announce::listener() = nullptr;
        heard.push_back(text);
    };
    Announce::post("One");
    Announce::post("Two");
    EXPECT_EQ(heard, std::vector<std::string>{"One"});
    // Both texts are posted even though the second one has no listener left.
    EXPECT_EQ(recorder.posts.size(), 2u);
}

TEST(GlassSliderRange, KeysAndAdjustmentsStepToWholeMultiplesWithinTheRange)
{
    struct Case {
        GlassSliderRange range;
        double value;
        int steps;
        // Holds nullopt where nothing may be written, as for a value that is not a number.
        std::optional<double> written;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A step adds the step size, rounds to a multiple of it and clamps last. In the {1, 10, 2} row
    // multiples are counted from zero, not from the lower bound, so 1 + 2 = 3 becomes 4. The
    // bounds themselves need not be multiples: 1 is still reachable through the clamp.
    const Case cases[] = {
        {{0, 100, 5}, 12, 1, 15},    // 17 rounds to the nearest multiple of 5
        {{0, 100, 5}, 12, -1, 5},    // 7 rounds to 5
        {{0, 100, 5}, 100, 1, 100},  // lowered to the upper bound
        {{0, 100, 5}, 0, -1, 0},     // raised to the lower bound
        {{0, 100, 5}, 250, -1, 100}, // a value outside the range comes back inside
        {{1, 10, 2}, 1, 1, 4},       // 3 / 2 = 1.5 rounds away from zero: multiples count from zero
        {{0, 100, 5}, nan, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.range.stepped(c.value, c.steps), c.written) << c.value << " by " << c.steps;
}

TEST(GlassSliderRange, DragWritesTheSteppedValueUnderThePointer)
{
    const GlassSliderRange range{1, 10, 2};
    // The knob is 16 wide, so a track of 116 leaves 100 of travel, starting at 8. A pointer at 0
    // is at -8 / 100, which gives 1 - 0.72 = 0.28. That rounds to 0 and is raised to 1 only
    // afterwards.
    EXPECT_EQ(range.valueAt(0, 116), 1) << "the rounded 0 is raised to the lower bound";
    EXPECT_EQ(range.valueAt(8, 116), 2) << "at the knob's centre, 1 rounds up to 2";
    EXPECT_EQ(range.valueAt(108, 116), 10);
    EXPECT_EQ(range.valueAt(500, 116), 10);
    // (60 - 8) / 100 = 0.52 of the way gives 1 + 0.52 * 9 = 5.68. Divided by 2 that is 2.84, which
    // rounds to 3 steps, so 6.
    EXPECT_EQ(range.valueAt(60, 116), 6);

    // A width of 16 leaves no travel to divide by and smaller ones leave a negative amount. NaN
    // fails in its own way, since it compares false with every number.
    for (double width : {16.0, 8.0, 0.0, -4.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(range.valueAt(8, width), std::nullopt) << "nothing is written on a track " << width << " wide";
    EXPECT_EQ(range.valueAt(std::numeric_limits<double>::infinity(), 116), std::nullopt);
}

TEST(GlassSliderRange, KnobSitsAlongTheRailAndNeverAtANonFiniteOffset)
{
    const GlassSliderRange range{0, 100, 5};
    EXPECT_DOUBLE_EQ(range.knobOffset(116, 0), 0);
    // The offset is measured along the same 100 of travel, so on a 0 to 100 range it equals the
    // value.
    EXPECT_DOUBLE_EQ(range.knobOffset(116, 50), 50);
    EXPECT_DOUBLE_EQ(range.knobOffset(116, 100), 100);
    EXPECT_DOUBLE_EQ(range.knobOffset(116, 150), 150) << "outside the range, outside the rail";
    EXPECT_DOUBLE_EQ(range.knobOffset(0, 50), 0);
    // A NaN value falls back to offset 0, so layout never receives a position that is not a
    // number.
    EXPECT_DOUBLE_EQ(range.knobOffset(116, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(SectionLabel, CapitalisesByTheSameMappingUnderEveryLocale)
{
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // Turkish capitalises a plain i to a dotted capital İ, so a mapping that followed the default
    // locale would not give ISTANBUL here.
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(SectionLabelSpec::caption("istanbul"), "ISTANBUL");
    EXPECT_EQ(SectionLabelSpec::caption("Skipped items"), "SKIPPED ITEMS");
    EXPECT_EQ(SectionLabelSpec::caption("straße"), "STRASSE") << "the full mapping, not letter for letter";
    EXPECT_EQ(SectionLabelSpec::caption(""), "");
    // The default locale belongs to the whole process, so it is put back before later checks and
    // tests run.
    icu::Locale::setDefault(before, status);

    const SectionLabelSpec label = sectionLabelSpec();
    EXPECT_EQ(label.font, Font::labelSmall);
    EXPECT_DOUBLE_EQ(label.tracking, 0.6);
    EXPECT_EQ(label.color, Ink::tertiary());
    EXPECT_TRUE(label.isHeading);
}

TEST(TickBox, MarkFollowsTheStateAndOnlyTheUntickedBorderFollowsEnabled)
{
    const Accent accent;
    using Glyph = TickBoxMarkSpec::Glyph;
    struct Case {
        TickState state;
        bool enabled;
        Gradient fill;
        Color border;
        double borderWidth;
        Glyph glyph;
    };
    // The fill and border are the same for a mixed box whether enabled or not; its dimming is left
    // to the box's opacity. Only the unticked border swaps its ink, from tertiary to primary when
    // disabled, with 0.75 opacity in both cases.
    const Case cases[] = {
        {TickState::on, true, accent.gradient(), Color(0xFFFFFF, 0.25), 1, Glyph::checkmark},
        {TickState::mixed, true, accent.gradient(), Color(0xFFFFFF, 0.25), 1, Glyph::dash},
        {TickState::mixed, false, accent.gradient(), Color(0xFFFFFF, 0.25), 1, Glyph::dash},
        {TickState::off, true, Gradient::solid(Surface::control()), Ink::tertiary().opacity(0.75), 1.25, Glyph::none},
        {TickState::off, false, Gradient::solid(Surface::control()), Ink::primary().opacity(0.75), 1.25, Glyph::none},
    };
    for (const Case& c : cases) {
        const TickBoxMarkSpec mark = tickBoxMark(c.state, c.enabled, accent);
        SCOPED_TRACE(tessary::Copy::tickState(c.state) + (c.enabled ? "" : ", disabled"));
        EXPECT_EQ(mark.fill, c.fill);
        EXPECT_EQ(mark.border, c.border);
        EXPECT_DOUBLE_EQ(mark.borderWidth, c.borderWidth);
        EXPECT_EQ(mark.glyph, c.glyph);
        EXPECT_EQ(mark.glyphColor, Ink::onAccent());
        EXPECT_EQ(mark.size, (Size{17, 17}));
    }
}

// A disabled box reads fainter than the boxes beside it that take clicks, ticked or not, in both
// appearances: its border ink is stronger, so the box is dimmed whole.
TEST(TickBox, ADisabledBoxReadsFainterThanAnEnabledOne)
{
    const Accent accent;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const TickState state : {TickState::off, TickState::on, TickState::mixed}) {
            // The four fields are the label, the state, whether it is enabled and the click
            // handler. The handler may stay empty here because nothing clicks these boxes.
            const TickBox enabled{std::nullopt, state, true, {}};
            const TickBox disabled{std::nullopt, state, false, {}};
            // What reaches the eye is the border's alpha in the given appearance times the opacity
            // of the whole box. Comparing border inks alone would rank an unticked disabled box
            // wrongly, as its ink is the stronger one.
            const auto strength = [&](const TickBox& box) {
                return tickBoxMark(box.state, box.enabled, accent).border.resolved(scheme).alpha * box.opacity();
            };
            SCOPED_TRACE(tessary::Copy::tickState(state) + (scheme == ColorScheme::dark ? ", dark" : ", light"));
            EXPECT_LT(strength(disabled), strength(enabled));
        }
    }
}

TEST(TickBox, HandsEachClickToItsOwnerUnlessDisabled)
{
    int toggles = 0;
    TickBox mixed{"Caches", TickState::mixed, true, [&] { ++toggles; }};
    // The click only calls the handler; the box does not change its own state. Mixed counts as not
    // selected, so the partly ticked state is told through the accessibility value alone.
    mixed.click();
    EXPECT_EQ(toggles, 1) << "a partly ticked box toggles once";
    EXPECT_FALSE(mixed.isSelected());
    EXPECT_EQ(mixed.accessibilityValue(), "Some ticked");

    TickBox disabled{std::nullopt, TickState::off, false, [&] { ++toggles; }};
    disabled.click();
    // The count stays at 1 because a disabled box drops the click before it reaches the handler.
    EXPECT_EQ(toggles, 1);

    // The arguments are the ticked flag, enabled and the handler. The flag maps to on or off, so a
    // box made this way never starts as mixed.
    const TickBox ticked = TickBox::forBool(true, true, [&] { ++toggles; });
    EXPECT_EQ(ticked.state, TickState::on);
    EXPECT_FALSE(ticked.label);
    EXPECT_TRUE(ticked.isSelected());
    EXPECT_EQ(ticked.accessibilityValue(), "Ticked");
    EXPECT_EQ(TickBox::forBool(false, true, {}).accessibilityValue(), "Not ticked");

    const Animation reduced = TickBox::animation(true);
    EXPECT_EQ(reduced.kind, Animation::Kind::timing);
    EXPECT_DOUBLE_EQ(reduced.timing.duration, 0.15);
    EXPECT_EQ(reduced.timing.curve, tessary::motion::Curve::easeInOut());
    EXPECT_EQ(TickBox::animation(false), Motion::standard(false));
}

namespace {

/// An undo line on a clock moved by hand, with what it says recorded.
struct UndoLineTest : Announcing {
    // Shared with each undo line under test. Time stands still until a test calls advance, and
    // pending() tells how many timers are left.
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    int undone = 0;

    // The callback captures the fixture, so a note must not be undone after the test has ended.
    // Each call builds a new note, even for a text used before.
    UndoNote note(const std::string& text)
    {
        return UndoNote(text, [this] { ++undone; });
    }
    std::vector<std::string> said() const
    {
        std::vector<std::string> texts;
        for (const Announcement& post : recorder.posts)
            texts.push_back(post.text);
        return texts;
    }
};

} // namespace

TEST_F(UndoLineTest, NoteLeavesSixSecondsAfterItCameAndAReplacingNoteGetsItsOwnSix)
{
    // The second argument makes the line answer Command-Z and the third makes it reserve a band
    // for the note. Both are off here, so only the timing is tested.
    UndoLine line(clock, false, false);
    line.setNote(note("A"));
    clock->advance(5.5);
    EXPECT_TRUE(line.note());
    clock->advance(0.5);
    EXPECT_FALSE(line.note()) << "gone at 6 s";

    line.setNote(note("A"));
    clock->advance(3);
    line.setNote(note("B"));
    // Six seconds have now passed since the second A, when its timer would have fired, but B is
    // only three seconds old. Another 2.5 brings B to 5.5 and the last 0.5 to 6.
    clock->advance(3);
    ASSERT_TRUE(line.note()) << "A's time does not clear B";
    EXPECT_EQ(line.note()->text, "B");
    clock->advance(2.5);
    EXPECT_TRUE(line.note());
    clock->advance(0.5);
    EXPECT_FALSE(line.note()) << "B gone 6 s after it came";
    EXPECT_EQ(clock->pending(), 0u);
    EXPECT_EQ(said(), (std::vector<std::string>{"A", "A", "B"})) << "the replacing note is said too";
    EXPECT_EQ(undone, 0);
}

TEST_F(UndoLineTest, StoringTheSameNoteAgainNeitherSaysItNorRestartsItsTime)
{
    UndoLine line(clock, false, false);
    const UndoNote a = note("A");
    line.setNote(a);
    clock->advance(4);
    // The same note object is stored a second time after 4 s. The next 2 s complete the first six;
    // a restarted timer would have kept the note until 10 s.
    line.setNote(a);
    clock->advance(2);
    EXPECT_FALSE(line.note());
    EXPECT_EQ(said(), std::vector<std::string>{"A"});
}

TEST_F(UndoLineTest, UndoClearsTheNoteFirstThenTakesTheStepBackOnce)
{
    UndoLine line(clock, false, false);
    bool clearedFirst = false;
    line.setNote(UndoNote("Hid Safari", [&] {
        // Looks at the line from inside the callback. The note must be gone by then, so that a
        // callback that looks at the line or sets a new note does not meet the old one.
        clearedFirst = !line.note();
        ++undone;
    }));
    line.undo();
    EXPECT_TRUE(clearedFirst);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(clock->pending(), 0u) << "the timer is cancelled";
    line.undo();
    EXPECT_EQ(undone, 1) << "nothing shows, nothing to undo";
}

TEST_F(UndoLineTest, CommandZUndoesOnlyWhenTheLineAnswersIt)
{
    UndoLine quiet(clock, false, false);
    quiet.setNote(note("A"));
    // False reports that nothing was undone, and the note stays up for its normal time.
    EXPECT_FALSE(quiet.commandZPressed());
    EXPECT_TRUE(quiet.note());
    EXPECT_EQ(undone, 0);

    UndoLine answering(clock, true, false);
    EXPECT_FALSE(answering.commandZPressed()) << "no note shows";
    answering.setNote(note("B"));
    EXPECT_TRUE(answering.commandZPressed());
    EXPECT_FALSE(answering.note());
    EXPECT_EQ(undone, 1);
}

TEST_F(UndoLineTest, OffscreenNoteIsNotSaidAndStillLeaves)
{
    UndoLine line(clock, false, false);
    // Set before the note, because a note is announced at the moment it is set. Being offscreen
    // silences it but does not stop its timer.
    line.setOffscreen(true);
    line.setNote(note("A"));
    clock->advance(6);
    EXPECT_FALSE(line.note());
    EXPECT_TRUE(recorder.posts.empty());
}

TEST_F(UndoLineTest, ReservedBandShowsOnlyWithANote)
{
    UndoLine line(clock, false, true);
    int changes = 0;
    line.onChange([&] { ++changes; });
    // Reserving the band adds no inset by itself; the 60 appears with the note and goes with it.
    EXPECT_EQ(line.contentBottomInset(), 0);
    line.setNote(note("A"));
    EXPECT_EQ(line.contentBottomInset(), 60);
    clock->advance(6);
    EXPECT_EQ(line.contentBottomInset(), 0);
    // One change for the note's arrival and one for its expiry.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(UndoLine(clock, false, false).contentBottomInset(), 0);
}

TEST_F(UndoLineTest, TimerOfALineThatWentDoesNothing)
{
    {
        // The inner block destroys the line while its note still has all six seconds left. Pending
        // must already be 0 before the clock moves, so the timer is cancelled on destruction and
        // not merely ignored when it fires.
        UndoLine line(clock, false, false);
        line.setNote(note("A"));
    }
    EXPECT_EQ(clock->pending(), 0u);
    clock->advance(6);
    EXPECT_EQ(undone, 0);
}
