/*
 * Gives QML the table of settings tabs as plain strings. Text coming from a view is first looked
 * up with settingsTab::fromRaw, and text that matches no tab yields an empty string instead of an
 * error.
 */
#include "TessaryUI/quick/SettingsTabs/SettingsTabObject.h"

#include "TessaryUI/SettingsTabs/SettingsTab.h"

namespace tessary::ui::quick {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

SettingsTabObject::SettingsTabObject(QObject* parent) : QObject(parent) {}

QStringList SettingsTabObject::all()
{
    QStringList tabs;
    for (SettingsTab tab : settingsTab::allTabs)
        tabs << qText(settingsTab::rawValue(tab));
    return tabs;
}

QString SettingsTabObject::storageKey() { return qText(settingsTab::storageKey); }

QString SettingsTabObject::fromRaw(const QString& raw)
{
    const auto tab = settingsTab::fromRaw(raw.toStdString());
    // Hands back the table's own raw value, not the caller's text.
    return tab ? qText(settingsTab::rawValue(*tab)) : QString();
}

QString SettingsTabObject::label(const QString& tab)
{
    const auto chosen = settingsTab::fromRaw(tab.toStdString());
    return chosen ? QString::fromStdString(settingsTab::label(*chosen)) : QString();
}

QString SettingsTabObject::symbol(const QString& tab)
{
    const auto chosen = settingsTab::fromRaw(tab.toStdString());
    return chosen ? qText(settingsTab::symbol(*chosen)) : QString();
}

} // namespace tessary::ui::quick
