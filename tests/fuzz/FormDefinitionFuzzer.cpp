// Feeds any bytes to the form reader as the main window's definition. Each input must give either
// the complete window or an Exception naming the definition, and leave nothing behind.
#include "FuzzedMainWindow.h"

#include "vcl/Forms.h"

#include <QApplication>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    new QApplication(argc, qtArgv);
    Application = new TApplication(nullptr);
    Application->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BuildMainWindow(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
