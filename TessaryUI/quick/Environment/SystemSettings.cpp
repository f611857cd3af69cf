/*
 * Keeps the process-wide appearance and accessibility settings. They are read once, when the
 * shared object is first asked for; later changes to the variables or the file go unnoticed, and
 * only the setters alter a value. All three setters share one `changed` signal, so a listener has
 * to read the values again to learn which one moved.
 */
#include "TessaryUI/quick/Environment/SystemSettings.h"

#include "TessaryUI/Tokens/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

namespace tessary::ui::quick {

namespace {

std::optional<bool> switchFromEnvironment(const char* name)
{
    // Unset differs from off: with the variable at "0" the result is false and overrides a true in
    // the file, while nullopt lets the file decide.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    const QString text = qEnvironmentVariable(name).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

QString paletteAppearance()
{
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    const bool darkWindow = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    return QString::fromUtf8((darkWindow ? Appearance::darkAqua : Appearance::aqua).data());
}

} // namespace

SystemSettings& SystemSettings::shared()
{
    static SystemSettings* settings = new SystemSettings;
    return *settings;
}

SystemSettings::SystemSettings()
{
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tessary"),
                         QStringLiteral("Tessary"));
    // A set variable wins as it stands, trimmed but not checked against the known names.
    if (qEnvironmentVariableIsSet("TESSARY_APPEARANCE"))
        appearance_ = qEnvironmentVariable("TESSARY_APPEARANCE").trimmed();
    else
        appearance_ = file.value(QStringLiteral("appearance/name"), paletteAppearance()).toString();
    reduceMotion_ = switchFromEnvironment("TESSARY_REDUCE_MOTION")
                        .value_or(file.value(QStringLiteral("accessibility/reduceMotion"), false).toBool());
    reduceTransparency_ = switchFromEnvironment("TESSARY_REDUCE_TRANSPARENCY")
                              .value_or(file.value(QStringLiteral("accessibility/reduceTransparency"), false).toBool());
}

void SystemSettings::setAppearance(const QString& appearance)
{
    if (appearance_ == appearance)
        return;
    appearance_ = appearance;
    emit changed();
}

void SystemSettings::setReduceMotion(bool on)
{
    if (reduceMotion_ == on)
        return;
    reduceMotion_ = on;
    emit changed();
}

void SystemSettings::setReduceTransparency(bool on)
{
    if (reduceTransparency_ == on)
        return;
    reduceTransparency_ = on;
    emit changed();
}

} // namespace tessary::ui::quick
