#pragma once

#include "vcl/Classes.h"

class QTimer;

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

    // The Qt timer behind the component.
    QTimer* Handle() const { return timer_; }

  private:
    void Update();

    QTimer* timer_;
    int interval_ = 1000;
    bool enabled_ = true;
};
