/*
 * Checks the accessible announcer and the clipboard pasteboard against a running Qt application.
 * The fixture installs a live announcer as the one behind `Announce` and records the events it
 * hands to its callback, so the tests can compare what was said, by which object and in which
 * role. They cover posting without a window, with an exposed window and after that window is gone.
 */
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/quick/DoingPieces/AccessibleAnnouncer.h"
#include "TessaryUI/quick/FlowShell/ClipboardPasteboard.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessary::ui;

namespace {

// A copy of the event's details, since the event and its interface are not kept after the callback
// returns.
struct Raised {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QAccessible::Role role;
};

/// The live announcer installed for one test, with every accessibility event it raises recorded as a
/// screen reader would read it.
class LiveAnnouncing : public testing::Test {
protected:
    void SetUp() override { Announce::use(&announcer); }
    void TearDown() override
    {
        // The announcer is a member of the fixture, so `Announce` has to let go of it before the
        // fixture is destroyed. The listener goes too, as a test's lambda may capture its local
        // variables.
        Announce::use(nullptr);
        Announce::listener() = nullptr;
    }

    void record(QAccessibleEvent& event)
    {
        // May be null when the object has no accessible interface; the event is then recorded with
        // an empty name and no role.
        QAccessibleInterface* element = event.accessibleInterface();
        events.push_back({event.type(), event.object(), element ? element->text(QAccessible::Name) : QString(),
                          element ? element->role() : QAccessible::NoRole});
    }

    // Other kinds of event are recorded too, so tests count alerts and not the whole list.
    std::vector<Raised> alerts() const
    {
        std::vector<Raised> found;
        for (const Raised& event : events)
            if (event.type == QAccessible::Alert)
                found.push_back(event);
        return found;
    }

    std::vector<Raised> events;
    // Declared after `events`, so it is destroyed first and the list its callback writes to is
    // still there.
    quick::AccessibleAnnouncer announcer{nullptr, [this](QAccessibleEvent& event) { record(event); }};
};

} // namespace

TEST_F(LiveAnnouncing, OnTheApplicationTheAlertStandsAlone)
{
    announcer.post({"Moved 3 items to the Trash", AnnounceTarget::application, Announce::priority});

    const std::vector<Raised> said = alerts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].object, announcer.speaker());
    EXPECT_EQ(said[0].name, QStringLiteral("Moved 3 items to the Trash"));
    EXPECT_EQ(said[0].role, QAccessible::AlertMessage);
    // No window has been shown, so the speaker belongs to none.
    EXPECT_EQ(announcer.speaker()->window(), nullptr);
}

TEST_F(LiveAnnouncing, TheListenerHearsBeforeTheAlertIsRaised)
{
    std::vector<std::string> heard;
    Announce::listener() = [&](const std::string& text) {
        heard.push_back(text);
        // Proves the order: an alert raised before the listener ran would already be in the list.
        EXPECT_TRUE(alerts().empty());
    };
    Announce::post("Done");
    EXPECT_EQ(heard, std::vector<std::string>{"Done"});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].name, QStringLiteral("Done"));
}

TEST_F(LiveAnnouncing, AnOpenWindowHoldsTheHiddenSpeaker)
{
    QQuickWindow window;
    window.resize(200, 100);
    window.show();
    const QDeadlineTimer deadline(5000);
    // Exposure arrives through the event loop, so it is pumped in slices of up to 20 ms for at
    // most 5 seconds.
    while (!window.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(announcer.hasMainWindow());

    Announce::post("Put back");
    Announce::post("");

    const std::vector<Raised> said = alerts();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].name, QStringLiteral("Put back"));
    EXPECT_EQ(said[1].name, QString()) << "an empty text is said too";
    QQuickItem* speaker = announcer.speaker();
    ASSERT_TRUE(speaker);
    EXPECT_EQ(speaker->window(), &window);
    // Zero size keeps the item invisible although it sits in the window's scene.
    EXPECT_EQ(speaker->width(), 0) << "it draws nothing";
    EXPECT_EQ(speaker->height(), 0);

    window.close();
}

TEST_F(LiveAnnouncing, ASpeakerThatWentWithItsWindowIsMadeAgain)
{
    {
        QQuickWindow window;
        window.show();
        const QDeadlineTimer deadline(5000);
        while (!window.isExposed() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Announce::post("First");
    }
    // Destroying the window took the speaker along, and the announcer must report null instead of
    // a dangling pointer.
    EXPECT_EQ(announcer.speaker(), nullptr);
    Announce::post("Second");
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[1].name, QStringLiteral("Second"));
}

TEST(ClipboardPasteboard, WritesPlainTextOverWhatWasThere)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    quick::ClipboardPasteboard pasteboard;
    pasteboard.clearContents();
    // Checked before the new text is set, to show that clearing alone removes "before".
    EXPECT_EQ(clipboard->text(), QString());
    pasteboard.setString("A: in use\nB: protected");
    EXPECT_EQ(clipboard->text(), QStringLiteral("A: in use\nB: protected"));
}
