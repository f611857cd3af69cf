#include "TessaryUI/quick/WindowPieces/MenuBarIconCardStyle.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui::quick {

MenuBarIconCardStyle::MenuBarIconCardStyle(QObject* parent) : Style(parent) {}

QVariantMap MenuBarIconCardStyle::build(const StyleContext&) const
{
    const std::string app = app_.toStdString();
    return {
        {QStringLiteral("switchTitle"), QString::fromStdString(Copy::MenuBar::showIcon())},
        {QStringLiteral("switchDetail"), QString::fromStdString(Copy::MenuBar::showIconDetail(app))},
        {QStringLiteral("quitTitle"), QString::fromStdString(Copy::Menus::quit(app))},
    };
}

} // namespace tessary::ui::quick
