#include "vcl/ExtCtrls.h"

#include "vcl/Events.h"
#include "vcl/Platform.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(vcl::platform::NewTimer(*this)) {
    Update();
}

TTimer::~TTimer() {
    vcl::platform::DestroyTimer(*this);
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::Update() {
    timer_ = enabled_ && interval_ > 0 ? vcl::platform::StartTimer(*this, interval_)
                                       : vcl::platform::StopTimer(*this);
}

void vcl::core::TimerElapsed(TTimer& timer) {
    vcl::RaiseEvent(timer.OnTimer, &timer);
}
