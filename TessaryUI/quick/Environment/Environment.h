#pragma once

#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/quick/Environment/MacCallsTable.h"
#include "TessaryUI/quick/Tokens/ColorTokens.h"

#include <QColor>
#include <QJSValue>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

QT_BEGIN_NAMESPACE
class QQuickItem;
class QQuickWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// The values every view of the kit may read, handed down the view tree: the appearance, the accent,
/// `offscreen`, `settingsGlass`, `showsShortcutRecording`, the settings opener (`showSettings`), the reduce-motion
/// override and the system calls
/// (`macCalls`). A view that sets a value sets it for every view below it that does not set its own; resetting a
/// value (assigning undefined) makes it follow its parent again.
///
/// At the top of a tree the appearance and the motion setting come from `SystemSettings`, the accent is the kit's
/// standard accent, `offscreen`, `settingsGlass` and `showsShortcutRecording` are false and `macCalls` is the live
/// table.
///
/// Attached to any item or window as `Environment`:
///     Item { Environment.appearance: "darkAqua"; Environment.accentName: "uninstall" }
/// It follows items that move to another parent or window. Used on the main thread only.
class Environment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Environment is read and set as attached properties")
    QML_ATTACHED(tessary::ui::quick::Environment)

    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance RESET resetAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    Q_PROPERTY(tessary::ui::quick::InkColors* ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(tessary::ui::quick::SurfaceColors* surface READ surface NOTIFY appearanceChanged)
    Q_PROPERTY(QString accentName READ accentName WRITE setAccentName RESET resetAccent NOTIFY accentChanged)
    Q_PROPERTY(QColor accentTop READ accentTop NOTIFY accentColorsChanged)
    Q_PROPERTY(QColor accentBottom READ accentBottom NOTIFY accentColorsChanged)
    Q_PROPERTY(QColor accentInk READ accentInk NOTIFY accentColorsChanged)
    Q_PROPERTY(bool offscreen READ offscreen WRITE setOffscreen RESET resetOffscreen NOTIFY offscreenChanged)
    /// True inside a settings shell: settings content draws itself as glass cards there.
    Q_PROPERTY(bool settingsGlass READ settingsGlass WRITE setSettingsGlass RESET resetSettingsGlass NOTIFY
                   settingsGlassChanged)
    /// A function that opens the application's settings, put here by a host that can; undefined below any other.
    /// Every such opener counts as the same value: replacing one by another tells nobody.
    Q_PROPERTY(QJSValue showSettings READ showSettings WRITE setShowSettings RESET resetShowSettings NOTIFY
                   showSettingsChanged)
    /// Shortcut fields below show their recording texts even while they do not record.
    Q_PROPERTY(bool showsShortcutRecording READ showsShortcutRecording WRITE setShowsShortcutRecording RESET
                   resetShowsShortcutRecording NOTIFY showsShortcutRecordingChanged)
    Q_PROPERTY(QVariant reduceMotionOverride READ reduceMotionOverride WRITE setReduceMotionOverride RESET
                   resetReduceMotionOverride NOTIFY reduceMotionOverrideChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(tessary::ui::quick::MacCallsTable* macCalls READ macCallsTable WRITE setMacCalls RESET resetMacCalls
                   NOTIFY macCallsChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)

public:
    explicit Environment(QObject* attachee);
    ~Environment() override;

    static Environment* qmlAttachedProperties(QObject* object);
    /// The environment of an object, made on first use.
    static Environment* of(QObject* object);

    QString appearance() const { return appearance_.value; }
    void setAppearance(const QString& appearance);
    void resetAppearance();
    ColorScheme scheme() const;
    bool dark() const { return scheme() == ColorScheme::dark; }
    InkColors* ink() const { return InkColors::of(scheme()); }
    SurfaceColors* surface() const { return SurfaceColors::of(scheme()); }

    const Accent& accent() const { return accent_.value; }
    /// Replacing the accent by one of the same name is not a change.
    void setAccent(const Accent& accent);
    void resetAccent();
    QString accentName() const { return QString::fromStdString(accent_.value.name); }
    /// The family's pair of that name, or the standard pair.
    void setAccentName(const QString& name);
    QColor accentTop() const;
    QColor accentBottom() const;
    QColor accentInk() const;

    bool offscreen() const { return offscreen_.value; }
    void setOffscreen(bool offscreen);
    void resetOffscreen();

    bool settingsGlass() const { return settingsGlass_.value; }
    void setSettingsGlass(bool glass);
    void resetSettingsGlass();
    QJSValue showSettings() const { return showSettings_.value; }
    void setShowSettings(const QJSValue& opener);
    void resetShowSettings();

    bool showsShortcutRecording() const { return showsShortcutRecording_.value; }
    void setShowsShortcutRecording(bool shows);
    void resetShowsShortcutRecording();

    /// Nothing (undefined in QML) when unset, else a bool.
    QVariant reduceMotionOverride() const;
    void setReduceMotionOverride(const QVariant& value);
    void resetReduceMotionOverride();
    /// The override when one is set above or here, else the system's setting.
    bool reduceMotion() const;

    bool reduceTransparency() const;

    /// The table of system calls of this subtree; never none.
    MacCallsTable* macCallsTable() const;
    const MacCalls& macCalls() const { return macCallsTable()->table(); }
    /// Sets the table of this subtree; none follows the parent again. The table must outlive its use here.
    void setMacCalls(MacCallsTable* table);
    void resetMacCalls();

    /// The nearest environment above this one; nothing at the top of a tree.
    Environment* attachedParent() const { return parent_; }

signals:
    void appearanceChanged();
    void accentChanged();
    void accentColorsChanged();
    void offscreenChanged();
    void settingsGlassChanged();
    void showSettingsChanged();
    void showsShortcutRecordingChanged();
    void reduceMotionOverrideChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();
    void macCallsChanged();
    /// Any value a view's look depends on changed.
    void changed();

private:
    template <typename T>
    struct Value {
        T value;
        /// Set here, not handed down from above.
        bool own = false;
    };

    void findParent();
    void setAttachedParent(Environment* parent);
    void adopt(QQuickItem* node);
    void watchAncestors();
    QQuickItem* item() const;
    QQuickWindow* window() const;

    // What a value not set here follows: the parent's value, or at the top of a tree the system's
    // appearance, the standard accent, not offscreen and no override.
    QString inheritedAppearance() const;
    Accent inheritedAccent() const;
    bool inheritedOffscreen() const;
    bool inheritedSettingsGlass() const;
    QJSValue inheritedShowSettings() const;
    bool inheritedShowsShortcutRecording() const;
    std::optional<bool> inheritedReduceMotionOverride() const;
    MacCallsTable* inheritedMacCalls() const;

    void applyAppearance(const QString& appearance);
    void applyAccent(const Accent& accent);
    void applyOffscreen(bool offscreen);
    void applySettingsGlass(bool glass);
    void applyShowSettings(const QJSValue& opener);
    void applyShowsShortcutRecording(bool shows);
    void applyReduceMotionOverride(std::optional<bool> value);
    void applyMacCalls(MacCallsTable* table);
    void systemChanged();

    QObject* attachee_;
    QPointer<Environment> parent_;
    QList<Environment*> children_;
    QList<QMetaObject::Connection> watches_;

    Value<QString> appearance_;
    Value<Accent> accent_;
    Value<bool> offscreen_{false};
    Value<bool> settingsGlass_{false};
    Value<QJSValue> showSettings_{};
    Value<bool> showsShortcutRecording_{false};
    Value<std::optional<bool>> reduceMotionOverride_;
    Value<QPointer<MacCallsTable>> macCalls_;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
};

} // namespace tessary::ui::quick
