/*
 * Drives the text fields, the find request and the empty search result from QML source text and
 * checks what a user or a screen reader would get. Tests that need typing or clicking go through
 * Shown, which puts the made item into a window and waits for keyboard focus; input then enters at
 * the window and the outcome is read back from QML properties. The find tests also share
 * findRequest(), one object for the whole process, so a request must carry its window for the
 * right field to answer. Items are detached from a window before that window is destroyed.
 */
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/quick/FieldPieces/StandardMenus.h"
#include "TessaryUI/quick/LookPieces/EmptyStateStyle.h"
#include "TessaryUI/quick/LookPieces/GlassFieldStyle.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using tessary::ui::quick::FindRequest;
using tessary::ui::quick::WindowReader;
using tessary::ui::quick::StandardMenus::findRequest;

namespace {

/// A window on screen holding what the QML text makes; the made object is `root`.
struct Shown {
    explicit Shown(const QByteArray& qml)
    {
        object = fixture.make(qml);
        root = qobject_cast<QQuickItem*>(object.get());
        // When the QML fails to build or its top object is not an item, root stays null and the
        // window is never shown. Callers therefore assert on root first and print the fixture's
        // errors.
        if (!root)
            return;
        window.resize(320, 200);
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        // Showing and activating a window complete later in the event loop. Key presses and active
        // focus depend on the window being the focus window, so the constructor holds until then.
        waitUntil([&] { return window.isExposed() && QGuiApplication::focusWindow() == &window; });
    }
    ~Shown()
    {
        // The item goes before its window, as it would when a view closes.
        if (root)
            root->setParentItem(nullptr);
    }
    // Gives null both for an unknown name and for an object that is not a visual item.
    QQuickItem* find(const char* name) const { return qobject_cast<QQuickItem*>(QmlFixture::find(root, name)); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the window, not to an item, so shortcuts and the focus item get it by
        // the usual route.
        QTest::keyClick(&window, key, modifiers);
    }

    // Members are destroyed in reverse order: the window first, then the made object, then the
    // fixture that made it. Keep this order when adding members.
    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

// passedOn counts the key presses that no child accepted and that so climbed to the page. Control
// and Shift are left out because a simulated Ctrl+F also sends a press of Control itself, which
// would be counted too.
const QByteArray findPage = R"(
import QtQuick
import TessaryUI
Item {
    width: 300; height: 160
    property int passedOn: 0
    Keys.onPressed: (event) => { if ([Qt.Key_Control, Qt.Key_Shift].indexOf(event.key) < 0) passedOn++ }
    FindField { objectName: "find"; prompt: "Search"; width: 240; list: rows }
    FocusScope { objectName: "rows"; id: rows; y: 40; width: 240; height: 100 }
}
)";

// The same page with no list set on the field, so there is nowhere to hand the keyboard.
const QByteArray loneFindPage = R"(
import QtQuick
import TessaryUI
Item {
    width: 300; height: 160
    property int passedOn: 0
    Keys.onPressed: (event) => { if ([Qt.Key_Control, Qt.Key_Shift].indexOf(event.key) < 0) passedOn++ }
    FindField { objectName: "find"; prompt: "Search"; width: 240 }
}
)";

} // namespace

TEST(GlassFieldView, ClearButtonShowsWithTextReadsClearSearchAndEmptiesTheText)
{
    Shown page("import QtQuick\nimport TessaryUI\nGlassField { width: 200; prompt: \"Name\" }");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    QQuickItem* clear = page.find("glassFieldClear");
    QQuickItem* input = page.find("glassFieldInput");
    ASSERT_TRUE(clear && input);
    EXPECT_FALSE(clear->isVisible());
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(input);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Name")) << "the prompt names a field without a label";
    page.root->setProperty("label", QStringLiteral("Your name"));
    // The interface fetched earlier is asked again, so the name must follow the label as it
    // changes, and the label wins over the prompt.
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Your name"));

    page.root->setProperty("text", QStringLiteral("abc"));
    ASSERT_TRUE(clear->isVisible());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(clear);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Clear Search"));

    // The click takes window coordinates, so the button's centre is mapped from its own
    // coordinates to the scene.
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint());
    EXPECT_EQ(page.root->property("text").toString(), QString());
    EXPECT_FALSE(clear->isVisible());
}

TEST(GlassFieldView, ReturnSubmitsOnceAndTheBorderFollowsTheFocus)
{
    Shown page("import QtQuick\nimport TessaryUI\n"
               "GlassField { width: 200; prompt: \"Name\"; property int sent: 0; onSubmitted: sent++ }");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    // With an empty name this takes the first direct child object of the field, so the style
    // object has to be that child. Otherwise "look" would be missing and the width would come from
    // a default-made look.
    QObject* style = page.root->findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(style);
    // Reads the look anew on each call, since the value is a copy that would not follow a focus
    // change.
    const auto borderWidth = [&] {
        return style->property("look").value<tessary::ui::quick::GlassFieldStyleLook>().borderWidth;
    };
    EXPECT_EQ(borderWidth(), 1);
    EXPECT_FALSE(page.root->property("fieldFocused").toBool());
    QMetaObject::invokeMethod(page.root, "focusField");
    EXPECT_TRUE(page.root->property("fieldFocused").toBool());
    EXPECT_EQ(borderWidth(), 1.5);
    page.key(Qt::Key_A);
    page.key(Qt::Key_Return);
    EXPECT_EQ(page.root->property("text").toString(), QStringLiteral("a"));
    // The count shows that Return submitted exactly once, while the text above shows it added
    // nothing to the "a".
    EXPECT_EQ(page.root->property("sent").toInt(), 1);
    QMetaObject::invokeMethod(page.root, "releaseFocus");
    EXPECT_EQ(borderWidth(), 1);
}

TEST(GlassFieldView, ControlBackspaceAndDeleteTakeAWordHereNotTheWindowsShortcut)
{
    // A window's command on the same keys (Uninstall on Control-Backspace) must not run while the user
    // edits the text: the field keeps the keys, and the word goes.
    const std::pair<const char*, Qt::Key> cases[] = {
        {"GlassField", Qt::Key_Backspace},
        {"FindField", Qt::Key_Backspace},
        {"GlassField", Qt::Key_Delete},
        {"FindField", Qt::Key_Delete},
    };
    // Each case gets its own page, so the text is whole and fired starts at 0.
    for (const auto& [field, key] : cases) {
        Shown page(
            QByteArray("import QtQuick\nimport TessaryUI\nItem { width: 300; height: 100; property int fired: 0\n"
                       "Shortcut { sequences: [\"Ctrl+Backspace\", \"Ctrl+Delete\"]; onActivated: fired++ }\n") +
            field + " { objectName: \"field\"; width: 240; text: \"Foo Bar Baz\" } }");
        ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
        QQuickItem* input = page.find("glassFieldInput");
        ASSERT_TRUE(input);
        QMetaObject::invokeMethod(page.find("field"), "focusField");
        ASSERT_TRUE(input->hasActiveFocus());
        // Backspace from the end, Delete from the start.
        input->setProperty("cursorPosition", key == Qt::Key_Backspace ? 11 : 0);
        page.key(key, Qt::ControlModifier);
        const QString text = page.find("field")->property("text").toString();
        // Backspace must leave exactly "Foo Bar ", with its trailing space. For Delete both "Bar
        // Baz" and " Bar Baz" pass, so the space after the removed word may go or stay.
        if (key == Qt::Key_Backspace)
            EXPECT_EQ(text, QStringLiteral("Foo Bar ")) << field;
        else
            EXPECT_TRUE(!text.startsWith(QStringLiteral("Foo")) && text.endsWith(QStringLiteral("Bar Baz")))
                << field << ": " << text.toStdString();
        EXPECT_EQ(page.root->property("fired").toInt(), 0) << field;

        // Away from the field the keys are the window's again.
        QMetaObject::invokeMethod(page.find("field"), "releaseFocus");
        page.key(key, Qt::ControlModifier);
        // Also proves that the shortcut works in this window, so the 0 above means the field held
        // the key back.
        EXPECT_EQ(page.root->property("fired").toInt(), 1) << field;
    }
}

TEST(FindFieldView, EscapeClearsThenHandsTheKeyboardToTheList)
{
    Shown page(findPage);
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    QQuickItem* find = page.find("find");
    QQuickItem* rows = page.find("rows");
    ASSERT_TRUE(find && rows);
    page.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(find->property("fieldFocused").toBool()) << "Command-F focuses the field";
    page.key(Qt::Key_A);
    page.key(Qt::Key_B);
    page.key(Qt::Key_C);
    EXPECT_EQ(find->property("text").toString(), QStringLiteral("abc"));

    // The field has text, so this Escape only empties it; the next one finds it empty and moves
    // the focus to the list.
    page.key(Qt::Key_Escape);
    EXPECT_EQ(find->property("text").toString(), QString());
    EXPECT_TRUE(find->property("fieldFocused").toBool()) << "the first Escape keeps the focus";
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(find->property("fieldFocused").toBool());
    EXPECT_TRUE(rows->hasActiveFocus());

    QMetaObject::invokeMethod(find, "focusField");
    page.key(Qt::Key_Down);
    EXPECT_TRUE(rows->hasActiveFocus()) << "Down hands over at once";
    // Covers the whole test: Ctrl+F, the letters, both Escapes and Down were all used up before
    // reaching the page.
    EXPECT_EQ(page.root->property("passedOn").toInt(), 0);
}

TEST(FindFieldView, WithoutAListEscapeIsKeptAndDownPassesOn)
{
    Shown page(loneFindPage);
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    QQuickItem* find = page.find("find");
    ASSERT_TRUE(find);
    QMetaObject::invokeMethod(find, "focusField");
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(find->property("fieldFocused").toBool()) << "an empty field gives up the keyboard";
    EXPECT_EQ(page.root->property("passedOn").toInt(), 0) << "Escape went no further";
    // Escape has just taken the focus away, so the field needs it back before Down can be tried on
    // it.
    QMetaObject::invokeMethod(find, "focusField");
    page.key(Qt::Key_Down);
    EXPECT_TRUE(find->property("fieldFocused").toBool());
    EXPECT_EQ(page.root->property("passedOn").toInt(), 1) << "Down passed on";
}

TEST(FindFieldView, FindRequestFocusesOnlyTheFieldOfTheWindowItNames)
{
    Shown first(loneFindPage);
    Shown second(loneFindPage);
    ASSERT_TRUE(first.root && second.root) << first.fixture.errors.toStdString();
    QQuickItem* firstFind = first.find("find");
    QQuickItem* secondFind = second.find("find");
    const auto focused = [](QQuickItem* find) { return find->property("fieldFocused").toBool(); };

    findRequest().post(nullptr);
    // post accepts a plain QObject, so a caller can hand it something that is not a window; no
    // field may answer that.
    QObject notAWindow;
    findRequest().post(&notAWindow);
    EXPECT_FALSE(focused(firstFind) || focused(secondFind)) << "no window, or no window at all";

    findRequest().post(&second.window);
    EXPECT_FALSE(focused(firstFind)) << "a Find in one window never takes the keyboard in another";
    EXPECT_TRUE(focused(secondFind));

    // Out of its window a field hears no Find; moved to the second window, the first field listens for
    // that window only.
    secondFind->setParentItem(nullptr);
    EXPECT_EQ(secondFind->findChild<WindowReader*>()->window(), nullptr);
    // setParentItem changes only the visual parent. The first page still owns this field, although
    // it now sits in the second window.
    firstFind->setParentItem(second.root);
    findRequest().post(&first.window);
    EXPECT_FALSE(focused(firstFind));
    findRequest().post(&second.window);
    EXPECT_TRUE(focused(firstFind));
}

TEST(FindFieldView, FindRequestBeforeTheFieldHasAWindowDoesNothing)
{
    QmlFixture qml;
    std::unique_ptr<QObject> find = qml.make("import QtQuick\nimport TessaryUI\nFindField { prompt: \"Search\" }");
    ASSERT_TRUE(find) << qml.errors.toStdString();
    QQuickWindow window;
    window.show();
    // The window is real and shown, so the only thing this request lacks is a field inside the
    // window.
    findRequest().post(&window);
    EXPECT_FALSE(find->property("fieldFocused").toBool());
    auto* field = qobject_cast<QQuickItem*>(find.get());
    field->setParentItem(window.contentItem());
    findRequest().post(&window);
    EXPECT_TRUE(find->property("fieldFocused").toBool()) << "once in the window, its Find reaches it";
    // The window was declared after the field and is destroyed first, so the field is taken out of
    // it beforehand.
    field->setParentItem(nullptr);
}

TEST(FindRequest, IsOneObjectForTheWholeProcess)
{
    EXPECT_EQ(&findRequest(), &FindRequest::shared());
    EXPECT_STREQ(FindRequest::name, "tessary.find");
    QmlFixture qml;
    std::unique_ptr<QObject> poster =
        qml.make("import QtQuick\nimport TessaryUI\nQtObject { function post(window) { FindRequest.post(window) } }");
    ASSERT_TRUE(poster) << qml.errors.toStdString();
    QQuickWindow window;
    QWindow* heard = nullptr;
    // The lambda writes to a local variable, while the request object outlives this test. The
    // connection is cut below so that a later post cannot write to a variable that is gone.
    const auto connection = QObject::connect(&findRequest(), &FindRequest::requested, [&](QWindow* w) { heard = w; });
    // A function written in QML takes its parameters as QVariant, so the window is wrapped in one,
    // as a QObject pointer. The lambda runs during the call, so heard is set when it returns.
    QMetaObject::invokeMethod(poster.get(), "post", Q_ARG(QVariant, QVariant::fromValue<QObject*>(&window)));
    QObject::disconnect(connection);
    EXPECT_EQ(heard, &window) << "QML posts to the same request";
}

TEST(NothingMatchesView, OffersToClearTheSearch)
{
    QmlFixture qml;
    std::unique_ptr<QObject> nothing = qml.make("import QtQuick\nimport TessaryUI\nNothingMatches { width: 300; "
                                                "property int cleared: 0; clear: () => cleared++ }");
    ASSERT_TRUE(nothing) << qml.errors.toStdString();
    EXPECT_EQ(nothing->property("title").toString(), QStringLiteral("Nothing matches"));
    EXPECT_EQ(nothing->property("line").toString(),
              QStringLiteral("Try fewer letters, or clear the search to see every row."));
    EXPECT_TRUE(nothing->property("prominent").toBool());
    auto* style = nothing->findChild<tessary::ui::quick::EmptyStateStyle*>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->look().buttonTitle, QStringLiteral("Clear Search"));
    // Runs the action directly on the style object instead of clicking the button; the function
    // given as clear must then run once.
    QMetaObject::invokeMethod(style, "runAction");
    EXPECT_EQ(nothing->property("cleared").toInt(), 1);
}
