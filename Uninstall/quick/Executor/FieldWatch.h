#pragma once

#include <QObject>

#include <cstddef>
#include <functional>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// Folds the model's change notices into one call of `refresh` per turn of the event loop, however
/// many fields a step writes; the call comes after the step, on `context`'s thread, and never after
/// `context` is gone.
class FieldWatch {
public:
    FieldWatch(UninstallModel& model, QObject* context, std::function<void()> refresh);
    ~FieldWatch();
    FieldWatch(const FieldWatch&) = delete;
    FieldWatch& operator=(const FieldWatch&) = delete;

private:
    UninstallModel& model_;
    std::size_t listener_ = 0;
    bool pending_ = false;
};

} // namespace uninstall::quick
