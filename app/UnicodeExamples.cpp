#include "mainwindow/Unit1.h"
#include "vcl/Startup.h"
#include "vcl/SysUtils.h"

int ProgramMain() {
    try {
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        try {
            throw Exception(u"");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
