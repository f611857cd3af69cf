/*
 * Bridges the model's field notices to a queued call: the listener collects the written fields as
 * bits, and the first of them queues the refresh, during which `wrote` answers from those bits.
 */
#include "Uninstall/quick/Executor/FieldWatch.h"

#include "Uninstall/model/state/UninstallModel.h"

namespace uninstall::quick {

FieldWatch::FieldWatch(UninstallModel& model, QObject* context, std::initializer_list<Field> fields,
                       std::function<void()> refresh)
    : model_(model)
{
    for (const Field field : fields)
        heard_.set(static_cast<std::size_t>(field));
    listener_ = model_.fields().listen([this, context, refresh = std::move(refresh)](Field field) {
        const auto bit = static_cast<std::size_t>(field);
        if (!heard_.test(bit))
            return;
        pendingWrites_.set(bit);
        // The hub speaks before the write; the refresh reads after the whole step has written.
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            context,
            [this, refresh] {
                // The flag and the collected bits are both cleared before `refresh` runs, so a
                // write made during it queues another call and is kept for that one.
                pending_ = false;
                written_ = std::exchange(pendingWrites_, {});
                refresh();
                written_.reset();
            },
            Qt::QueuedConnection);
    });
}

FieldWatch::~FieldWatch() { model_.fields().ignore(listener_); }

} // namespace uninstall::quick
