#include "vcl/Forms.h"

#include "vcl/Events.h"
#include "vcl/FormReader.h"
#include "vcl/QtText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// Reports to its form which parts of the form's surface get painted or exposed. Qt serves an
// uncovered or restored window from its backing store without painting, so the window's expose
// events count as well as the widget's paint events.
class TFormWidget : public QWidget {
  public:
    explicit TFormWidget(TForm& form) : form_(form) {}

  protected:
    void paintEvent(QPaintEvent* event) override { form_.SurfacePainted(event->region()); }

    void showEvent(QShowEvent* event) override {
        if (QWindow* window = windowHandle()) {
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
        QWidget::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == windowHandle()) {
            // Deprecated in favour of paint events, which are exactly what an expose served
            // from the backing store does not produce.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            form_.SurfacePainted(static_cast<QExposeEvent*>(event)->region());
            QT_WARNING_POP
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    TForm& form_;
};

namespace {

// Screen readers meet a form as a window (a frame), not as a plain pane.
QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TFormWidget*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm::TForm(TComponent* AOwner, const std::string& className,
             std::initializer_list<THandler> handlers)
    : TWinControl(AOwner, new TFormWidget(*this)), className_(className) {
    static const bool accessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    ReadFormDefinition(*this, className, handlers);
}

TForm::~TForm() = default;

UnicodeString TForm::Caption() const {
    return ToUnicodeString(Handle()->windowTitle());
}

void TForm::SetCaption(const UnicodeString& caption) {
    Handle()->setWindowTitle(ToQString(caption));
}

void TForm::SetClientWidth(int width) {
    Handle()->resize(width, Handle()->height());
}

void TForm::SetClientHeight(int height) {
    Handle()->resize(Handle()->width(), height);
}

void TForm::Show() {
    Handle()->show();
}

TComponent* TForm::Claim(const std::string& name) {
    TComponent* component = FindComponent(name);
    if (!component)
        throw FormDefinitionError(className_, QString::fromStdString(name), {},
                                  QStringLiteral("missing, though %1 publishes it")
                                      .arg(QString::fromStdString(className_)));
    published_.push_back(name);
    return component;
}

void TForm::ThrowPublishedClassMismatch(const std::string& name) const {
    throw FormDefinitionError(className_, QString::fromStdString(name), {},
                              QStringLiteral("not of the class %1 publishes it as")
                                  .arg(QString::fromStdString(className_)));
}

void TForm::AfterConstruction() {
    for (const TComponent* component : Components()) {
        if (std::find(published_.begin(), published_.end(), component->Name()) == published_.end())
            throw FormDefinitionError(className_, QString::fromStdString(component->Name()), {},
                                      QStringLiteral("%1 publishes no member of that name")
                                          .arg(QString::fromStdString(className_)));
    }
}

void TForm::SurfacePainted(const QRegion& region) {
    QRegion surface = region;
    for (TComponent* component : Components()) {
        auto* control = dynamic_cast<TWinControl*>(component);
        if (control && control->Parent() == this && !control->Handle()->isHidden())
            surface -= control->Handle()->geometry();
    }
    if (surface.isEmpty() || paintPending_)
        return;
    // One OnPaint for the expose and the paint events of one exposure.
    paintPending_ = true;
    QMetaObject::invokeMethod(
        Handle(),
        [this] {
            paintPending_ = false;
            RaiseEvent(OnPaint, this);
        },
        Qt::QueuedConnection);
}
