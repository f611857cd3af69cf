#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QPointF>
#include <QVariant>

namespace tessary::ui::quick {

/// What `NoticeCardStyle` offers its QML file as `look`.
struct NoticeCardStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(noticeCardStyleLook)
    Q_PROPERTY(qreal badgeSize MEMBER badgeSize)
    Q_PROPERTY(bool badgeCheck MEMBER badgeCheck)
    Q_PROPERTY(QString badgeSymbol MEMBER badgeSymbol)
    Q_PROPERTY(QColor badgeTop MEMBER badgeTop)
    Q_PROPERTY(QColor badgeBottom MEMBER badgeBottom)
    Q_PROPERTY(qreal badgeSymbolSize MEMBER badgeSymbolSize)
    Q_PROPERTY(int badgeSymbolWeight MEMBER badgeSymbolWeight)
    Q_PROPERTY(QColor badgeSymbolColor MEMBER badgeSymbolColor)
    Q_PROPERTY(QColor badgeEdge MEMBER badgeEdge)
    Q_PROPERTY(qreal badgeEdgeWidth MEMBER badgeEdgeWidth)
    Q_PROPERTY(QColor badgeShadowColor MEMBER badgeShadowColor)
    Q_PROPERTY(qreal badgeShadowRadius MEMBER badgeShadowRadius)
    Q_PROPERTY(qreal badgeShadowY MEMBER badgeShadowY)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal textSpacing MEMBER textSpacing)
    Q_PROPERTY(qreal buttonSpacing MEMBER buttonSpacing)
    Q_PROPERTY(qreal paddingX MEMBER paddingX)
    Q_PROPERTY(qreal paddingY MEMBER paddingY)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(bool blur MEMBER blur)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(QPointF glowCenter MEMBER glowCenter)
    Q_PROPERTY(qreal glowStartRadius MEMBER glowStartRadius)
    Q_PROPERTY(qreal glowEndRadius MEMBER glowEndRadius)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(QColor sheen MEMBER sheen)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(qreal shadowY MEMBER shadowY)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(int titleLines MEMBER titleLines)
    Q_PROPERTY(QFont previewFont MEMBER previewFont)
    Q_PROPERTY(QColor previewColor MEMBER previewColor)
    Q_PROPERTY(int previewLines MEMBER previewLines)
    Q_PROPERTY(QFont detailFont MEMBER detailFont)
    Q_PROPERTY(QColor detailColor MEMBER detailColor)
    Q_PROPERTY(int detailLines MEMBER detailLines)
    Q_PROPERTY(QFont folderFont MEMBER folderFont)
    Q_PROPERTY(QColor folderColor MEMBER folderColor)
    Q_PROPERTY(QString folderLabel MEMBER folderLabel)

public:
    qreal badgeSize = 0;
    bool badgeCheck = false;
    QString badgeSymbol;
    QColor badgeTop;
    QColor badgeBottom;
    qreal badgeSymbolSize = 0;
    int badgeSymbolWeight = 0;
    QColor badgeSymbolColor;
    QColor badgeEdge;
    qreal badgeEdgeWidth = 0;
    QColor badgeShadowColor;
    qreal badgeShadowRadius = 0;
    qreal badgeShadowY = 0;
    qreal spacing = 0;
    qreal textSpacing = 0;
    qreal buttonSpacing = 0;
    qreal paddingX = 0;
    qreal paddingY = 0;
    qreal radius = 0;
    bool blur = false;
    QColor fillTop;
    QColor fillBottom;
    QColor glowColor;
    QPointF glowCenter;
    qreal glowStartRadius = 0;
    qreal glowEndRadius = 0;
    QColor stroke;
    QColor sheen;
    qreal strokeWidth = 0;
    QColor shadowColor;
    qreal shadowRadius = 0;
    qreal shadowY = 0;
    QFont titleFont;
    QColor titleColor;
    int titleLines = 0;
    QFont previewFont;
    QColor previewColor;
    int previewLines = 0;
    QFont detailFont;
    QColor detailColor;
    int detailLines = 0;
    QFont folderFont;
    QColor folderColor;
    QString folderLabel;

    friend bool operator==(const NoticeCardStyleLook&, const NoticeCardStyleLook&) = default;
};

/// The look of a notice card. The badge: badgeSize, badgeCheck (the drawn check mark instead of a
/// symbol), badgeSymbol, badgeTop, badgeBottom, badgeSymbolSize, badgeSymbolWeight, badgeSymbolColor,
/// badgeEdge, badgeEdgeWidth, badgeShadowColor, badgeShadowRadius, badgeShadowY. The card: spacing,
/// textSpacing, buttonSpacing, paddingX, paddingY, radius, blur, fillTop, fillBottom, glowColor,
/// glowCenter, glowStartRadius, glowEndRadius, stroke, sheen, strokeWidth, shadowColor, shadowRadius,
/// shadowY. The texts: titleFont, titleColor, titleLines, previewFont, previewColor, previewLines,
/// detailFont, detailColor, detailLines, folderFont, folderColor, folderLabel.
class NoticeCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::NoticeCardStyleLook look READ look NOTIFY lookChanged)
    /// "done", "failed" or "locked"; anything else counts as "done".
    Q_PROPERTY(QString outcome READ outcome WRITE setOutcome NOTIFY inputsChanged)
    /// A symbol's name, or nothing (undefined or null).
    Q_PROPERTY(QVariant symbol READ symbol WRITE setSymbol NOTIFY inputsChanged)
    /// The folder's name, or nothing for no folder link.
    Q_PROPERTY(QVariant folderName READ folderName WRITE setFolderName NOTIFY inputsChanged)

public:
    explicit NoticeCardStyle(QObject* parent = nullptr);
    NoticeCardStyleLook look() const { return look_; }

    QString outcome() const { return outcome_; }
    void setOutcome(const QString& outcome);
    QVariant symbol() const { return symbol_; }
    void setSymbol(const QVariant& symbol);
    QVariant folderName() const { return folderName_; }
    void setFolderName(const QVariant& name);

    /// Called when the card comes on screen: says the title unless the card is offscreen.
    Q_INVOKABLE void appeared(const QString& title) const;

protected:
    bool choose(const StyleContext& context) override;
    NoticeCardStyleLook build(const StyleContext& context) const;

private:
    QString outcome_ = QStringLiteral("done");
    QVariant symbol_;
    QVariant folderName_;
    NoticeCardStyleLook look_;
};

} // namespace tessary::ui::quick
