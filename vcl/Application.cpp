#include "vcl/Forms.h"

#include "vcl/Platform.h"

#include <exception>

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The forms' windows go before the platform's side of the application.
    DestroyComponents();
    vcl::platform::FinishApplication(platform_);
}

void TApplication::Initialize() {
    if (!platform_)
        platform_ = vcl::platform::InitializeApplication();
}

void TApplication::Run() {
    if (mainForm_)
        vcl::platform::RunEventLoop(*this);
}

UnicodeString TApplication::Title() const {
    return vcl::platform::ApplicationTitle();
}

void TApplication::ShowException(const Exception* E) {
    vcl::platform::ShowError(Title(), E->Message);
}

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
