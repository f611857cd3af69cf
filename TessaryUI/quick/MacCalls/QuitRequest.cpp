#include "TessaryUI/quick/MacCalls/QuitRequest.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace tessary::ui::quick {

QuitRequest& QuitRequest::shared()
{
    static QuitRequest* const request = new QuitRequest;
    return *request;
}

QuitRequest* QuitRequest::create(QQmlEngine*, QJSEngine*)
{
    QuitRequest* request = &shared();
    // The engine must not delete the process's one request when it goes.
    QJSEngine::setObjectOwnership(request, QJSEngine::CppOwnership);
    return request;
}

void QuitRequest::setRule(Rule rule) { rule_ = std::move(rule); }

bool QuitRequest::ask()
{
    // A copy: the rule may set another while it answers.
    const Rule rule = rule_;
    if (rule && rule() == Answer::cancel)
        return false;
    emit quitting();
    QCoreApplication::quit();
    return true;
}

} // namespace tessary::ui::quick
