#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `SectionLabelStyle` offers its QML file as `look`.
struct SectionLabelStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(sectionLabelStyleLook)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool heading MEMBER heading)

public:
    QString caption;
    QFont font;
    QColor color;
    bool heading = false;

    friend bool operator==(const SectionLabelStyleLook&, const SectionLabelStyleLook&) = default;
};

/// The look of a section label: caption (the text upper-cased the same under every locale), font (with
/// its letter spacing), color and heading.
class SectionLabelStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::SectionLabelStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)

public:
    explicit SectionLabelStyle(QObject* parent = nullptr);
    SectionLabelStyleLook look() const { return look_; }

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    bool choose(const StyleContext& context) override;
    SectionLabelStyleLook build(const StyleContext& context) const;

private:
    QString text_;
    SectionLabelStyleLook look_;
};

} // namespace tessary::ui::quick
