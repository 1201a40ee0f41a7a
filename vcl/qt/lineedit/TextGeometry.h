#pragma once

#include <QPoint>
#include <QRect>
#include <QTextLine>

namespace vcl::qt {

// Where a line edit shows its text, in widget coordinates: what screen readers ask of it beside
// the text itself (a character's extents, the character at a point).
class TextGeometry {
  public:
    // The rectangle of the text from `from` to `to` (UTF-16 indices).
    virtual QRect TextRect(int from, int to) const = 0;
    // The UTF-16 index of the text at `point`: the nearest place between characters, or the
    // character under it.
    virtual int TextIndexAt(QPoint point, QTextLine::CursorPosition where) const = 0;

  protected:
    ~TextGeometry() = default;
};

} // namespace vcl::qt
