#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a notice card. The badge: badgeSize, badgeCheck (the drawn check mark instead of a
/// symbol), badgeSymbol, badgeTop, badgeBottom, badgeSymbolSize, badgeSymbolWeight, badgeSymbolColor,
/// badgeEdge, badgeEdgeWidth, badgeShadowColor, badgeShadowRadius, badgeShadowY. The card: spacing,
/// textSpacing, buttonSpacing, paddingX, paddingY, radius, blur, fillTop, fillBottom, glowColor,
/// glowCenter, glowStartRadius, glowEndRadius, stroke, sheen, strokeWidth, shadowColor, shadowRadius,
/// shadowY. The texts: titleFont, titleColor, titleLines, previewFont, previewColor, previewLines,
/// detailFont, detailColor, detailLines, folderFont, folderColor, folderLabel.
class NoticeCardStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    /// "done", "failed" or "locked"; anything else counts as "done".
    Q_PROPERTY(QString outcome READ outcome WRITE setOutcome NOTIFY inputsChanged)
    /// A symbol's name, or nothing (undefined or null).
    Q_PROPERTY(QVariant symbol READ symbol WRITE setSymbol NOTIFY inputsChanged)
    /// The folder's name, or nothing for no folder link.
    Q_PROPERTY(QVariant folderName READ folderName WRITE setFolderName NOTIFY inputsChanged)

public:
    explicit NoticeCardStyle(QObject* parent = nullptr);

    QString outcome() const { return outcome_; }
    void setOutcome(const QString& outcome);
    QVariant symbol() const { return symbol_; }
    void setSymbol(const QVariant& symbol);
    QVariant folderName() const { return folderName_; }
    void setFolderName(const QVariant& name);

    /// Called when the card comes on screen: says the title unless the card is offscreen.
    Q_INVOKABLE void appeared(const QString& title) const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString outcome_ = QStringLiteral("done");
    QVariant symbol_;
    QVariant folderName_;
};

} // namespace tessary::ui::quick
