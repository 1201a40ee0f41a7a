#include "vcl/Platform.h"

#include "vcl/ExtCtrls.h"

#include <QTimer>

namespace vcl::platform {

TTimerHandle NewTimer(TTimer& timer) {
    auto* qtimer = new QTimer;
    qtimer->setTimerType(Qt::PreciseTimer); // a coarse timer may stray by 5% of the interval
    QObject::connect(qtimer, &QTimer::timeout, [&timer] { core::TimerElapsed(timer); });
    return qtimer;
}

TTimerHandle StartTimer(TTimer& timer, int milliseconds) {
    timer.Handle()->start(milliseconds);
    return timer.Handle();
}

TTimerHandle StopTimer(TTimer& timer) {
    timer.Handle()->stop();
    return timer.Handle();
}

void DestroyTimer(TTimer& timer) {
    delete timer.Handle();
}

} // namespace vcl::platform
