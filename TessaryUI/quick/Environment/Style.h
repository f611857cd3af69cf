#pragma once

#include "TessaryUI/Tokens/Accent.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

class Environment;

/// What a look is chosen from besides a piece's own inputs: its environment's values.
struct StyleContext {
    Accent accent;
    ColorScheme scheme = ColorScheme::light;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool offscreen = false;
};

/// The bridge between one piece's rules and its QML file: declared inside the piece's root item, it
/// reads that item's environment, asks the rules for the look and offers it, resolved for the item's
/// appearance, as the map `look`. It chooses again whenever the environment or an input changes.
class Style : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantMap look READ look NOTIFY lookChanged)

public:
    explicit Style(QObject* parent = nullptr);

    QVariantMap look() const { return look_; }
    StyleContext context() const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void lookChanged();
    /// One of the piece's own inputs took a new value.
    void inputsChanged();

protected:
    /// Chooses the look again; call after an input changed.
    void refresh();
    /// Stores a new value of an input and chooses the look again; false when the value is the same.
    template <typename T>
    bool changeInput(T& input, const T& value)
    {
        if (input == value)
            return false;
        input = value;
        refresh();
        return true;
    }
    /// `changeInput`, then `inputsChanged` when the value was new.
    template <typename T>
    void change(T& input, const T& value)
    {
        if (changeInput(input, value))
            emit inputsChanged();
    }
    /// The look for the context and the piece's inputs.
    virtual QVariantMap build(const StyleContext& context) const;

private:
    void attach();

    QPointer<Environment> environment_;
    QVariantMap look_;
};

} // namespace tessary::ui::quick
