#include "vcl/Forms.h"

#include "vcl/Events.h"

#include <exception>

TApplication* Application = nullptr;

void TApplication::FormCreated(TForm* form) {
    form->AfterConstruction();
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

void RaiseEvent(const TNotifyEvent& handler, TObject* sender) {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}
