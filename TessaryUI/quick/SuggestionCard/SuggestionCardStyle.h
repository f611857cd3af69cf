#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a suggestion card: spacing, padding, radius, fill, stroke, strokeWidth; tickTop; the
/// symbol (symbolFont, symbolColor, symbolWidth, symbolTop); columnSpacing; the texts (titleFont,
/// titleColor, sizeFont, sizeColor, sizeText, hasSize, reasonFont, reasonColor, detailFont, detailColor,
/// showsDetail, busyDot, busySpacing, busyColor); the button (hasButton, buttonLabel, chevron); and the
/// card's accessibility label (label).
class SuggestionCardStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    /// Bytes; anything but a number means none.
    Q_PROPERTY(QVariant size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY inputsChanged)
    /// A text, or nothing (undefined or null) for none.
    Q_PROPERTY(QVariant detail READ detail WRITE setDetail NOTIFY inputsChanged)
    Q_PROPERTY(QVariant openTitle READ openTitle WRITE setOpenTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool chevron READ chevron WRITE setChevron NOTIFY inputsChanged)

public:
    explicit SuggestionCardStyle(QObject* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QVariant size() const { return size_; }
    void setSize(const QVariant& size);
    QString reason() const { return reason_; }
    void setReason(const QString& reason);
    QVariant detail() const { return detail_; }
    void setDetail(const QVariant& detail);
    QVariant openTitle() const { return openTitle_; }
    void setOpenTitle(const QVariant& title);
    bool chevron() const { return chevron_; }
    void setChevron(bool chevron);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString title_;
    QVariant size_;
    QString reason_;
    QVariant detail_;
    QVariant openTitle_;
    bool chevron_ = false;
};

} // namespace tessary::ui::quick
