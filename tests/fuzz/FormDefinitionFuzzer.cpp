// Feeds any bytes to the form reader as the main window's stored definition. Each input must give
// either the complete window or an Exception naming the definition, and leave nothing behind.
#include "mainwindow/Unit1.h"
#include "vcl/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using vcl::qt::ToQString;

namespace {

QTemporaryDir* definitions = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    new QApplication(argc, qtArgv);
    Application = new TApplication(nullptr);
    Application->Initialize();
    definitions = new QTemporaryDir;
    QDir::setSearchPaths(QStringLiteral("forms"), {definitions->path()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(definitions->filePath(QStringLiteral("TFORM1")));
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    try {
        Application->CreateForm(&Form1);
        Require(Form1->Edit1 && Form1->Button1 && Form1->Label1 && Form1->Timer2);
        delete Form1;
        Form1 = nullptr;
    } catch (const Exception& exception) {
        Require(Form1 == nullptr);
        Require(ToQString(exception.Message).startsWith(QStringLiteral("Form definition TFORM1")));
    }
    Require(Application->Components().empty() && Application->MainForm() == nullptr);
    Require(QApplication::topLevelWidgets().isEmpty());
    QCoreApplication::sendPostedEvents();
    return 0;
}
