#include "vcl/qt/EmojiTextStyle.h"

#include "vcl/qt/EmojiRuns.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QPainter>
#include <QTextLayout>
#include <QVersionNumber>

#include <memory>
#include <optional>

namespace vcl::qt {
namespace {

// A single line laid out as qt_format_text lays it out, with the emoji runs' formats.
struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    Qt::Alignment alignment;
    QSizeF size; // as qt_format_text's bounds: the natural width, the line's height
};

bool TakesItsOwnWay(const QString& text, int flags) {
    constexpr int Wrapping =
        Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced | Qt::AlignJustify;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == u'\t' || c == u'\x9c')
            return false; // lines, tabs or length variants
    }
    return !(flags & Wrapping) && !EmojiRunsOf(text).isEmpty();
}

// Without the mnemonics' ampersands, with the underlines they ask for: as qt_format_text.
std::pair<QString, QList<QTextLayout::FormatRange>> WithoutMnemonics(const QString& text,
                                                                     int flags) {
    const bool show = flags & Qt::TextShowMnemonic;
    const bool hide = flags & Qt::TextHideMnemonic;
    if (!show && !hide)
        return {text, {}};
    QString shown;
    QList<QTextLayout::FormatRange> underlines;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (++i == text.size())
                break;
            if (text[i] != u'&' && !hide) {
                QTextLayout::FormatRange underline{int(shown.size()), 1, {}};
                underline.format.setFontUnderline(true);
                underlines.append(underline);
            }
        }
        shown += text[i];
    }
    return {shown, underlines};
}

std::optional<LaidOut> LayOut(const QFont& font, int flags, const QString& text,
                              Qt::LayoutDirection painterDirection) {
    if (!TakesItsOwnWay(text, flags))
        return std::nullopt;
    const Qt::LayoutDirection direction = flags & Qt::TextForceLeftToRight   ? Qt::LeftToRight
                                          : flags & Qt::TextForceRightToLeft ? Qt::RightToLeft
                                                                             : painterDirection;
    const Qt::Alignment alignment = QStyle::visualAlignment(direction, Qt::Alignment(flags));
    if (direction == Qt::RightToLeft && text.back().isSpace())
        return std::nullopt; // qt_format_text aligns it by QTextEngine's leadingSpaceWidth
    auto [shown, formats] = WithoutMnemonics(text, flags);
    formats += EmojiFormats(shown);
    LaidOut laidOut{std::make_unique<QTextLayout>(shown, font), alignment, {}};
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    laidOut.layout->setTextOption(option);
    laidOut.layout->setCacheEnabled(true);
    laidOut.layout->setFormats(formats);
    laidOut.layout->beginLayout();
    QTextLine line = laidOut.layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition({0, 0});
    laidOut.layout->endLayout();
    laidOut.size = {line.naturalTextWidth(), line.ascent() + line.descent()};
    return laidOut;
}

} // namespace

void EmojiTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                  const QPalette& palette, bool enabled, const QString& text,
                                  QPalette::ColorRole textRole) const {
    const bool drawnAlike = enabled || (!proxy()->styleHint(SH_DitherDisabledText) &&
                                        !proxy()->styleHint(SH_EtchDisabledText));
    std::optional<LaidOut> laidOut;
    if (drawnAlike && painter->pen().style() != Qt::NoPen)
        laidOut = LayOut(painter->font(), flags, text, painter->layoutDirection());
    if (!laidOut) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // As QStyle::drawItemText and qt_format_text place a single line.
    const QRectF r(rect);
    const QTextLine line = laidOut->layout->lineAt(0);
    qreal xoff = 0, yoff = 0;
    if (laidOut->alignment & Qt::AlignBottom)
        yoff = r.height() - laidOut->size.height();
    else if (laidOut->alignment & Qt::AlignVCenter)
        yoff = (r.height() - laidOut->size.height()) / 2;
    if (laidOut->alignment & Qt::AlignRight)
        xoff = r.width() - line.horizontalAdvance();
    else if (laidOut->alignment & Qt::AlignHCenter)
        xoff = (r.width() - line.horizontalAdvance()) / 2;
    qreal boundsX = 0;
    if (laidOut->alignment & Qt::AlignRight)
        boundsX = r.width() - laidOut->size.width();
    else if (laidOut->alignment & Qt::AlignHCenter)
        boundsX = (r.width() - laidOut->size.width()) / 2;
    const QRectF bounds(r.topLeft() + QPointF(boundsX, yoff), laidOut->size);

    painter->save();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
    if (!(flags & Qt::TextDontClip) && !r.contains(bounds))
        painter->setClipRect(r, Qt::IntersectClip);
    line.draw(painter, r.topLeft() + QPointF(xoff, yoff));
    painter->restore();
}

bool QtDrawsEmojiWhole() {
    return QLibraryInfo::version() >= QVersionNumber(6, 9);
}

void InstallEmojiTextStyle() {
    if (QtDrawsEmojiWhole() || dynamic_cast<EmojiTextStyle*>(QApplication::style()))
        return;
    // The proxy takes the style over; QApplication deletes only a style it owns itself.
    QApplication::setStyle(new EmojiTextStyle(QApplication::style()));
}

QSize EmojiTextSizeChange(const QFont& font, int flags, const QString& text) {
    if (QtDrawsEmojiWhole())
        return {0, 0};
    const std::optional<LaidOut> laidOut = LayOut(font, flags, text, Qt::LeftToRight);
    if (!laidOut)
        return {0, 0};
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), flags, text);
    return QRectF(QPointF(0, 0), laidOut->size).toAlignedRect().size() - measured.size();
}

} // namespace vcl::qt
