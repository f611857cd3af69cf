/*
 * Serves the diagnostics sheet: it holds the report text, copies it and mails it. `copy` writes to
 * the pasteboard and then presses the mark, whose callback emits `copiedChanged`, so QML rereads
 * both `copied` and `copySymbol`. `email` works from the current application context and leaves
 * the mark alone.
 */
#include "TessaryUI/quick/SettingsTabs/DiagnosticsSheetState.h"

#include "TessaryKit/report/DiagnosticReport.h"
#include "TessaryKit/text/Copy.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/SettingsTabs/SupportMail.h"
#include "TessaryUI/quick/Environment/Environment.h"

namespace tessary::ui::quick {

DiagnosticsSheetState::DiagnosticsSheetState(QObject* parent)
    : QObject(parent), mark_(scheduler_, [this] { emit copiedChanged(); })
{
}

void DiagnosticsSheetState::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    emit textChanged();
}

QString DiagnosticsSheetState::title() { return QString::fromStdString(Copy::Diagnostics::title()); }
QString DiagnosticsSheetState::lead() { return QString::fromStdString(Copy::Diagnostics::lead()); }
QString DiagnosticsSheetState::copyText() { return QString::fromStdString(Copy::Diagnostics::copy()); }
QString DiagnosticsSheetState::cancelText() { return QString::fromStdString(Copy::Diagnostics::cancel()); }
QString DiagnosticsSheetState::openInMailText() { return QString::fromStdString(Copy::Diagnostics::openInMail()); }

void DiagnosticsSheetState::copy()
{
    // Looks up the environment from the parent if there is one, so the pasteboard is the one of
    // the surrounding view.
    Pasteboard& board = MacCalls::livePasteboard(Environment::of(parent() ? parent() : this)->macCalls());
    board.clearContents();
    board.setString(text_.toStdString());
    mark_.pressed();
}

void DiagnosticsSheetState::email() const
{
    const auto context = AppContext::current();
    // Without a context an empty configuration stands in, so the product name and support address
    // come from defaults.
    const OwnerConfig config = context ? context->config : OwnerConfig();
    const Product product(config);
    const std::string subject = DiagnosticReport::subject(product.name, AppContext::version(), AppContext::build());
    (void)SupportMail::compose(config.string("QTSupportEmail"), subject, text_.toStdString());
}

} // namespace tessary::ui::quick
