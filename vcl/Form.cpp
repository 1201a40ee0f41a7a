#include "vcl/Forms.h"

#include "vcl/Events.h"
#include "vcl/FormReader.h"

#include <algorithm>

using vcl::FormDefinitionError;

TForm::TForm(TComponent* AOwner, const std::string& className,
             std::initializer_list<THandler> handlers)
    : TForm(AOwner, className, vcl::StoredFormDefinitionOf(className), handlers) {}

TForm::TForm(TComponent* AOwner, const std::string& className, std::string_view definition,
             std::initializer_list<THandler> handlers)
    : TWinControl(AOwner, NewWindow(*this)), className_(className) {
    vcl::ReadFormDefinition(*this, className, definition, handlers);
}

TForm::~TForm() = default;

void TForm::Paint() {
    vcl::RaiseEvent(OnPaint, this);
}

TComponent* TForm::Claim(const std::string& name) {
    TComponent* component = FindComponent(name);
    if (!component)
        throw FormDefinitionError(className_, name, {},
                                  "missing, though " + className_ + " publishes it");
    published_.push_back(name);
    return component;
}

void TForm::ThrowPublishedClassMismatch(const std::string& name) const {
    throw FormDefinitionError(className_, name, {},
                              "not of the class " + className_ + " publishes it as");
}

void TForm::AfterConstruction() {
    for (const TComponent* component : Components()) {
        if (std::find(published_.begin(), published_.end(), component->Name()) == published_.end())
            throw FormDefinitionError(className_, component->Name(), {},
                                      className_ + " publishes no member of that name");
    }
}
