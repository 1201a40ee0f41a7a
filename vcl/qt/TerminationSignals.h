#pragma once

#include <QObject>

class QSocketNotifier;

namespace vcl::qt {

// Turns SIGINT, SIGTERM and SIGHUP into closing every window, as their close buttons do, so the
// program shuts down normally. The signal handler only writes to a socket that the event loop
// watches.
class TerminationSignals : public QObject {
  public:
    TerminationSignals();
    ~TerminationSignals() override;

  private:
    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vcl::qt
