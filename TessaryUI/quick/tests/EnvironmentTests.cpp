/*
 * Builds small QML trees and checks how the attached Environment passes appearance, accent,
 * reduced motion and offscreen from parent to child, with SystemSettings filling in where nothing
 * is set. SystemSettings is shared by the whole process, so each test first creates a
 * SystemSettingsGuard and only then its tree. Tests change a value in C++ on one object and mostly
 * read it back from QML properties bound on another. A binding is evaluated again only when it is
 * notified, so these reads check the change signals as well as the values.
 */
#include "QmlFixture.h"

#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using tessary::ui::Accent;
using tessary::ui::quick::Environment;
using tessary::ui::quick::SystemSettings;

namespace {

/// Puts the system settings back after a test changed them.
class SystemSettingsGuard {
public:
    // The initialiser list saves the current values before the body overwrites them with a known
    // start, light and with motion. Tests that expect `dark` to be false with nothing set rely on
    // that start.
    SystemSettingsGuard()
        : appearance_(SystemSettings::shared().appearance()), reduceMotion_(SystemSettings::shared().reduceMotion())
    {
        SystemSettings::shared().setAppearance(QStringLiteral("aqua"));
        SystemSettings::shared().setReduceMotion(false);
    }
    // Runs even when a failed ASSERT returns from the test early. As the guard is declared first
    // in each test, it is destroyed last, after the tree is gone.
    ~SystemSettingsGuard()
    {
        SystemSettings::shared().setAppearance(appearance_);
        SystemSettings::shared().setReduceMotion(reduceMotion_);
    }

private:
    QString appearance_;
    bool reduceMotion_;
};

// The root sets appearance and accent, `middle` sets nothing so that a test can do so later, and
// `leaf` only reads. `other` sets the appearance alone, so an item moved under it turns light but
// keeps the root's accent.
const QByteArray tree = R"(
import QtQuick
import TessaryUI
Item {
    objectName: "root"
    Environment.appearance: "darkAqua"
    Environment.accentName: "uninstall"
    Item {
        objectName: "middle"
        Item {
            objectName: "leaf"
            property bool dark: Environment.dark
            property string accent: Environment.accentName
            property color primary: Environment.ink.primary
            property bool reduce: Environment.reduceMotion
        }
    }
    Item { objectName: "other"; Environment.appearance: "aqua" }
}
)";

} // namespace

TEST(Environment, HandsValuesDownTheTree)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make(tree);
    ASSERT_TRUE(root) << qml.errors.toStdString();
    QObject* leaf = QmlFixture::find(root.get(), "leaf");
    ASSERT_TRUE(leaf);
    EXPECT_TRUE(leaf->property("dark").toBool());
    EXPECT_EQ(leaf->property("accent").toString(), "uninstall");
    EXPECT_EQ(leaf->property("primary").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.92f));

    Environment* top = Environment::of(root.get());
    top->setAppearance(QStringLiteral("vibrantLight"));
    EXPECT_FALSE(leaf->property("dark").toBool());
    // Equality of QColor includes alpha: the dark ink is white at 0.92, the light one opaque.
    EXPECT_EQ(leaf->property("primary").value<QColor>(), QColor(0x17, 0x16, 0x1F));
}

TEST(Environment, NearestSetterWinsAndResetFollowsTheParentAgain)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make(tree);
    ASSERT_TRUE(root) << qml.errors.toStdString();
    QObject* leaf = QmlFixture::find(root.get(), "leaf");
    Environment* middle = Environment::of(QmlFixture::find(root.get(), "middle"));

    middle->setAppearance(QStringLiteral("aqua"));
    EXPECT_FALSE(leaf->property("dark").toBool());
    // A dark appearance other than the root's first one, so that the reset below shows `middle`
    // taking the parent's present value and not one it held before.
    Environment::of(root.get())->setAppearance(QStringLiteral("highContrastDarkAqua"));
    EXPECT_FALSE(leaf->property("dark").toBool()) << "the nearer setting holds";
    middle->resetAppearance();
    EXPECT_TRUE(leaf->property("dark").toBool());
    EXPECT_EQ(middle->appearance(), "highContrastDarkAqua");
}

TEST(Environment, TopOfATreeFollowsTheSystem)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root =
        qml.make("import QtQuick\nimport TessaryUI\nItem { property bool dark: Environment.dark\n"
                 "property string accent: Environment.accentName\nproperty bool offscreen: Environment.offscreen }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    EXPECT_FALSE(root->property("dark").toBool());
    EXPECT_EQ(root->property("accent").toString(), QString::fromStdString(tessary::AccentPair::standard().name));
    EXPECT_FALSE(root->property("offscreen").toBool());
    SystemSettings::shared().setAppearance(QStringLiteral("darkAqua"));
    EXPECT_TRUE(root->property("dark").toBool());
    // Set while `dark` is true, so the unknown name has to turn it off and not merely leave it
    // false.
    SystemSettings::shared().setAppearance(QStringLiteral("someoneElsesTheme"));
    EXPECT_FALSE(root->property("dark").toBool()) << "an appearance that matches neither is light";
}

TEST(Environment, FollowsItemsThatMove)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make(tree);
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* leaf = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "leaf"));
    auto* other = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "other"));
    ASSERT_TRUE(leaf && other);
    ASSERT_TRUE(leaf->property("dark").toBool());

    // This changes the visual parent only; the QObject parent stays `middle`. The environment must
    // therefore follow parentItem.
    leaf->setParentItem(other);
    EXPECT_FALSE(leaf->property("dark").toBool());
    EXPECT_EQ(leaf->property("accent").toString(), "uninstall") << "still inherited from the root";

    // An environment made later between an item and its parent environment takes over.
    auto* between = new QQuickItem(other);
    leaf->setParentItem(between);
    // `other` is light, so the dark value the leaf reads next can only come from `between`.
    Environment::of(between)->setAppearance(QStringLiteral("darkAqua"));
    EXPECT_TRUE(leaf->property("dark").toBool());
    delete between; // leaves the leaf without a parent item; the tree still owns it
}

TEST(Environment, AnEnvironmentMadeAboveAdoptsTheOnesBelow)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make("import QtQuick\nimport TessaryUI\nItem { Item { objectName: \"middle\"\n"
                         "Item { objectName: \"leaf\"; property bool dark: Environment.dark } } }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    QObject* leaf = QmlFixture::find(root.get(), "leaf");
    EXPECT_FALSE(leaf->property("dark").toBool());
    // The QML uses Environment on the leaf alone, so the leaf's environment exists before the one
    // for `middle` and has to be placed under it afterwards.
    Environment::of(QmlFixture::find(root.get(), "middle"))->setAppearance(QStringLiteral("darkAqua"));
    EXPECT_TRUE(leaf->property("dark").toBool());
}

TEST(Environment, AccentsOfTheSameNameAreNoChange)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make(tree);
    ASSERT_TRUE(root) << qml.errors.toStdString();
    Environment* top = Environment::of(root.get());
    Environment* leaf = Environment::of(QmlFixture::find(root.get(), "leaf"));
    int changes = 0;
    // Counted on the leaf, not on the root where the accent is set, so the count shows what
    // reaches an inheriting item.
    QObject::connect(leaf, &Environment::accentChanged, [&] { ++changes; });

    // Keeps the name the root already has and changes only the top colour. Accents are compared by
    // name, so setting it sends no signal and the leaf keeps the old top colour.
    Accent recoloured(tessary::AccentPair::uninstall());
    recoloured.top = tessary::ui::Color(0xFF0000, 1);
    top->setAccent(recoloured);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(leaf->accentTop(), QColor(0xB9, 0xF7, 0x83)) << "the colours of the accent already there";

    top->setAccentName(QStringLiteral("pages"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(leaf->accentName(), "pages");
    // A name that belongs to no accent gives the standard one, not the accent set before.
    top->setAccentName(QStringLiteral("nobody"));
    EXPECT_EQ(leaf->accentName(), QString::fromStdString(tessary::AccentPair::standard().name));
}

TEST(Environment, ReduceMotionOverrideWinsOverTheSystem)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    auto root = qml.make(tree);
    ASSERT_TRUE(root) << qml.errors.toStdString();
    QObject* leaf = QmlFixture::find(root.get(), "leaf");
    Environment* top = Environment::of(root.get());

    SystemSettings::shared().setReduceMotion(true);
    EXPECT_TRUE(leaf->property("reduce").toBool()) << "unset follows the system";
    // The override is tried against the opposite system value both ways, false over true here and
    // true over false below, so neither result could come from the system.
    top->setReduceMotionOverride(false);
    EXPECT_FALSE(leaf->property("reduce").toBool());
    SystemSettings::shared().setReduceMotion(false);
    top->setReduceMotionOverride(true);
    EXPECT_TRUE(leaf->property("reduce").toBool());
    // An invalid QVariant clears the override, which is distinct from false. The system is at
    // false while the override was true, so the drop to false shows the system being followed
    // again.
    top->setReduceMotionOverride(QVariant());
    EXPECT_FALSE(leaf->property("reduce").toBool());
    EXPECT_FALSE(top->reduceMotionOverride().isValid());
}

TEST(Environment, OffscreenIsHandedDownFromAWindow)
{
    SystemSettingsGuard system;
    QmlFixture qml;
    // A Window is not an item, and the parentItem of `content` is the window's content item. The
    // values must therefore cross from the item tree to the window that holds it.
    auto window = qml.make("import QtQuick\nimport QtQuick.Window\nimport TessaryUI\n"
                           "Window { Environment.offscreen: true; Environment.appearance: \"darkAqua\"\n"
                           "Item { objectName: \"content\"; property bool offscreen: Environment.offscreen\n"
                           "property bool dark: Environment.dark } }");
    ASSERT_TRUE(window) << qml.errors.toStdString();
    QObject* content = QmlFixture::find(window.get(), "content");
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->property("offscreen").toBool());
    EXPECT_TRUE(content->property("dark").toBool());
    // With nothing set above the window, offscreen falls back to false.
    Environment::of(window.get())->resetOffscreen();
    EXPECT_FALSE(content->property("offscreen").toBool());
}
