#include "vcl/Platform.h"

#include "vcl/Forms.h"
#include "vcl/qt/PopupExposures.h"
#include "vcl/qt/SystemColours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace vcl::qt {

// Raises its form's OnPaint when part of the form's own surface, outside its windowed controls,
// is painted or exposed. Qt serves an uncovered or restored window from its backing store
// without painting, so the window's expose events count as well as the widget's paint events;
// what a menu, a tooltip or an input method's window leaves behind is not the form uncovered.
class FormWindow : public QWidget {
  public:
    explicit FormWindow(TForm& form) : form_(form) {}

  protected:
    void paintEvent(QPaintEvent* event) override { SurfacePainted(event->region()); }

    void showEvent(QShowEvent* event) override {
        if (QWindow* window = windowHandle()) {
            window->removeEventFilter(this);
            window->installEventFilter(this);
            if (!popups_ || popups_->Window() != window)
                popups_ = std::make_unique<PopupExposures>(window);
        }
        QWidget::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == windowHandle()) {
            // Deprecated in favour of paint events, which are exactly what an expose served
            // from the backing store does not produce.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            SurfacePainted(popups_->Uncovered(static_cast<QExposeEvent*>(event)->region()));
            QT_WARNING_POP
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    void SurfacePainted(const QRegion& region) {
        QRegion surface = region;
        for (const TControl* control : form_.Controls()) {
            if (dynamic_cast<const TWinControl*>(control) && !control->Handle()->isHidden())
                surface -= control->Handle()->geometry();
        }
        if (surface.isEmpty() || paintPending_)
            return;
        // One OnPaint for the expose and the paint events of one exposure.
        paintPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                paintPending_ = false;
                core::SurfacePainted(form_);
            },
            Qt::QueuedConnection);
    }

    TForm& form_;
    std::unique_ptr<PopupExposures> popups_;
    bool paintPending_ = false;
};

} // namespace vcl::qt

namespace {

// Screen readers meet a form as a window (a frame), not as a plain pane.
QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<vcl::qt::FormWindow*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

namespace vcl::platform {

TWindowHandle NewFormWindow(TForm& form) {
    static const bool accessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    return new qt::FormWindow(form);
}

void SetFormClientSize(TWindowHandle form, int width, int height) {
    form->resize(width, height);
}

void SetFormColour(TWindowHandle form, TColor color) {
    qt::ShowInSystemColour(*form, form->backgroundRole(), color);
}

void ShowForm(TWindowHandle form) {
    form->show();
}

} // namespace vcl::platform
