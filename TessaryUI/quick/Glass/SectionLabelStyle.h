#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of a section label: caption (the text upper-cased the same under every locale), font (with
/// its letter spacing), color and heading.
class SectionLabelStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)

public:
    explicit SectionLabelStyle(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString text_;
};

} // namespace tessary::ui::quick
