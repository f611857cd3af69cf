#pragma once

#include "TessaryUI/Tokens/Accent.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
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
/// appearance, as `look`: a value of the piece's own type (`PillStyleLook`...), whose every name the
/// QML compiler and qmllint know. It chooses again whenever the environment or an input changes.
///
/// A QML type of the kit names its base in full, namespace and all (`public tessary::ui::quick::Style`):
/// Qt 6.4's type registrar finds a base by that name alone, and without the base qmllint knows none of
/// the names a type inherits.
class Style : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit Style(QObject* parent = nullptr);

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
    /// Chooses the look for the context and the piece's inputs and keeps it as the one offered; true
    /// when it differs from the look offered before.
    virtual bool choose(const StyleContext& context) = 0;
    /// Keeps `chosen` as `look`; true when it differs from the look kept before.
    template <typename Look>
    static bool keep(Look& look, Look chosen)
    {
        if (look == chosen)
            return false;
        look = std::move(chosen);
        return true;
    }

private:
    void attach();

    QPointer<Environment> environment_;
};

} // namespace tessary::ui::quick
