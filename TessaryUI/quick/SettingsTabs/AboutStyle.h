/*
 * Declares the About tab's look as one value and the style that makes it from two inputs, the
 * context and `glass`. QML writes `glass`, the setter passes it to `change`, and `choose` later
 * builds a look that takes it into account. Inputs and result have separate signals,
 * `inputsChanged` and `lookChanged`.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `AboutStyle` offers its QML file as `look`.
struct AboutStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(aboutStyleLook)
    Q_PROPERTY(qreal iconSize MEMBER iconSize)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal textWidth MEMBER textWidth)
    Q_PROPERTY(QFont nameFont MEMBER nameFont)
    Q_PROPERTY(QFont versionFont MEMBER versionFont)
    Q_PROPERTY(QFont bodyFont MEMBER bodyFont)
    Q_PROPERTY(QFont calloutFont MEMBER calloutFont)
    Q_PROPERTY(QFont captionFont MEMBER captionFont)
    Q_PROPERTY(QFont headlineFont MEMBER headlineFont)
    Q_PROPERTY(QFont appNameFont MEMBER appNameFont)
    Q_PROPERTY(QFont linkFont MEMBER linkFont)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)

public:
    // These fields need public access and no constructor, because `build` fills them with
    // designated initializers.
    qreal iconSize = 0;
    qreal spacing = 0;
    qreal padding = 0;
    qreal textWidth = 0;
    QFont nameFont;
    QFont versionFont;
    QFont bodyFont;
    QFont calloutFont;
    QFont captionFont;
    QFont headlineFont;
    QFont appNameFont;
    QFont linkFont;
    // A default QColor is invalid, so the three colours carry no usable value before the first
    // look is built.
    QColor primary;
    QColor secondary;
    QColor tertiary;

    // Generated member by member: two looks are equal when all their measures, fonts and colours
    // are.
    friend bool operator==(const AboutStyleLook&, const AboutStyleLook&) = default;
};

/// The look of the About tab for `glass`: iconSize, spacing, padding, textWidth, nameFont, versionFont,
/// bodyFont, calloutFont, captionFont, headlineFont, appNameFont, linkFont, primary, secondary, tertiary.
class AboutStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::AboutStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY inputsChanged)

public:
    explicit AboutStyle(QObject* parent = nullptr);
    AboutStyleLook look() const { return look_; }
    bool glass() const { return glass_; }
    // Goes through `change` with the field itself, as an input of the style, rather than assigning
    // it directly.
    void setGlass(bool glass) { change(glass_, glass); }

protected:
    bool choose(const StyleContext& context) override;
    AboutStyleLook build(const StyleContext& context) const;

private:
    bool glass_ = false;
    AboutStyleLook look_;
};

} // namespace tessary::ui::quick
