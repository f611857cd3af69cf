#include "Uninstall/quick/ExtensionsView/ExtensionsViewModel.h"

#include "TessaryKit/text/Copy.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/views/ExtensionsView/ExtensionsView.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString extensionText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ExtensionsViewModel::ExtensionsViewModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      watch_(*model_, this, [this] { refresh(); }),
      rows_(new KeyedRows({"path", "name", "browser", "profiles", "size", "ticked", "label", "icon"}, this))
{
    refresh();
}

QString ExtensionsViewModel::noneTitle() const { return extensionText(Words::ext::none()); }
QString ExtensionsViewModel::cancelTitle() const { return extensionText(Words::preview::cancel()); }
QString ExtensionsViewModel::tickedText() const
{
    return extensionText(tessary::Copy::tickState(tessary::TickState::on));
}
QString ExtensionsViewModel::notTickedText() const
{
    return extensionText(tessary::Copy::tickState(tessary::TickState::off));
}
QString ExtensionsViewModel::tickActionTitle() const { return extensionText(Words::detail::tickAction()); }

void ExtensionsViewModel::toggle(const QString& path)
{
    const ItemPath key(path.toStdString());
    if (model_->extensionsArea().known().contains(key))
        views::toggleExtension(*model_, key);
}

void ExtensionsViewModel::cancelStillOpen() { model_->stuck.set({}); }

void ExtensionsViewModel::refresh()
{
    const UninstallModel& model = *model_;
    switch (views::extensionsPane(model)) {
    case views::ExtensionsPane::result:
        pane_ = QStringLiteral("result");
        break;
    case views::ExtensionsPane::list:
        pane_ = QStringLiteral("list");
        break;
    case views::ExtensionsPane::nothing:
        pane_ = QStringLiteral("nothing");
        break;
    }
    const auto stillOpen = views::stillOpenNote(model.stuck());
    stillOpenText_ = stillOpen ? extensionText(*stillOpen) : QString();
    const auto sync = views::syncNote(model.extensionPlan(), model.extensionsArea().known());
    syncText_ = sync ? extensionText(*sync) : QString();
    QVariantList rows;
    if (pane_ == QStringLiteral("list")) {
        for (const BrowserExtension* extension : views::sortedExtensions(model.extensionsArea().known())) {
            const views::ExtensionRowFacts row = views::extensionRow(*extension, model.extensionTicks());
            rows.push_back(QVariantMap{{QStringLiteral("path"), extensionText(row.path.string())},
                                       {QStringLiteral("name"), extensionText(row.name)},
                                       {QStringLiteral("browser"), extensionText(row.browser)},
                                       {QStringLiteral("profiles"), extensionText(row.profiles)},
                                       {QStringLiteral("size"), extensionText(row.size)},
                                       {QStringLiteral("ticked"), row.ticked},
                                       {QStringLiteral("label"), extensionText(row.label)},
                                       {QStringLiteral("icon"), AppRowsModel::iconSource(model.icon(row.path).file)}});
        }
    }
    rows_->replace(std::move(rows));
    emit changed();
}

} // namespace uninstall::quick
