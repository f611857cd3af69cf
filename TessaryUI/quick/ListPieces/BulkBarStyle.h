#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `BulkBarStyle` offers its QML file as `look`.
struct BulkBarStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(bulkBarStyleLook)
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(QString untickTitle MEMBER untickTitle)
    Q_PROPERTY(QString tickAllTitle MEMBER tickAllTitle)
    Q_PROPERTY(bool canUntick MEMBER canUntick)
    Q_PROPERTY(qreal lineLeading MEMBER lineLeading)
    Q_PROPERTY(QFont lineFont MEMBER lineFont)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(qreal minSpacer MEMBER minSpacer)
    Q_PROPERTY(int maxActions MEMBER maxActions)

public:
    QString line;
    QString untickTitle;
    QString tickAllTitle;
    bool canUntick = false;
    qreal lineLeading = 0;
    QFont lineFont;
    QColor lineColor;
    qreal spacing = 0;
    qreal minHeight = 0;
    qreal minSpacer = 0;
    int maxActions = 0;

    friend bool operator==(const BulkBarStyleLook&, const BulkBarStyleLook&) = default;
};

/// The look of a bulk bar: line, untickTitle, canUntick, lineLeading, lineFont, lineColor, spacing,
/// minHeight, minSpacer and maxActions. It counts `ticked` of `total` with an optional `size` text and
/// titles the untick button for `untick` ("all" or "shown"); with `selected` of 0 or more it is the
/// bar of a highlight list instead, with only the line and at most three actions.
class BulkBarStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::BulkBarStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(qint64 ticked READ ticked WRITE setTicked NOTIFY inputsChanged)
    Q_PROPERTY(qint64 total READ total WRITE setTotal NOTIFY inputsChanged)
    Q_PROPERTY(QString size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(QString untick READ untick WRITE setUntick NOTIFY inputsChanged)
    Q_PROPERTY(qint64 selected READ selected WRITE setSelected NOTIFY inputsChanged)
    Q_PROPERTY(bool tickAllShown READ tickAllShown WRITE setTickAllShown NOTIFY inputsChanged)

public:
    explicit BulkBarStyle(QObject* parent = nullptr);
    BulkBarStyleLook look() const { return look_; }

    qint64 ticked() const { return ticked_; }
    void setTicked(qint64 ticked) { change(ticked_, ticked); }
    qint64 total() const { return total_; }
    void setTotal(qint64 total) { change(total_, total); }
    QString size() const { return size_; }
    void setSize(const QString& size) { change(size_, size); }
    QString untick() const { return untick_; }
    void setUntick(const QString& untick) { change(untick_, untick); }
    qint64 selected() const { return selected_; }
    void setSelected(qint64 selected) { change(selected_, selected); }
    /// Whether the bar shows "Tick All Shown", which moves the line off it.
    bool tickAllShown() const { return tickAllShown_; }
    void setTickAllShown(bool shown) { change(tickAllShown_, shown); }

protected:
    bool choose(const StyleContext& context) override;
    BulkBarStyleLook build(const StyleContext& context) const;

private:
    qint64 ticked_ = 0, total_ = 0, selected_ = -1;
    QString size_, untick_ = QStringLiteral("all");
    bool tickAllShown_ = false;
    BulkBarStyleLook look_;
};

} // namespace tessary::ui::quick
