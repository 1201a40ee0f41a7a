#pragma once

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::platform {
struct ApplicationState;
} // namespace vcl::platform

// A top-level window whose controls, properties and event bindings come from a stored form
// definition, read when the form is constructed.
class TForm : public TWinControl {
  public:
    // A handler a form class publishes, bound by name to the events its definition names.
    struct THandler {
        template <class TFormClass>
        THandler(const char* name, void (TFormClass::*method)(TObject* Sender))
            : Name(name), Call([method](TForm& form, TObject* sender) {
                  (static_cast<TFormClass&>(form).*method)(sender);
              }) {}

        std::string Name;
        std::function<void(TForm& form, TObject* sender)> Call;
    };

    ~TForm() override;

    UnicodeString Caption() const;
    void SetCaption(const UnicodeString& caption);
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    void Show();

    // Raised when the platform paints the form's own surface (outside its windowed controls):
    // on first showing, restoring and resizing, and on uncovering where the platform repaints
    // uncovered windows.
    TNotifyEvent OnPaint;

    // Checks, once the form class is fully constructed, that it publishes every component its
    // definition created.
    void AfterConstruction();

  protected:
    // Reads the definition stored under the upper-cased class name among the program's
    // resources.
    TForm(TComponent* AOwner, const std::string& className,
          std::initializer_list<THandler> handlers);
    // Reads a definition given in memory, as one stored among the resources is read.
    TForm(TComponent* AOwner, const std::string& className, std::string_view definition,
          std::initializer_list<THandler> handlers);

    // The component the definition created under that name; for the form class's published
    // members, fetched in their initialisers.
    template <class T> T* Published(const std::string& name) {
        T* component = dynamic_cast<T*>(Claim(name));
        if (!component)
            ThrowPublishedClassMismatch(name);
        return component;
    }

  private:
    TComponent* Claim(const std::string& name);
    [[noreturn]] void ThrowPublishedClassMismatch(const std::string& name) const;

    std::string className_;
    std::vector<std::string> published_;
    TColor color_ = clBtnFace;
};

class TApplication : public TComponent {
  public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Sets up the platform's side of the application: the window icon, the orderly close on a
    // termination request. Raises an Exception where no window can be shown.
    void Initialize();

    // Set: the main form has its own taskbar button, and no window of the application's own
    // does.
    bool MainFormOnTaskBar = false;

    // Creates a form owned by the application. The new instance is stored in *reference before
    // its constructor runs, and reset to null if construction fails. The first form is the main
    // form.
    template <class TFormClass> void CreateForm(TFormClass** reference);

    // Shows the main form, in the show state the process was started with, and runs the event
    // loop until the main form is closed.
    void Run();

    // Reports an exception in a modal error box titled with the application's title, or on
    // standard error where no box can be shown.
    void ShowException(const Exception* E);
    // Reports the exception being handled; for catch handlers. Anything that is not an
    // Exception is reported with an empty message.
    void HandleException(TObject* Sender);

    TForm* MainForm() const { return mainForm_; }
    // The executable's name, without an extension.
    UnicodeString Title() const;

  protected:
    void ComponentRemoved(TComponent* component) override;

  private:
    void FormCreated(TForm* form);

    vcl::platform::ApplicationState* platform_ = nullptr; // once initialised
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

template <class TFormClass> void TApplication::CreateForm(TFormClass** reference) {
    Initialize();
    void* storage = ::operator new(sizeof(TFormClass));
    *reference = static_cast<TFormClass*>(storage);
    TFormClass* form = nullptr;
    try {
        form = new (storage) TFormClass(this);
    } catch (...) {
        *reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    try {
        form->AfterConstruction();
        FormCreated(form);
    } catch (...) {
        *reference = nullptr;
        delete form;
        throw;
    }
}
