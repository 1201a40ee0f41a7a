#pragma once

#include <future>
#include <thread>

namespace vcl::qt {

// Start-up work that needs no window, done on a second thread while the GUI thread connects to
// the display and builds the windows: fontconfig's initialisation (reading its configuration and
// its font caches), and, once the application object exists, the connection to the session bus
// that Qt's accessibility bridge would otherwise make on the GUI thread at the first show
// (where no bus runs, libdbus starts one with dbus-launch, which takes ~20 ms).
class StartupThread {
  public:
    StartupThread();
    ~StartupThread(); // joins
    StartupThread(const StartupThread&) = delete;
    StartupThread& operator=(const StartupThread&) = delete;

    // Once the application object exists: whether its platform's accessibility bridge will
    // connect to the session bus; false as well when there will be no application object.
    void ApplicationCreated(bool connectsToBus);
    // Returns once fontconfig is initialised: the GUI thread's first font must not initialise
    // it a second time.
    void AwaitFontconfig();
    // Returns once the thread has finished; before the application object goes.
    void Join();

  private:
    std::promise<bool> application_;
    bool applicationTold_ = false;
    std::future<void> fontconfig_;
    std::thread thread_;
};

} // namespace vcl::qt
