/*
 * Keeps the texts of the About tab, loads the list of other apps and opens links. Nothing is made
 * before `componentComplete`; from then on a changed text or setting runs `remake`, which builds
 * `tab_` anew and emits `changed`. `shown` takes a separate path: it loads on a pool thread, then
 * posts the result to the main thread, where `others_` is replaced if the load still counts. The
 * function that fetches the catalog is shared by all tabs and guarded by a mutex.
 */
#include "TessaryUI/quick/SettingsTabs/AboutTabState.h"

#include "TessaryUI/SettingsTabs/Diagnostics.h"
#include "TessaryUI/quick/Environment/Environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <mutex>

namespace tessary::ui::quick {

namespace {

std::mutex catalogGetLock;
QorCatalog::Get catalogGet;

// Returns a copy, so the lock is held just for the copying and not during a fetch.
QorCatalog::Get currentCatalogGet()
{
    std::lock_guard guard(catalogGetLock);
    if (catalogGet)
        return catalogGet;
    return [](const platform::URL&, const QorCatalog::RedirectCheck&) { return std::optional<QorCatalog::Reply>(); };
}

} // namespace

AboutTabState::AboutTabState(QObject* parent) : QObject(parent) {}

// A result still queued after this finds its QPointer null and is dropped.
AboutTabState::~AboutTabState() { loads_.end(); }

void AboutTabState::setCatalogGet(QorCatalog::Get get)
{
    std::lock_guard guard(catalogGetLock);
    catalogGet = std::move(get);
}

// Before completion the new value is stored without a signal, since `remake` returns early;
// `componentComplete` then makes the tab from all the values at once.
void AboutTabState::setAboutLine(const QString& line)
{
    if (aboutLine_ == line)
        return;
    aboutLine_ = line;
    remake();
}

void AboutTabState::setPrivacyLine(const QVariant& line)
{
    if (privacyLine_ == line)
        return;
    privacyLine_ = line;
    remake();
}

void AboutTabState::setShowsOtherApps(bool shows)
{
    if (showsOtherApps_ == shows)
        return;
    showsOtherApps_ = shows;
    // No text in `tab_` depends on this flag, so there is nothing to remake. `shown` reads it when
    // it next runs.
    emit changed();
}

void AboutTabState::setInformation(const QVariantMap& information)
{
    if (information_ == information)
        return;
    information_ = information;
    remake();
}

QVariantList AboutTabState::others() const
{
    QVariantList list;
    for (const QorCatalog::App& app : others_)
        list.append(QVariantMap{
            {QStringLiteral("id"), text(app.id)},
            {QStringLiteral("name"), text(app.name)},
            {QStringLiteral("line"), text(app.line)},
            {QStringLiteral("url"), text(app.url.string())},
        });
    return list;
}

void AboutTabState::componentComplete()
{
    // Must be set before `remake`, which would otherwise return at once.
    complete_ = true;
    context_ = AppContext::current();
    remake();
}

void AboutTabState::remake()
{
    if (!complete_)
        return;
    // Undefined from QML arrives as an invalid variant and null as a null one; both become
    // `nullopt`.
    const bool hasPrivacyLine = privacyLine_.isValid() && !privacyLine_.isNull();
    const std::optional<std::string> privacyLine =
        hasPrivacyLine ? std::optional(privacyLine_.toString().toStdString()) : std::nullopt;
    config_ = context_ ? context_->config : OwnerConfig();
    bundleId_ = context_ ? context_->bundleId : std::string();
    std::string version = AppContext::version();
    std::string build = AppContext::build();
    if (!information_.isEmpty()) {
        // A preview of another application: its version and build are that application's too.
        config_.info.clear();
        // Holds the same pairs as `config_.info`, in the type that the version and build lookups
        // take.
        platform::PlistDictionary shown;
        for (auto entry = information_.constBegin(); entry != information_.constEnd(); ++entry) {
            config_.info.emplace(entry.key().toStdString(), entry.value().toString().toStdString());
            shown.emplace(entry.key().toStdString(), entry.value().toString().toStdString());
        }
        // A preview without this key gets an empty id, not the running application's.
        bundleId_ = config_.info.contains("CFBundleIdentifier") ? config_.info.at("CFBundleIdentifier") : "";
        version = AppContext::version(shown);
        build = AppContext::build(shown);
    }
    tab_ = AboutTab::make(config_, version, build, aboutLine_.toStdString(), privacyLine);
    emit changed();
}

void AboutTabState::shown()
{
    if (!showsOtherApps_ || !complete_)
        return;
    // Taken on the main thread before the work starts, so that a later call can outdate this load.
    const CatalogLoads::Ticket ticket = loads_.begin();
    QPointer<AboutTabState> self(this);
    // The job gets copies of the address, fetch function and bundle id, because the worker must
    // not read this object while the main thread may change or delete it.
    QThreadPool::globalInstance()->start(
        [self, ticket, url = tab_.catalog, get = currentCatalogGet(), excluding = bundleId_] {
            auto apps = QorCatalog::load(url, excluding, get);
            // Back on the main thread, where the tab may be gone or showing a newer load by now.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, ticket, apps = std::move(apps)]() mutable {
                    // `self` is tested here and not on the worker, as the object lives and dies on
                    // the main thread.
                    if (!self || !self->loads_.counts(ticket))
                        return;
                    self->others_ = std::move(apps);
                    emit self->othersChanged();
                },
                Qt::QueuedConnection);
        });
}

void AboutTabState::open(const std::optional<platform::URL>& url) const
{
    if (!url)
        return;
    // The parent is asked first, and the state itself if it has none. The cast is needed because
    // this method is const.
    const MacCalls& calls = Environment::of(parent() ? parent() : const_cast<AboutTabState*>(this))->macCalls();
    if (calls.open)
        calls.open(*url);
}

void AboutTabState::openSite() const { open(tab_.site); }

void AboutTabState::openSupportMail() const { open(tab_.supportMail); }

void AboutTabState::openApp(int index) const
{
    // With three apps, 0 to 2 open a page, while -1 and 3 do nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < others_.size())
        open(others_[static_cast<std::size_t>(index)].url);
}

QString AboutTabState::makeReport(const QVariantList& fields) const
{
    std::vector<Diagnostics::Field> pairs;
    for (const QVariant& field : fields) {
        const QVariantList pair = field.toList();
        // An entry that is not exactly a label and a value is left out of the report.
        if (pair.size() == 2)
            pairs.emplace_back(pair[0].toString().toStdString(), pair[1].toString().toStdString());
    }
    // Uses the name and id from `remake`, so a preview reports the application it shows.
    return QString::fromStdString(Diagnostics::report(Diagnostics::gather(tab_.name, bundleId_), pairs));
}

} // namespace tessary::ui::quick
