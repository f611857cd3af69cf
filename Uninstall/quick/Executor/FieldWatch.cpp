#include "Uninstall/quick/Executor/FieldWatch.h"

#include "Uninstall/model/state/UninstallModel.h"

namespace uninstall::quick {

FieldWatch::FieldWatch(UninstallModel& model, QObject* context, std::function<void()> refresh) : model_(model)
{
    listener_ = model_.fields().listen([this, context, refresh = std::move(refresh)](Field) {
        // The hub speaks before the write; the refresh reads after the whole step has written.
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            context,
            [this, refresh] {
                pending_ = false;
                refresh();
            },
            Qt::QueuedConnection);
    });
}

FieldWatch::~FieldWatch() { model_.fields().ignore(listener_); }

} // namespace uninstall::quick
