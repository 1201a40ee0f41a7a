#pragma once

#include <QProxyStyle>

namespace vcl::qt {

// The controls' own text (a button's caption, a label's) with its emoji drawn whole, as the
// edit box draws them (EmojiRuns.h). QPushButton and QLabel draw plain text through
// QStyle::drawItemText, which lays it out as QPainter::drawText does (qt_format_text, Qt 6.4 to
// 6.8); here a text with emoji runs is laid out the same way with the runs' formats. What this
// does not lay out goes to the style as before: text without emoji, more than one line, tabs,
// wrapping or justification, length variants, disabled text that the style dithers or etches,
// and right-to-left text ending in spaces.
//
// Qt 6.9 finds emoji runs itself and draws each sequence whole (QTBUG-111801): there the
// application keeps its own style and the captions are drawn and measured as plain Qt does
// (QtDrawsEmojiWhole, asked of the Qt the program runs on, which may be later than the one it
// was built with).
//
// Recipe: deletable with EmojiRuns (Qt 6.9 or later): take InstallEmojiTextStyle out of
// Application.cpp and EmojiTextSizeChange out of StdCtrls.cpp.
class EmojiTextStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Whether the Qt the program runs on draws emoji sequences whole itself: 6.9 and later.
bool QtDrawsEmojiWhole();

// Wraps the application's style, whichever the user or the platform chose; where Qt draws emoji
// whole, leaves it alone.
void InstallEmojiTextStyle();

// How much larger than QFontMetrics measures it `text` is laid out with its emoji runs, in
// `font` with `flags` as QPainter::drawText takes them; none for a text this does not lay out,
// nor where Qt draws emoji whole.
QSize EmojiTextSizeChange(const QFont& font, int flags, const QString& text);

} // namespace vcl::qt
