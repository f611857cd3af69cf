/*
 * Declares three QML styles, for the permission step, the breadcrumb and the status line, with the
 * value types they hand to QML. Inputs are written as properties and announced by inputsChanged;
 * the result is read as one look value announced by lookChanged, both signals coming from the
 * Style base. choose(context) is the base's way in, and build makes the look from the stored
 * inputs without changing them. Looks are plain copies, so QML never holds a reference into a
 * style.
 */
#pragma once

#include "TessaryUI/Permissions/PermissionStep.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

/// What `PermissionStepStyle` offers its QML file as `look`.
struct PermissionStepStyleLook {
    // Q_GADGET leaves the access private, which is why a public label follows the properties. Each
    // property reads its member directly and has no notice of its own: bindings update when the
    // owning style announces a new look. A new value needs a property, a member and a line in
    // build.
    Q_GADGET
    QML_VALUE_TYPE(permissionStepStyleLook)
    Q_PROPERTY(QStringList pane MEMBER pane)
    Q_PROPERTY(QStringList steps MEMBER steps)
    Q_PROPERTY(QString notListed MEMBER notListed)
    Q_PROPERTY(QString stuckNote MEMBER stuckNote)
    Q_PROPERTY(bool showsStuck MEMBER showsStuck)
    Q_PROPERTY(bool showsReopen MEMBER showsReopen)
    Q_PROPERTY(bool openProminent MEMBER openProminent)
    Q_PROPERTY(bool returnOpens MEMBER returnOpens)
    Q_PROPERTY(QString openTitle MEMBER openTitle)
    Q_PROPERTY(QString reopenTitle MEMBER reopenTitle)
    Q_PROPERTY(qreal iconSize MEMBER iconSize)
    Q_PROPERTY(qreal iconPointSize MEMBER iconPointSize)
    Q_PROPERTY(int iconWeight MEMBER iconWeight)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)
    Q_PROPERTY(QColor iconTop MEMBER iconTop)
    Q_PROPERTY(QColor iconBottom MEMBER iconBottom)
    Q_PROPERTY(QColor iconRing MEMBER iconRing)
    Q_PROPERTY(qreal iconRingWidth MEMBER iconRingWidth)
    Q_PROPERTY(QColor iconShadowColor MEMBER iconShadowColor)
    Q_PROPERTY(qreal iconShadowRadius MEMBER iconShadowRadius)
    Q_PROPERTY(qreal iconShadowX MEMBER iconShadowX)
    Q_PROPERTY(qreal iconShadowY MEMBER iconShadowY)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(qreal titleTop MEMBER titleTop)
    Q_PROPERTY(QFont whyFont MEMBER whyFont)
    Q_PROPERTY(QColor whyColor MEMBER whyColor)
    Q_PROPERTY(qreal whyLineSpacing MEMBER whyLineSpacing)
    Q_PROPERTY(qreal whyMaxWidth MEMBER whyMaxWidth)
    Q_PROPERTY(qreal whyTop MEMBER whyTop)
    Q_PROPERTY(qreal cardTop MEMBER cardTop)
    Q_PROPERTY(qreal cardRadius MEMBER cardRadius)
    Q_PROPERTY(qreal crumbsPaddingH MEMBER crumbsPaddingH)
    Q_PROPERTY(qreal crumbsPaddingV MEMBER crumbsPaddingV)
    Q_PROPERTY(QColor divider MEMBER divider)
    Q_PROPERTY(QFont numberFont MEMBER numberFont)
    Q_PROPERTY(QColor numberColor MEMBER numberColor)
    Q_PROPERTY(qreal numberSize MEMBER numberSize)
    Q_PROPERTY(QColor numberFill MEMBER numberFill)
    Q_PROPERTY(qreal stepSpacing MEMBER stepSpacing)
    Q_PROPERTY(QFont stepFont MEMBER stepFont)
    Q_PROPERTY(QColor stepColor MEMBER stepColor)
    Q_PROPERTY(qreal stepPaddingH MEMBER stepPaddingH)
    Q_PROPERTY(qreal stepTop MEMBER stepTop)
    Q_PROPERTY(qreal lastStepBottom MEMBER lastStepBottom)
    Q_PROPERTY(QFont noteFont MEMBER noteFont)
    Q_PROPERTY(QColor noteColor MEMBER noteColor)
    Q_PROPERTY(qreal noteLeading MEMBER noteLeading)
    Q_PROPERTY(qreal noteTrailing MEMBER noteTrailing)
    Q_PROPERTY(qreal noteBottom MEMBER noteBottom)
    Q_PROPERTY(qreal actionsTop MEMBER actionsTop)
    Q_PROPERTY(qreal actionsSpacing MEMBER actionsSpacing)

public:
    // Taken from the permission found for the id; empty when the id is unknown.
    QStringList pane;
    QStringList steps;
    QString notListed;
    // Also empty when there is no note, so test showsStuck to decide whether to show it.
    QString stuckNote;
    bool showsStuck = false;
    // Decided by PermissionStep from the inputs, so QML need not repeat the rule.
    bool showsReopen = false;
    bool openProminent = false;
    // The step's answer, not the input of the same name: with the input true and the permission
    // already granted, this is false.
    bool returnOpens = false;
    // The two titles come from the shared copy and do not depend on any input.
    QString openTitle;
    QString reopenTitle;
    qreal iconSize = 0;
    // The icon's font is split into a size and a weight here, while the text fonts below travel as
    // whole QFonts.
    qreal iconPointSize = 0;
    // A QFont::Weight as an int, for example 400 for normal or 700 for bold on Qt 6's scale. The 0
    // only stands until a look is built.
    int iconWeight = 0;
    QColor iconColor;
    // The two ends of the icon's fill, each already resolved for the scheme.
    QColor iconTop;
    QColor iconBottom;
    QColor iconRing;
    qreal iconRingWidth = 0;
    // The shadow is flattened into four values: its colour, its radius and its two offsets.
    QColor iconShadowColor;
    qreal iconShadowRadius = 0;
    qreal iconShadowX = 0;
    qreal iconShadowY = 0;
    // This font and the others in the look are converted from the kit's own type by toQFont, ready
    // to assign to a text item.
    QFont titleFont;
    QColor titleColor;
    qreal titleTop = 0;
    QFont whyFont;
    QColor whyColor;
    qreal whyLineSpacing = 0;
    qreal whyMaxWidth = 0;
    qreal whyTop = 0;
    qreal cardTop = 0;
    qreal cardRadius = 0;
    qreal crumbsPaddingH = 0;
    qreal crumbsPaddingV = 0;
    // Resolved for one scheme like the other colours, so a change between light and dark needs a
    // new look.
    QColor divider;
    QFont numberFont;
    QColor numberColor;
    qreal numberSize = 0;
    QColor numberFill;
    qreal stepSpacing = 0;
    QFont stepFont;
    QColor stepColor;
    qreal stepPaddingH = 0;
    qreal stepTop = 0;
    // Kept apart from stepTop and stepSpacing, so the space under the final step can differ from
    // the space between steps.
    qreal lastStepBottom = 0;
    QFont noteFont;
    QColor noteColor;
    qreal noteLeading = 0;
    qreal noteTrailing = 0;
    qreal noteBottom = 0;
    qreal actionsTop = 0;
    qreal actionsSpacing = 0;

    // Compares all the members, so a field added later counts without further work, as long as its
    // type has an operator==. Measures are compared exactly, with no tolerance.
    friend bool operator==(const PermissionStepStyleLook&, const PermissionStepStyleLook&) = default;
};

/// The permission step's rules for its QML file, and its look: pane (the path of names for the
/// breadcrumb), steps (the two numbered texts), notListed, stuckNote (empty while granted), showsStuck,
/// showsReopen, openProminent, returnOpens, openTitle, reopenTitle, and the measures, fonts and colours
/// of `PermissionStepLook` under the same names (iconFill as iconTop and iconBottom, the shadow as
/// iconShadowColor, iconShadowRadius, iconShadowX, iconShadowY, the icon's font as iconPointSize and
/// iconWeight). `flip` is how the step moves when `granted` changes.
///
/// Inputs: `permission` the id of one of the kit's permissions ("fullDiskAccess"; any other has an
/// empty path), `productName`, `granted`, `returnOpens`, and the owner's functions `open` and `reopen`
/// (null or not a function: no "Quit and Reopen").
class PermissionStepStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::PermissionStepStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString permission READ permission WRITE setPermission NOTIFY inputsChanged)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY inputsChanged)
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY inputsChanged)
    Q_PROPERTY(bool returnOpens READ returnOpens WRITE setReturnOpens NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue open READ open WRITE setOpen NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue reopen READ reopen WRITE setReopen NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation flip READ flip NOTIFY lookChanged)

public:
    explicit PermissionStepStyle(QObject* parent = nullptr);
    // Returns a copy; changing it has no effect on the style.
    PermissionStepStyleLook look() const { return look_; }

    QString permission() const { return permission_; }
    // This setter and the five below go through update, so writing the value already held emits
    // nothing.
    void setPermission(const QString& permission);
    QString productName() const { return productName_; }
    void setProductName(const QString& name);
    bool granted() const { return granted_; }
    void setGranted(bool granted);
    bool returnOpens() const { return returnOpens_; }
    void setReturnOpens(bool returnOpens);
    QJSValue open() const { return open_; }
    // Compared by identity: assigning a newly made function counts as a change even when it does
    // the same as the old one.
    void setOpen(const QJSValue& open);
    QJSValue reopen() const { return reopen_; }
    void setReopen(const QJSValue& reopen);
    // Computed on each read and not stored in the look, though it is announced by the same
    // lookChanged.
    MotionAnimation flip() const;

    /// "Open System Settings".
    Q_INVOKABLE void pressOpen() const;
    /// "Quit and Reopen"; nothing while it is not shown.
    Q_INVOKABLE void pressReopen() const;
    /// Return: "Open System Settings" only while the switch is off and `returnOpens`.
    Q_INVOKABLE void pressReturn() const;

protected:
    // Not const, unlike build, because it is the step that may replace look_.
    bool choose(const StyleContext& context) override;
    // Depends only on the inputs and the context, so the same inputs in the same context give an
    // equal look.
    PermissionStepStyleLook build(const StyleContext& context) const;

private:
    // The single place where inputs become a PermissionStep. The look and the three presses all
    // use it, so what is shown and what a press does follow the same rules.
    PermissionStep step() const;
    // Defined in the source file, so only code there can use it; the setters are therefore not
    // inline. It serves QString, bool and QJSValue inputs.
    template <typename T>
    void update(T& input, const T& value);

    // Stored as the bare id and looked up again whenever a step is built.
    QString permission_;
    QString productName_;
    bool granted_ = false;
    bool returnOpens_ = false;
    // Both functions start as undefined, which is not callable, so a style that was given neither
    // has no actions.
    QJSValue open_;
    QJSValue reopen_;
    // Holds the defaults above, with empty texts and zero measures, until a first look is kept.
    PermissionStepStyleLook look_;
};

/// One name of `PathCrumbsStyleLook.crumbs`.
struct PathCrumbLook {
    // One element of the breadcrumb, with its font and colours already chosen, so a delegate can
    // draw it without knowing its neighbours.
    Q_GADGET
    QML_VALUE_TYPE(pathCrumbLook)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool last MEMBER last)
    Q_PROPERTY(bool chevronBefore MEMBER chevronBefore)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor stroke MEMBER stroke)

public:
    QString text;
    bool last = false;
    // Tells the delegate to draw the chevron ahead of this name; the chevron itself is in
    // PathCrumbsStyleLook.
    bool chevronBefore = false;
    QFont font;
    QColor textColor;
    QColor fill;
    QColor stroke;

    // Needed by the list's own comparison: two QLists are equal when their sizes and their
    // elements are.
    friend bool operator==(const PathCrumbLook&, const PathCrumbLook&) = default;
};

// Registers QList of PathCrumbLook with the QML type system as a sequence, so that script can
// index it and read its length. It is anonymous because QML never names it, and it holds no data
// itself.
struct PathCrumbLookList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::PathCrumbLook>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::PathCrumbLook)
};

/// What `PathCrumbsStyle` offers its QML file as `look`.
struct PathCrumbsStyleLook {
    // Exposes its members in the same way as the step's look, with the crumbs as a nested list of
    // value types.
    Q_GADGET
    QML_VALUE_TYPE(pathCrumbsStyleLook)
    Q_PROPERTY(QList<tessary::ui::quick::PathCrumbLook> crumbs MEMBER crumbs)
    Q_PROPERTY(QString accessibilityLabel MEMBER accessibilityLabel)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(QString chevron MEMBER chevron)
    Q_PROPERTY(qreal chevronPointSize MEMBER chevronPointSize)
    Q_PROPERTY(int chevronWeight MEMBER chevronWeight)
    Q_PROPERTY(QColor chevronColor MEMBER chevronColor)
    Q_PROPERTY(qreal paddingH MEMBER paddingH)
    Q_PROPERTY(qreal paddingV MEMBER paddingV)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)

public:
    // In path order, one for each crumb that pathCrumbs returns.
    QList<PathCrumbLook> crumbs;
    // One text for the whole path, so a screen reader can be given it as a single item.
    QString accessibilityLabel;
    qreal spacing = 0;
    // Shared by all the gaps between names, as are its size, weight and colour below.
    QString chevron;
    qreal chevronPointSize = 0;
    int chevronWeight = 0;
    QColor chevronColor;
    qreal paddingH = 0;
    qreal paddingV = 0;
    qreal strokeWidth = 0;

    // Includes the crumbs, so a change in any one name, font or colour makes the whole look
    // unequal.
    friend bool operator==(const PathCrumbsStyleLook&, const PathCrumbsStyleLook&) = default;
};

/// The breadcrumb's look for `pane`: crumbs, accessibilityLabel, spacing, chevron, chevronPointSize, chevronWeight,
/// chevronColor, paddingH, paddingV and strokeWidth.
class PathCrumbsStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::PathCrumbsStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QStringList pane READ pane WRITE setPane NOTIFY inputsChanged)

public:
    explicit PathCrumbsStyle(QObject* parent = nullptr);
    PathCrumbsStyleLook look() const { return look_; }

    QStringList pane() const { return pane_; }
    // Uses the base's change, where PermissionStepStyle has its own update to deal with QJSValue.
    void setPane(const QStringList& pane) { change(pane_, pane); }

protected:
    bool choose(const StyleContext& context) override;
    PathCrumbsStyleLook build(const StyleContext& context) const;

private:
    // Starts empty, so a style with no pane set builds its look from an empty path.
    QStringList pane_;
    PathCrumbsStyleLook look_;
};

/// What `PermissionStatusStyle` offers its QML file as `look`.
struct PermissionStatusStyleLook {
    // The smallest of the three looks: a symbol with its own font values and colour, a dot size,
    // and the line of text.
    Q_GADGET
    QML_VALUE_TYPE(permissionStatusStyleLook)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(qreal symbolPointSize MEMBER symbolPointSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(qreal dotSize MEMBER dotSize)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal spacing MEMBER spacing)

public:
    // Empty when the look has no symbol, so a view can test it before drawing one.
    QString symbol;
    qreal symbolPointSize = 0;
    int symbolWeight = 0;
    // Separate from color below, so the symbol and the text may differ.
    QColor symbolColor;
    qreal dotSize = 0;
    QString text;
    QFont font;
    QColor color;
    qreal spacing = 0;

    friend bool operator==(const PermissionStatusStyleLook&, const PermissionStatusStyleLook&) = default;
};

/// The status line's look for `granted`: symbol (empty while waiting), symbolPointSize, symbolWeight,
/// symbolColor, dotSize, text, font, color and spacing.
class PermissionStatusStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::PermissionStatusStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY inputsChanged)

public:
    explicit PermissionStatusStyle(QObject* parent = nullptr);
    PermissionStatusStyleLook look() const { return look_; }

    bool granted() const { return granted_; }
    // Writing the state it already has is left to the base's change to sort out, as with pane.
    void setGranted(bool granted) { change(granted_, granted); }

protected:
    bool choose(const StyleContext& context) override;
    PermissionStatusStyleLook build(const StyleContext& context) const;

private:
    // Starts as not granted, so the line shows the waiting look until the owner says otherwise.
    bool granted_ = false;
    PermissionStatusStyleLook look_;
};

} // namespace tessary::ui::quick
