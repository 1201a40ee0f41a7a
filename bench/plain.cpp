// The main window as one would write it straight in Qt: the same widgets, texts, fonts and
// geometry, without the component layer or the stored form definition.
#include "WindowTexts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <limits>

namespace {

QFont Tahoma(int pixelSize) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("❤ Some Unicode Examples ❤"));
    window.resize(579, 221);
    window.setFont(Tahoma(11));

    auto* label = new QLabel(Digits, &window);
    label->setFont(Tahoma(40));
    label->move(72, 144);
    label->adjustSize();

    auto* edit = new QLineEdit(&window);
    edit->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    edit->setFont(Tahoma(27));
    edit->setGeometry(120, 96, 353, edit->sizeHint().height());
    edit->setText(Planets);
    edit->setCursorPosition(0);

    auto* button = new QPushButton(Greeting, &window);
    button->setFont(Tahoma(19));
    button->setGeometry(24, 32, 529, 41);
    button->setAutoDefault(true); // Enter clicks it while it has the focus, as Space does
    QObject::connect(button, &QPushButton::clicked, edit, [edit] {
        edit->setText(Arrows);
        edit->setCursorPosition(0);
    });

    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, button, [button, &ticks] {
        button->setText(ticks++ % 2 == 0 ? Greeting : QStringLiteral("Have a coffee!"));
    });
    timer.start(5000);

    button->setFocus();
    window.show();
    return QApplication::exec();
}
