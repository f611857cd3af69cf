#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of a glass field of `kind` ("plain", "secure" or "monospaced"), focused or not: font,
/// textColor, promptColor, spacing, horizontalPadding, minHeight, radius, fill, border, borderWidth,
/// symbolSize, symbolWeight, symbolColor, clearSymbol, clearSize, clearColor and clearLabel.
class GlassFieldStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassFieldStyle(QObject* parent = nullptr);

    QString kind() const { return kind_; }
    /// Any other name counts as plain.
    void setKind(const QString& kind);
    bool focused() const { return focused_; }
    void setFocused(bool focused);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString kind_ = QStringLiteral("plain");
    bool focused_ = false;
};

} // namespace tessary::ui::quick
