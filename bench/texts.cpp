// The main window's texts alone: a bare Qt window that draws the caption, the edit box's row and
// the label's row with QPainter, in the pixel sizes and places the program uses and the faces it
// chooses (of the component layer, only that choice), and nothing else: no widgets, no stored
// definition, no start-up thread. What it costs beyond the empty window is what Qt and
// fontconfig spend on these texts: the floor of any Qt program that shows them.
#include "WindowTexts.h"
#include "vcl/qt/Graphics.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

QFont Tahoma(int pixelSize) {
    QFont font;
    font.setFamilies(vcl::qt::FontFamilies(QStringLiteral("Tahoma")));
    font.setPixelSize(pixelSize);
    return font;
}

class Texts : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(Tahoma(19));
        painter.drawText(QRect(24, 32, 529, 41), Qt::AlignCenter, Greeting);
        painter.setFont(Tahoma(27));
        painter.drawText(QRect(124, 96, 345, 41), Qt::AlignLeft | Qt::AlignVCenter, Planets);
        painter.setFont(Tahoma(40));
        painter.drawText(QPoint(72, 144 + painter.fontMetrics().ascent()), Digits);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Texts window;
    window.resize(579, 221);
    window.show();
    return QApplication::exec();
}
