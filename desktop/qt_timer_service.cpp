#include "desktop/qt_timer_service.h"

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <utility>

#ifdef Q_OS_LINUX
#include <QPointer>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#else
#include <QTimer>
#endif

namespace desktop {

#ifdef Q_OS_LINUX

// A timerfd, periodic on CLOCK_MONOTONIC, watched by a socket notifier.
// Qt's own timers on Linux round every wait up to a whole millisecond: a
// 1 ms timer wakes late by the kernel's timer slack, waits the rest of its
// next period rounded up to a whole millisecond again, so falls further
// behind on every tick and drops about one in ten. The kernel keeps a
// timerfd's phase itself, to the nanosecond.
class QtTimerService::Ticker {
public:
    explicit Ticker(std::function<void()> tick)
        : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), tick_(std::move(tick))
    {
        if (fd_ < 0)
            qFatal("suslik: cannot create a timer: %s", std::strerror(errno));
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        notifier_->setEnabled(false);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expired(); });
    }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    ~Ticker()
    {
        notifier_.reset();
        ::close(fd_);
    }

    // The first tick one interval from now, then one every interval. Setting
    // the time forgets the expirations of the period under way.
    void start(int ms)
    {
        const timespec period{ms / 1000, (ms % 1000) * 1'000'000L};
        arm({period, period});
        notifier_->setEnabled(true);
    }

    // Disarming also forgets the expirations not yet read, so a tick whose
    // time has come but that the loop has not delivered yet never is.
    void stop()
    {
        notifier_->setEnabled(false);
        arm({});
    }

private:
    void arm(const itimerspec& time)
    {
        if (timerfd_settime(fd_, 0, &time, nullptr) != 0)
            qFatal("suslik: cannot set a timer: %s", std::strerror(errno));
    }

    void expired()
    {
        // However many periods have passed, one tick; none if a stop or a
        // restart came between the wake-up and now.
        std::uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations)
            return;
        // A tick whose handler runs an event loop of its own gets no tick of
        // this timer within it, as with Qt's timers.
        if (ticking_)
            return;
        ticking_ = true;
        const QPointer<QSocketNotifier> alive(notifier_.get()); // the handler may remove the timer
        tick_();
        if (alive)
            ticking_ = false;
    }

    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> tick_;
    bool ticking_ = false;
};

#else

// A precise QTimer: Qt delivers one late tick after a busy spell.
class QtTimerService::Ticker {
public:
    explicit Ticker(std::function<void()> tick)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    }

    void start(int ms) { timer_.start(ms); }
    void stop() { timer_.stop(); }

private:
    QTimer timer_;
};

#endif

QtTimerService::QtTimerService() = default;
QtTimerService::~QtTimerService() = default;

QtTimerService::Ticker& QtTimerService::ticker(scene::Timer& timer)
{
    auto& slot = tickers_[&timer];
    if (!slot) {
        slot = std::make_unique<Ticker>([this, &timer] {
            ++delivered_;
            timer.fire();
        });
    }
    return *slot;
}

void QtTimerService::add(scene::Timer& timer) { ticker(timer); }

void QtTimerService::start(scene::Timer& timer) { ticker(timer).start(timer.Interval()); }

void QtTimerService::stop(scene::Timer& timer)
{
    if (const auto found = tickers_.find(&timer); found != tickers_.end())
        found->second->stop();
}

void QtTimerService::remove(scene::Timer& timer) { tickers_.erase(&timer); }

std::int64_t QtTimerService::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace desktop
