#include "vcl/Forms.h"

#include <exception>

TApplication* Application = nullptr;

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::ComponentRemoved(TComponent* component) {
    if (component == mainForm_)
        mainForm_ = nullptr;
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
