#pragma once

#include "TessaryUI/Permissions/PermissionStep.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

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
class PermissionStepStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString permission READ permission WRITE setPermission NOTIFY inputsChanged)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY inputsChanged)
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY inputsChanged)
    Q_PROPERTY(bool returnOpens READ returnOpens WRITE setReturnOpens NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue open READ open WRITE setOpen NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue reopen READ reopen WRITE setReopen NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation flip READ flip NOTIFY lookChanged)

public:
    explicit PermissionStepStyle(QObject* parent = nullptr);

    QString permission() const { return permission_; }
    void setPermission(const QString& permission);
    QString productName() const { return productName_; }
    void setProductName(const QString& name);
    bool granted() const { return granted_; }
    void setGranted(bool granted);
    bool returnOpens() const { return returnOpens_; }
    void setReturnOpens(bool returnOpens);
    QJSValue open() const { return open_; }
    void setOpen(const QJSValue& open);
    QJSValue reopen() const { return reopen_; }
    void setReopen(const QJSValue& reopen);
    MotionAnimation flip() const;

    /// "Open System Settings".
    Q_INVOKABLE void pressOpen() const;
    /// "Quit and Reopen"; nothing while it is not shown.
    Q_INVOKABLE void pressReopen() const;
    /// Return: "Open System Settings" only while the switch is off and `returnOpens`.
    Q_INVOKABLE void pressReturn() const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    PermissionStep step() const;
    template <typename T>
    void update(T& input, const T& value);

    QString permission_;
    QString productName_;
    bool granted_ = false;
    bool returnOpens_ = false;
    QJSValue open_;
    QJSValue reopen_;
};

/// The breadcrumb's look for `pane`: crumbs (each with text, last, chevronBefore, font, textColor, fill
/// and stroke), accessibilityLabel, spacing, chevron, chevronPointSize, chevronWeight, chevronColor,
/// paddingH, paddingV and strokeWidth.
class PathCrumbsStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList pane READ pane WRITE setPane NOTIFY inputsChanged)

public:
    explicit PathCrumbsStyle(QObject* parent = nullptr);

    QStringList pane() const { return pane_; }
    void setPane(const QStringList& pane) { change(pane_, pane); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QStringList pane_;
};

/// The status line's look for `granted`: symbol (empty while waiting), symbolPointSize, symbolWeight,
/// symbolColor, dotSize, text, font, color and spacing.
class PermissionStatusStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY inputsChanged)

public:
    explicit PermissionStatusStyle(QObject* parent = nullptr);

    bool granted() const { return granted_; }
    void setGranted(bool granted) { change(granted_, granted); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool granted_ = false;
};

} // namespace tessary::ui::quick
