#pragma once

#include "vcl/Classes.h"
#include "vcl/Handles.h"

// Raises OnTimer every Interval milliseconds while enabled, through the event loop.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

    // The platform's timer behind the component.
    TTimerHandle Handle() const { return timer_; }

  private:
    // Starts the timer when enabled with a positive interval, else stops it.
    void Update();

    TTimerHandle timer_{};
    int interval_ = 1000;
    bool enabled_ = true;
};
