/*
 * Translates Qt key codes into the find field's own rules and returns the outcome as a map that
 * QML can read, and supplies the texts for an empty search result.
 */
#include "TessaryUI/quick/FieldPieces/FindFieldKeys.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/FieldPieces/FindField.h"

namespace tessary::ui::quick {

QVariantMap FindFieldKeys::press(int key, bool textEmpty, bool hasList) const
{
    // Any key but the two below returns this outcome as constructed, without asking the rules.
    FindField::Outcome outcome;
    if (key == Qt::Key_Escape)
        outcome = FindField::press(FindField::Key::escape, textEmpty, hasList);
    else if (key == Qt::Key_Down)
        outcome = FindField::press(FindField::Key::down, textEmpty, hasList);
    // QML reads these entries by name, so a renamed key breaks its readers silently.
    return {
        {QStringLiteral("handled"), outcome.handled},
        {QStringLiteral("clearText"), outcome.clearText},
        {QStringLiteral("handOff"), outcome.handOff},
    };
}

QString NothingMatchesTexts::title() const { return QString::fromStdString(Copy::Find::nothing()); }
QString NothingMatchesTexts::line() const { return QString::fromStdString(Copy::Find::nothingLine()); }
QString NothingMatchesTexts::clear() const { return QString::fromStdString(Copy::Find::clear()); }

} // namespace tessary::ui::quick
