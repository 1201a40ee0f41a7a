#include "vcl/Forms.h"

#include "vcl/Display.h"
#include "vcl/Events.h"
#include "vcl/ProgramIdentity.h"
#include "vcl/QtText.h"
#include "vcl/TerminationSignals.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <string>

TApplication* Application = nullptr;

namespace {

std::string programName;
std::string applicationId;
std::string applicationVersion;

// Every image under the MAINICON resource folder, one size each.
QIcon MainIcon() {
    QIcon icon;
    QDirIterator images(QStringLiteral(":/MAINICON"), QDir::Files);
    while (images.hasNext())
        icon.addFile(images.next());
    return icon;
}

} // namespace

void SetProgramName(const char* argument0) {
    if (argument0 && *argument0)
        programName = argument0;
}

const char* ProgramName() { return programName.c_str(); }

void SetApplicationId(const char* id, const char* version) {
    applicationId = id;
    applicationVersion = version;
}

struct TApplication::QtState {
    int argc = 1;
    char* argv[2] = {const_cast<char*>(ProgramName()), nullptr};
    std::unique_ptr<QApplication> application; // null where the test harness made its own
    std::unique_ptr<TerminationSignals> terminationSignals;
};

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The forms' widgets must go before the QApplication.
    DestroyComponents();
}

void TApplication::Initialize() {
    if (qt_)
        return;
    auto state = std::make_unique<QtState>();
    if (!QApplication::instance()) {
        const QString missing = MissingDisplay();
        if (!missing.isEmpty())
            throw Exception(ToUnicodeString(missing));
        state->application = std::make_unique<QApplication>(state->argc, state->argv);
    }
    if (!applicationId.empty()) {
        // Desktops pair the windows with the desktop entry and icon of this name.
        QGuiApplication::setDesktopFileName(QString::fromStdString(applicationId));
        QCoreApplication::setApplicationVersion(QString::fromStdString(applicationVersion));
    }
    QDir::addSearchPath(QStringLiteral("forms"), QStringLiteral(":/forms"));
    QApplication::setWindowIcon(MainIcon());
    state->terminationSignals = std::make_unique<TerminationSignals>();
    qt_ = std::move(state);
}

void TApplication::FormCreated(TForm* form) {
    form->AfterConstruction();
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::ComponentRemoved(TComponent* component) {
    if (component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    mainForm_->Show();
    QApplication::exec();
}

UnicodeString TApplication::Title() const {
    if (QCoreApplication::instance())
        return ToUnicodeString(QCoreApplication::applicationName());
    return ToUnicodeString(QFileInfo(QString::fromLocal8Bit(ProgramName())).fileName());
}

void TApplication::ShowException(const Exception* E) {
    const QString message = ToQString(E->Message);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", ToQString(Title()).toLocal8Bit().constData(),
                     message.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(QMessageBox::Critical, ToQString(Title()), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void TApplication::HandleException(TObject*) {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& exception) {
        ShowException(&exception);
    } catch (...) {
        const Exception unknown(u"");
        ShowException(&unknown);
    }
}

void RaiseEvent(const TNotifyEvent& handler, TObject* sender) {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}
