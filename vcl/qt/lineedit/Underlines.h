#pragma once

#include <QList>
#include <QPen>
#include <QPointF>

class QPainter;
class QTextLayout;

namespace vcl::qt {

// The underlines of a line drawn in pieces, as QTextLayout draws those of the whole line: Qt 6.4
// to 6.8 draw the underlines of items that touch at the lowest place and in the thickest pen of
// theirs (QTextEngine::adjustUnderlines), within one QTextLine::draw; a piece drawn alone gets
// those of its own items (under a composed text of emoji and symbols, thinner and higher under
// the symbols than under the emoji).
class Underlines {
  public:
    // Those QTextLayout draws for `layout` (of one line) at `position` in `pen`, between x
    // `left` and `right`.
    void Add(const QTextLayout& layout, QPointF position, qreal left, qreal right, const QPen& pen);
    // Draws those added, in the order added (left to right), those that touch evened out.
    void Draw(QPainter& painter);

    struct Underline {
        qreal x1 = 0, x2 = 0, y = 0;
        QPen pen;
    };

  private:
    QList<Underline> underlines_;
};

} // namespace vcl::qt
