#include "vcl/ExtCtrls.h"

#include "vcl/Events.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(new QTimer) {
    timer_->setTimerType(Qt::PreciseTimer); // a coarse timer may stray by 5% of the interval
    QObject::connect(timer_, &QTimer::timeout, [this] { vcl::RaiseEvent(OnTimer, this); });
    Update();
}

TTimer::~TTimer() {
    delete timer_;
}

void TTimer::Update() {
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}
