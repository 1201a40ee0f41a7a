#include "vcl/Forms.h"

#include "vcl/Events.h"
#include "vcl/FormReader.h"
#include "vcl/Platform.h"

#include <algorithm>

using vcl::FormDefinitionError;

TForm::TForm(TComponent* AOwner, const std::string& className,
             std::initializer_list<THandler> handlers)
    : TForm(AOwner, className, vcl::StoredFormDefinitionOf(className), handlers) {}

TForm::TForm(TComponent* AOwner, const std::string& className, std::string_view definition,
             std::initializer_list<THandler> handlers)
    : TWinControl(AOwner), className_(className) {
    SetHandle(vcl::platform::NewFormWindow(*this));
    SetParentFont(false); // a form has no parent: its font is its own
    vcl::ReadFormDefinition(*this, className, definition, handlers);
}

TForm::~TForm() = default;

UnicodeString TForm::Caption() const {
    return vcl::platform::WindowText(Handle());
}

void TForm::SetCaption(const UnicodeString& caption) {
    vcl::platform::ReplaceWindowText(Handle(), caption);
}

void TForm::SetClientWidth(int width) {
    SizeChangedTo(width, Height());
    vcl::platform::SetFormClientSize(Handle(), Width(), Height());
}

void TForm::SetClientHeight(int height) {
    SizeChangedTo(Width(), height);
    vcl::platform::SetFormClientSize(Handle(), Width(), Height());
}

void TForm::SetColor(TColor color) {
    color_ = color;
    vcl::platform::SetFormColour(Handle(), color);
}

void TForm::Show() {
    vcl::platform::ShowForm(Handle());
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

void vcl::core::SurfacePainted(TForm& form) {
    vcl::RaiseEvent(form.OnPaint, &form);
}

void vcl::core::DensityChanged(TForm& form) {
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TControl*>(component)) {
            // Its font and place again, the same at the new density: nothing else changes.
            vcl::platform::SetWindowFont(control->Handle(), control->Font());
            control->SetLeft(control->Left());
        }
    }
}
