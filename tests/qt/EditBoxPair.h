#pragma once

// A QLineEdit and the edit box's LineEdit side by side, set up alike, for the tests that hold
// the one to the other.
#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/lineedit/LineEdit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <limits>
#include <utility>

inline QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The grapheme boundaries of text within [from, to].
inline QList<int> Boundaries(const QString& text, int from, int to) {
    QList<int> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    if (finder.isAtBoundary())
        boundaries.append(from);
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at <= to; at = finder.toNextBoundary())
        boundaries.append(int(at));
    return boundaries;
}

// Whether `at` parts a surrogate pair of the text. Qt 6.4 to 6.8 may put QLineEdit's caret there,
// among the syllables of an Indic script or Thai (vcl/qt/lineedit/TextLine.h); the edit box
// keeps each pair whole, one step further the way the caret went.
inline bool PartsASurrogatePair(const QString& text, int at) {
    return at > 0 && at < text.size() && text[at].isLowSurrogate() &&
           text[at - 1].isHighSurrogate();
}

inline QFont GivenFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(27);
    return font;
}

// QLineEdit with its text's emoji runs in the colour face alone, as the edit box sets them: the
// formats an input method gives its pre-edit text, here without any, which QLineEdit lays its
// whole text out with (from the caret's place on, the caret not moved). Given again at each
// change of text, and taken back from a text without emoji, so that none outlives its text.
inline void ShowEmojiRuns(QLineEdit* reference) {
    const char* const formatted = "emojiRunsShown";
    const QList<QTextLayout::FormatRange> formats = vcl::qt::EmojiFormats(reference->displayText());
    if (formats.isEmpty() && !reference->property(formatted).toBool())
        return; // an input method's event clears a password's text
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QTextLayout::FormatRange& format : formats)
        attributes.append({QInputMethodEvent::TextFormat,
                           format.start - reference->cursorPosition(), format.length,
                           format.format});
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(reference, &event);
    reference->setProperty(formatted, !formats.isEmpty());
}

struct Pair {
    QWidget window;
    QLineEdit* reference = new QLineEdit;
    vcl::qt::LineEdit* edit = new vcl::qt::LineEdit;

    explicit Pair(int width) {
        window.setFont(GivenFont());
        auto* layout = new QHBoxLayout(&window);
        for (QLineEdit* each : {reference, static_cast<QLineEdit*>(edit)}) {
            each->setMaxLength(std::numeric_limits<int>::max());
            each->setFixedWidth(width);
            layout->addWidget(each);
        }
        QObject::connect(reference, &QLineEdit::textChanged, reference,
                         [this] { ShowEmojiRuns(reference); });
        window.show();
        window.activateWindow();
        window.setFocus(); // neither edit box has it
    }

    template <typename Change> void Apply(Change change) {
        change(reference);
        change(edit);
    }

    // QLineEdit's image and the edit box's, each focused just before it is grabbed where
    // `focused`: the caret shows right after the focus comes.
    std::pair<QImage, QImage> Images(bool focused) {
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            QLineEdit* each = i == 0 ? reference : static_cast<QLineEdit*>(edit);
            if (focused)
                each->setFocus(Qt::OtherFocusReason);
            images[i] = each->grab().toImage();
        }
        return {images[0], images[1]};
    }
};
