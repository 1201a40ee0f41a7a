#include "vcl/Platform.h"

#include "vcl/Forms.h"
#include "vcl/qt/EmojiTextStyle.h"
#include "vcl/qt/ProgramIdentity.h"
#include "vcl/qt/QtText.h"
#if defined(Q_OS_LINUX)
#include "vcl/qt/AtSpiNameChanges.h"
#include "vcl/qt/Display.h"
#include "vcl/qt/StartupThread.h"
#endif
#if defined(Q_OS_UNIX)
#include "vcl/qt/TerminationSignals.h"
#endif

#include <QApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <memory>

using namespace vcl::qt;

namespace {

// Every image under the MAINICON resource folder, one PNG a size. Read as PNG alone: an image
// whose format Qt detects is first offered to every image plugin, which loads each of them and
// the libraries they need (SVG, JPEG, ...).
QIcon MainIcon() {
    QIcon icon;
    QDirIterator images(QStringLiteral(":/MAINICON"), QDir::Files);
    while (images.hasNext()) {
        QImageReader png(images.next(), "PNG");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    return icon;
}

void SetApplicationIcon() {
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(MainIcon());
}

// Gives the application its icon once the first window has painted: decoding the images is work
// the first frame can do without. The window
// manager and the taskbar take the icon when the window's _NET_WM_ICON changes.
class IconAfterFirstPaint : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // queued: after the painted image has gone to the screen
            QMetaObject::invokeMethod(this, &SetApplicationIcon, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

namespace vcl::platform {

struct ApplicationState {
#if defined(Q_OS_LINUX)
    StartupThread startupThread; // first: it starts at once
#endif
    int argc = 1;
    char* argv[2] = {const_cast<char*>(ProgramName()), nullptr};
    std::unique_ptr<QApplication> application; // null where the test harness made its own
    IconAfterFirstPaint iconAfterFirstPaint;
#if defined(Q_OS_UNIX)
    std::unique_ptr<TerminationSignals> terminationSignals;
#endif
#if defined(Q_OS_LINUX)
    // The bus connection the second thread makes needs the application object.
    ~ApplicationState() {
        startupThread.Join();
    }
#endif
};

ApplicationState* InitializeApplication() {
    auto state = std::make_unique<ApplicationState>();
    if (!QApplication::instance()) {
#if defined(Q_OS_LINUX)
        const QString missing = MissingDisplay();
        if (!missing.isEmpty())
            throw Exception(ToUnicodeString(missing));
#endif
        state->application = std::make_unique<QApplication>(state->argc, state->argv);
    }
#if defined(Q_OS_LINUX)
    // Qt's AT-SPI bridge, on X11 and Wayland, connects to the session bus at the first show.
    const QString platform = QGuiApplication::platformName();
    state->startupThread.ApplicationCreated(platform == QLatin1String("xcb") ||
                                            platform.startsWith(QLatin1String("wayland")));
    state->startupThread.AwaitFontconfig();
    MakeNameChangesCarryTheName();
#endif
    if (*ApplicationId()) {
        // Desktops pair the windows with the desktop entry and icon of this name.
        QGuiApplication::setDesktopFileName(QString::fromUtf8(ApplicationId()));
        QCoreApplication::setApplicationVersion(QString::fromUtf8(ApplicationVersion()));
    }
    InstallEmojiTextStyle();
    QCoreApplication::instance()->installEventFilter(&state->iconAfterFirstPaint);
#if defined(Q_OS_UNIX)
    state->terminationSignals = std::make_unique<TerminationSignals>();
#endif
    return state.release();
}

// The QApplication goes last: after the forms' widgets, which the core has destroyed.
void FinishApplication(ApplicationState* state) {
    delete state;
}

void RunEventLoop(const TApplication& application) {
    application.MainForm()->Show();
    QApplication::exec();
}

UnicodeString ApplicationTitle() {
    if (QCoreApplication::instance())
        return ToUnicodeString(QCoreApplication::applicationName());
    return ToUnicodeString(QFileInfo(QString::fromLocal8Bit(ProgramName())).fileName());
}

void ShowError(const UnicodeString& title, const UnicodeString& message) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", ToQString(title).toLocal8Bit().constData(),
                     ToQString(message).toLocal8Bit().constData());
        return;
    }
    SetApplicationIcon(); // when no window has been painted yet
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace vcl::platform
