#include "FuzzedMainWindow.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtText.h"

#include <QApplication>

#include <cstdlib>

using vcl::qt::ToQString;

namespace {

// The main window's published members and handlers, as its stored definition binds them.
class TFuzzedForm1 : public TForm {
  public:
    TEdit* const Edit1 = Published<TEdit>("Edit1");
    TButton* const Button1 = Published<TButton>("Button1");
    TLabel* const Label1 = Published<TLabel>("Label1");
    TTimer* const Timer2 = Published<TTimer>("Timer2");
    void Button1Click(TObject*) {}
    void FormPaint(TObject*) {}
    void Timer2Timer(TObject*) {}

    TFuzzedForm1(TComponent* Owner, std::string_view definition)
        : TForm(Owner, "TForm1", definition,
                {{"Button1Click", &TFuzzedForm1::Button1Click},
                 {"FormPaint", &TFuzzedForm1::FormPaint},
                 {"Timer2Timer", &TFuzzedForm1::Timer2Timer}}) {}
};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

std::string BuildMainWindow(std::string_view definition) {
    std::string error;
    try {
        auto* form = new TFuzzedForm1(Application, definition);
        try {
            form->AfterConstruction();
        } catch (...) {
            delete form;
            throw;
        }
        Require(form->Edit1 && form->Button1 && form->Label1 && form->Timer2);
        delete form;
    } catch (const Exception& exception) {
        const QString message = ToQString(exception.Message);
        Require(message.startsWith(QStringLiteral("Form definition TFORM1")));
        error = message.toStdString();
    }
    Require(Application->Components().empty() && Application->MainForm() == nullptr);
    Require(QApplication::topLevelWidgets().isEmpty());
    QCoreApplication::sendPostedEvents();
    return error;
}
