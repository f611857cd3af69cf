/*
 * Hands QML the measures, fonts and disclosure values of the summary's shared pieces. Nothing is
 * stored here: each getter reads `noteLineLook`, a font token or `disclosureLook` when called and
 * converts the result to a Qt type. The header declares the properties CONSTANT, so QML gets no
 * notice to read them again and their sources must not change while the program runs.
 */
#include "Uninstall/quick/SummaryPane/SummaryLook.h"

#include "TessaryUI/Tokens/DesignTokens.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/SummaryPane/NoteLine.h"

namespace uninstall::quick {

namespace {

namespace Font = tessary::ui::Font;
using tessary::ui::FontDesign;
using tessary::ui::FontToken;
using tessary::ui::FontWeight;
using tessary::ui::quick::toQFont;
using views::noteLineLook;

// Both weighted fonts start from the token behind `bodyText()`, so a change to that token reaches
// all three body fonts.
FontToken bodyAt(FontWeight weight) { return Font::bodyText.weighted(weight); }

} // namespace

qreal SummaryLook::noteSymbolPoints() const { return noteLineLook.symbolPoints; }
qreal SummaryLook::noteSpacing() const { return noteLineLook.spacing; }
qreal SummaryLook::noteGap() const { return noteLineLook.gap; }
qreal SummaryLook::noteHorizontalPadding() const { return noteLineLook.horizontalPadding; }
qreal SummaryLook::noteVerticalPadding() const { return noteLineLook.verticalPadding; }
qreal SummaryLook::noteCornerRadius() const { return noteLineLook.cornerRadius; }
qreal SummaryLook::noteFillOpacity() const { return noteLineLook.fillOpacity; }
QFont SummaryLook::bodyText() const { return toQFont(Font::bodyText); }
QFont SummaryLook::bodySemibold() const { return toQFont(bodyAt(FontWeight::semibold)); }
QFont SummaryLook::bodyMedium() const { return toQFont(bodyAt(FontWeight::medium)); }
QFont SummaryLook::bigNumber() const { return toQFont(Font::bigNumber); }
QFont SummaryLook::appTitle() const { return toQFont(FontToken{20, FontWeight::bold, FontDesign::rounded}); }

// The open state comes in as an argument, so a QML binding that passes its own state runs again
// when that state changes.
qreal SummaryLook::chevronTurn(bool open) const { return views::disclosureLook(open).chevronTurn; }
QString SummaryLook::disclosureValue(bool open) const { return qtext(views::disclosureLook(open).value); }

} // namespace uninstall::quick
