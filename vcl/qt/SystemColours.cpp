#include "vcl/qt/SystemColours.h"

#include <QEvent>
#include <QHash>
#include <QWidget>

namespace vcl::qt {

namespace {

// The role a system colour stands for in a widget. clWindowText, every font's default colour, is
// the colour the widget draws its text in: a push button's ButtonText, an edit box's Text, a
// window's or label's WindowText. clBtnFace is the surface of windows and dialogs, which Qt draws
// in Window (its Button is the face of push buttons alone).
QPalette::ColorRole RoleOf(TColor color, const QWidget& widget) {
    switch (color) {
    case clBtnFace:
        return QPalette::Window;
    case clBtnText:
        return QPalette::ButtonText;
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        break;
    }
    return widget.foregroundRole();
}

// The roles of one widget drawn in the colours of other roles of its palette.
class RoleColours : public QObject {
    Q_OBJECT

  public:
    explicit RoleColours(QWidget& widget) : QObject(&widget), widget_(widget) {
        widget.installEventFilter(this);
    }

    void Show(QPalette::ColorRole role, QPalette::ColorRole source) {
        if (role == source)
            sources_.remove(role);
        else
            sources_.insert(role, source);
        Apply();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            Apply(); // a palette equal to the widget's changes nothing, so this ends
        return false;
    }

  private:
    void Apply() {
        const QPalette current = widget_.palette();
        // Only the roles set here: the widget inherits every other one.
        QPalette own;
        for (auto [role, source] : sources_.asKeyValueRange())
            for (QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                own.setBrush(group, role, current.brush(group, source));
        widget_.setPalette(own);
    }

    QWidget& widget_;
    QHash<QPalette::ColorRole, QPalette::ColorRole> sources_;
};

} // namespace

void ShowInSystemColour(QWidget& widget, QPalette::ColorRole role, TColor color) {
    auto* roleColours = widget.findChild<RoleColours*>(QString(), Qt::FindDirectChildrenOnly);
    const QPalette::ColorRole source = RoleOf(color, widget);
    if (!roleColours && role == source)
        return;
    if (!roleColours)
        roleColours = new RoleColours(widget);
    roleColours->Show(role, source);
}

} // namespace vcl::qt

#include "SystemColours.moc"
