/*
 * Builds the three texts of the menu-bar icon card from the shared copy, putting the application's
 * name into the detail and the quit title; the switch title does not depend on it.
 */
#include "TessaryUI/quick/WindowPieces/MenuBarIconCardStyle.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui::quick {

MenuBarIconCardStyle::MenuBarIconCardStyle(QObject* parent) : Style(parent) {}

MenuBarIconCardStyleLook MenuBarIconCardStyle::build(const StyleContext&) const
{
    // Converted once, as two of the texts need it.
    const std::string app = app_.toStdString();
    return {
        .switchTitle = QString::fromStdString(Copy::MenuBar::showIcon()),
        .switchDetail = QString::fromStdString(Copy::MenuBar::showIconDetail(app)),
        .quitTitle = QString::fromStdString(Copy::Menus::quit(app)),
    };
}

bool MenuBarIconCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
