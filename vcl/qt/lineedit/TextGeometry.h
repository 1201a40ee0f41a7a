#pragma once

#include <QPoint>
#include <QRect>
#include <QTextLine>

#include <functional>

namespace vcl::qt {

// Where a line edit shows its text, in widget coordinates: what screen readers ask of it beside
// the text itself (a character's extents, the character at a point).
struct TextGeometry {
    // The rectangle of the text from `from` to `to` (UTF-16 indices).
    std::function<QRect(int from, int to)> textRect;
    // The UTF-16 index of the text at `point`: the nearest place between characters, or the
    // character under it.
    std::function<int(QPoint point, QTextLine::CursorPosition where)> textIndexAt;
};

} // namespace vcl::qt
