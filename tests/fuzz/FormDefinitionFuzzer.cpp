// Feeds any bytes to the form reader as the main window's definition. Each input must give either
// the complete window or an Exception naming the definition, and leave nothing behind.
#include "FuzzedMainWindow.h"

#include "vcl/Forms.h"

#include <QApplication>
#include <QFontMetrics>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    new QApplication(argc, qtArgv);
    Application = new TApplication(nullptr);
    Application->Initialize();
    // The run ends as the program does, its application objects destroyed before Qt's statics:
    // those that keep the thread's font cache and FreeType data, made with the first text
    // measured, are destroyed at exit before any handler registered earlier, and Qt 6.11 leaves
    // what they kept unreachable then.
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("x"));
    std::atexit([] {
        delete Application;
        Application = nullptr;
        delete QCoreApplication::instance();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BuildMainWindow(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
