#include "GraphemeBreakSeeds.h"

#include "vcl/qt/lineedit/PieceCuts.h"

#include <QFile>
#include <QRegularExpression>

namespace {

EditAction Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    EditAction action;
    action.kind = EditAction::Key;
    action.key = key;
    action.modifiers = modifiers;
    return action;
}

EditAction Typed(const QString& text) {
    EditAction action;
    action.kind = EditAction::Type;
    action.text = text;
    return action;
}

EditAction Refont(int pixels) {
    EditAction action;
    action.kind = EditAction::Refont;
    action.a = pixels;
    return action;
}

EditAction AtMiddle(EditAction::Kind kind) {
    EditAction action;
    action.kind = kind;
    action.a = 32768; // half the box's width
    return action;
}

// A text appended to, the view scrolled back, a cut's neighbourhood clicked, its tail deleted and
// brought back by undo, a word found across it, and all of it in another font.
QList<EditAction> SeedActions() {
    return {Key(Qt::Key_End),
            Typed(QStringLiteral("a")),
            Key(Qt::Key_Home),
            AtMiddle(EditAction::Click),
            Key(Qt::Key_End, Qt::ShiftModifier),
            Key(Qt::Key_Backspace),
            Key(Qt::Key_Z, Qt::ControlModifier),
            AtMiddle(EditAction::DoubleClick),
            Refont(19)};
}

} // namespace

QList<GraphemeBreakSeed> GraphemeBreakSeeds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<GraphemeBreakSeed> seeds;
    // "÷ 0020 × 0308 ÷ 0020 ÷\t# comment"
    const QRegularExpression codePoint(QStringLiteral("[0-9A-F]{4,6}"));
    for (int number = 1; !file.atEnd();) {
        const QString line = QString::fromUtf8(file.readLine()).section(u'#', 0, 0);
        QList<char32_t> sequence;
        int units = 0;
        for (const QRegularExpressionMatch& match : codePoint.globalMatch(line)) {
            const char32_t c = match.captured().toUInt(nullptr, 16);
            sequence.append(c);
            units += QChar::requiresSurrogates(c) ? 2 : 1;
        }
        if (sequence.isEmpty())
            continue;
        seeds.append({QStringLiteral("grapheme-break-%1").arg(number++, 4, 10, QChar(u'0')),
                      sequence, vcl::qt::PieceCuts::Longest / units + 1, SeedActions()});
    }
    return seeds;
}
