// One timer tick of the real main window, on the offscreen platform: which widgets and region
// it repaints, and (under callgrind, instrumenting only the ticks) the instructions it costs.
#include "mainwindow/Unit1.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <map>

namespace {

// Paint events by widget class, and the union of their regions in window coordinates.
class PaintRecorder : public QObject {
  public:
    std::map<QString, int> paints;
    QRegion region;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            ++paints[QString::fromLatin1(widget->metaObject()->className())];
            const QPoint offset = widget->mapTo(widget->window(), QPoint());
            region += static_cast<QPaintEvent*>(event)->region().translated(offset);
        }
        return false;
    }
};

void TickAndPaint() {
    QTimer* timer = Form1->Timer2->Handle();
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    QCoreApplication::processEvents(); // the deferred repaint
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 100;
    Application = new TApplication(nullptr);
    Application->Initialize();
    Application->CreateForm(&Form1);
    Form1->Show();
    for (int i = 0; i < 50; ++i) // first paints, focus, warm caches
        QCoreApplication::processEvents();
    TickAndPaint();
    TickAndPaint();

    PaintRecorder recorder;
    qtApplication.installEventFilter(&recorder);
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < ticks; ++i)
        TickAndPaint();
    CALLGRIND_STOP_INSTRUMENTATION;
    qtApplication.removeEventFilter(&recorder);

    const QRect bounds = recorder.region.boundingRect();
    const QRect button = Form1->Button1->Handle()->geometry();
    std::printf("ticks %d\n", ticks);
    for (const auto& [widget, count] : recorder.paints)
        std::printf("paints %s %d\n", qPrintable(widget), count);
    std::printf("region %d,%d %dx%d button %d,%d %dx%d\n", bounds.x(), bounds.y(), bounds.width(),
                bounds.height(), button.x(), button.y(), button.width(), button.height());
    delete Application;
    return 0;
}
