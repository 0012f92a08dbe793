#include "desktop/qt_timer_service.h"

#include <QDateTime>

namespace desktop {

void QtTimerService::add(scene::Timer& timer) { qtTimer(timer); }

QTimer& QtTimerService::qtTimer(scene::Timer& timer)
{
    auto& slot = timers_[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        slot->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot.get(), &QTimer::timeout, [this, &timer] {
            ++delivered_;
            timer.fire();
        });
    }
    return *slot;
}

void QtTimerService::start(scene::Timer& timer) { qtTimer(timer).start(timer.Interval()); }

void QtTimerService::stop(scene::Timer& timer)
{
    if (const auto found = timers_.find(&timer); found != timers_.end())
        found->second->stop();
}

void QtTimerService::remove(scene::Timer& timer) { timers_.erase(&timer); }

std::int64_t QtTimerService::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace desktop
