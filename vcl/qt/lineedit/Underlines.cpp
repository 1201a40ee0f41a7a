#include "vcl/qt/lineedit/Underlines.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <limits>
#include <utility>

namespace vcl::qt {
namespace {

// A paint engine that keeps the lines drawn on it, in their pens, and draws nothing else: a
// layout's decorations, which QTextLayout draws as lines after its glyphs.
class LineRecorder : public QPaintEngine {
  public:
    LineRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen)
            pen_ = state.pen();
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            lines_.append({lines[i].x1(), lines[i].x2(), lines[i].y1(), pen_});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    QList<Underlines::Underline> lines_;

  private:
    QPen pen_;
};

class RecordingDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    QList<Underlines::Underline>& Lines() { return engine_.lines_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
        case PdmWidthMM:
        case PdmHeightMM:
            return std::numeric_limits<int>::max() / 2;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

  private:
    mutable LineRecorder engine_;
};

} // namespace

void Underlines::Add(const QTextLayout& layout, QPointF position, qreal left, qreal right,
                     const QPen& pen) {
    RecordingDevice device;
    {
        QPainter painter(&device);
        painter.setPen(pen);
        layout.draw(&painter, position);
    }
    // Below the baseline: strike-outs and overlines, above it, Qt does not even out.
    const qreal baseline = position.y() + layout.lineAt(0).ascent();
    for (const Underline& line : std::as_const(device.Lines())) {
        const qreal middle = (line.x1 + line.x2) / 2;
        if (line.y > baseline && middle >= left && middle <= right)
            underlines_.append(line);
    }
}

void Underlines::Draw(QPainter& painter) {
    const QPen pen = painter.pen();
    // As QTextEngine::adjustUnderlines: where one starts where the one before ends.
    for (qsizetype start = 0, end; start < underlines_.size(); start = end) {
        qreal y = underlines_[start].y;
        qreal width = underlines_[start].pen.widthF();
        for (end = start + 1; end < underlines_.size() &&
                              qFuzzyCompare(underlines_[end - 1].x2, underlines_[end].x1);
             ++end) {
            y = qMax(y, underlines_[end].y);
            width = qMax(width, underlines_[end].pen.widthF());
        }
        for (qsizetype i = start; i < end; ++i) {
            QPen evened = underlines_[i].pen;
            evened.setWidthF(width);
            painter.setPen(evened);
            painter.drawLine(QLineF(underlines_[i].x1, y, underlines_[i].x2, y));
        }
    }
    underlines_.clear();
    painter.setPen(pen);
}

} // namespace vcl::qt
