#include "vcl/qt/StartupThread.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

namespace vcl::qt {

StartupThread::StartupThread() {
    std::promise<void> fontconfig;
    fontconfig_ = fontconfig.get_future();
    thread_ = std::thread(
        [fontconfig = std::move(fontconfig), application = application_.get_future()]() mutable {
            FcInit();
            fontconfig.set_value();
            // Qt wants its application object before the first bus connection.
            if (application.get())
                QDBusConnection::sessionBus();
        });
}

StartupThread::~StartupThread() {
    Join();
}

void StartupThread::ApplicationCreated(bool connectsToBus) {
    if (applicationTold_)
        return;
    applicationTold_ = true;
    application_.set_value(connectsToBus);
}

void StartupThread::Join() {
    ApplicationCreated(false);
    if (thread_.joinable())
        thread_.join();
}

void StartupThread::AwaitFontconfig() {
    fontconfig_.wait();
}

} // namespace vcl::qt
