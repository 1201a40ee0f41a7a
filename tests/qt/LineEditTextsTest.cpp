// The edit box against QLineEdit on texts that are hard to lay out in pieces: each kind a user
// may paste, placed where the edit box's layout is cut into pieces (after 256 units, where a
// cut is safe, in texts longer than that), and run together past many cuts. For each text, at
// three places, the same pixels; at every place between characters near the cut, the caret
// where QLineEdit puts it; at every few pixels, a click landing where it lands in QLineEdit.
// And a text after another whose pieces look alike but are drawn otherwise.
#include "EditBoxPair.h"

#include <QApplication>
#include <QDir>
#include <QStyleHints>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

struct HardText {
    const char* kind;
    QString text;
};

QString Ucs4(const char32_t* text) {
    return QString::fromUcs4(text);
}

const HardText HardTexts[] = {
    {"Arabic first, with Latin and digits", Ucs4(U"مرحبا بالعالم Hello 2024 عالم")},
    {"Hebrew", Ucs4(U"שלום עולם")},
    {"Latin first, with Hebrew", Ucs4(U"Hello שלום עולם 42 world")},
    {"Hebrew, with a Devanagari word", Ucs4(U"שלום नमस्ते עולם")},
    {"a joined Arabic word", Ucs4(U"والمستشفيات")},
    {"Arabic digits in Arabic", Ucs4(U"العدد ١٢٣٤٥ هنا")},
    {"Devanagari conjuncts", Ucs4(U"क्षत्रियक्ष्म")},
    {"Thai", Ucs4(U"ภาษาไทยที่สวยงาม")},
    {"a letter under 30 marks", "a" + Repeated(Ucs4(U"\u0301"), 30) + "b"},
    {"a Hebrew point on an unassigned code point, far after Latin",
     "abc" + Repeated(Ucs4(U"\u0378"), 300) + Ucs4(U"\u05B0\u0308")},
    {"a sign under 20 marks between emoji",
     Ucs4(U"\U0001F469\u2640") + Repeated(Ucs4(U"\u0308"), 20) + Ucs4(U"\U0001F469a")},
    {"a ZWJ sequence", Ucs4(U"\U0001F469\U0001F3FD\u200D\U0001F4BB")},
    {"a family", Ucs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466")},
    {"a modifier", Ucs4(U"\U0001F44D\U0001F3FF")},
    {"a vowel sign after emoji far after a Hangul letter",
     Ucs4(U"\u11A8") + Repeated(Ucs4(U"\u2764\uFE0F\U0001F44D\U0001F3FF"), 100) + Ucs4(U"\u0947")},
    {"a modifier and a Devanagari vowel sign after a letter", Ucs4(U"a\U0001F44D\U0001F3FF\u0947")},
    {"flags", Ucs4(U"\U0001F1F0\U0001F1F7\U0001F1E9\U0001F1EA")},
    {"a keycap", Ucs4(U"1\uFE0F\u20E3")},
    {"a variation selector", Ucs4(U"\u2764\uFE0F")},
    {"a tag sequence",
     Ucs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F")},
    {"ligatures", QStringLiteral("officeffluffi")},
    {"kerning pairs", QStringLiteral("AVATAWAYToVa")},
    {"CJK", Ucs4(U"中文字符節日快樂")},
    {"a keycap ending a piece", Ucs4(U"#\uFE0F\u20E3")},
    {"Hangul, then an emoji", Ucs4(U"안녕하세요\u231A")},
    {"Devanagari around an emoji", Ucs4(U"नमस्ते \U0001F64F दोस्त")},
    {"Hebrew around a ZWJ sequence", Ucs4(U"שלום \U0001F3F3\uFE0F\u200D\U0001F308 עולם")},
};

// Where a hard text goes: alone; after letters, so that the cut after 256 units falls `into`
// units into it; or run together, many times over; or after words, starting a piece after a
// space.
enum class Placement { Alone, Into, RunTogether, AfterWords };

struct Placed {
    QString text;
    int at; // where to look: the hard text nearest the first cut
};

Placed Place(const QString& hard, Placement placement, int into) {
    switch (placement) {
    case Placement::Alone:
        return {hard, 0};
    case Placement::Into:
        return {Repeated(QStringLiteral("z"), 256 - into) + hard +
                    Repeated(QStringLiteral("z"), 100),
                256 - into};
    case Placement::RunTogether: {
        const int times = int(600 / hard.size()) + 2;
        const int before = int(256 / hard.size());
        return {Repeated(hard, times), before * int(hard.size())};
    }
    case Placement::AfterWords:
        return {Repeated(QStringLiteral("word "), 50) + hard +
                    Repeated(QStringLiteral(" word"), 30),
                250};
    }
    return {};
}

} // namespace

class LineEditTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        // Double and triple clicks within 50 ms: the test waits that long between gestures.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(50);
    }

    // A text laid out after another, as an edit gives it, where pieces of the same places or
    // the same text are drawn otherwise: a letter replaced inside a piece; a smiling face with
    // variation selector 16 that is an emoji run between two Hebrew letters in the first, and
    // in the second one cluster with an Arabic number sign before it (so no emoji), which a
    // bidi run cuts off; a text laid out whole, then in pieces once letters follow it, the
    // first of them starting where it did.
    void afterAnotherText_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("caret"); // where the second shows
        const QString filler = Repeated(QStringLiteral("z"), 250);
        QTest::newRow("a letter replaced") << filler + QStringLiteral("abcdef") + filler
                                           << filler + QStringLiteral("abXdef") + filler << 258;
        QTest::newRow("in other emoji runs")
            << filler + Ucs4(U"\u05D0\u263A\uFE0F\u05D0") + filler
            << filler + Ucs4(U"\u05D0\u0600\u263A\uFE0F\u05D0") + filler << 258;
        const QString whole = Ucs4(U"\U0001F600\U0001F600") + Repeated(QStringLiteral("1"), 200) +
                              QStringLiteral("abc");
        QTest::newRow("in pieces once letters follow")
            << whole << whole + Repeated(QStringLiteral("z"), 100) << 5;
    }

    void afterAnotherText() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, caret);
        Pair pair(353);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QImage> images;
        pair.Apply([&](QLineEdit* each) {
            each->setFocus();
            each->setText(first);
            each->setCursorPosition(caret);
            each->grab();
            each->setText(second);
            each->setCursorPosition(caret);
            images.append(each->grab().toImage());
        });
        if (images.first() != images.last()) {
            images.first().save(QStringLiteral(SCREENSHOT_DIR "/after-another-qlineedit.png"));
            images.last().save(QStringLiteral(SCREENSHOT_DIR "/after-another-edit.png"));
        }
        QVERIFY(images.first() == images.last());
    }

    void sameAsQLineEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        for (const HardText& hard : HardTexts) {
            const int length = int(hard.text.size());
#if defined(FEW_PLACEMENTS)
            const QList<int> intos = {length / 2};
            const QList<std::pair<Placement, const char*>> placements = {
                { Placement::RunTogether,
                  "run together" }};
#else
            const QList<int> intos = {1, length / 2, length - 1};
            const QList<std::pair<Placement, const char*>> placements = {
                {Placement::Alone, "alone"},
                {Placement::RunTogether, "run together"},
                {Placement::AfterWords, "after words"}};
#endif
            for (const int into : intos) {
                const Placed placed = Place(hard.text, Placement::Into, into);
                QTest::addRow("%s, cut %d units in", hard.kind, into)
                    << placed.text << placed.at << length;
            }
            for (const auto& [placement, name] : placements) {
                const Placed placed = Place(hard.text, placement, 0);
                QTest::addRow("%s, %s", hard.kind, name) << placed.text << placed.at << length;
            }
        }
    }

    void sameAsQLineEdit() {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(int, length);
        Pair pair(353);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        pair.Apply([&](QLineEdit* each) { each->setText(text); });
        // Each one focused as it is drawn: the caret shows right after the focus comes.
        const auto grab = [](QLineEdit* each) {
            each->setFocus();
            return each->grab().toImage();
        };
        // The caret after the hard text, scrolled from the start: a click where QLineEdit
        // misplaces it leaves the two scrolled apart, and each scrolls on from where it is.
        const auto caretAfterTheHardText = [&](QLineEdit* each) {
            each->clear();
            grab(each);
            each->setText(text);
            each->setCursorPosition(at + length);
            grab(each);
        };
        for (const int place : {at, at + length / 2, at + length}) {
            QList<QImage> images;
            pair.Apply([&](QLineEdit* each) {
                each->setCursorPosition(place);
                images.append(grab(each));
            });
            if (images.first() != images.last()) {
                const QString name = QStringLiteral(SCREENSHOT_DIR "/texts-%1-%2-")
                                         .arg(QString::fromLatin1(QTest::currentDataTag()))
                                         .arg(place);
                images.first().save(name + "qlineedit.png");
                images.last().save(name + "edit.png");
                QFAIL(qPrintable(QStringLiteral("the pixels with the caret at %1 (%2*.png)")
                                     .arg(place)
                                     .arg(name)));
            }
        }
        // Between characters near the cut, with the text scrolled as the caret takes it.
        for (const int place : Boundaries(text, at - 8, at + length + 8)) {
            QList<QRect> carets;
            pair.Apply([&](QLineEdit* each) {
                each->setCursorPosition(place);
                grab(each);
                carets.append(each->inputMethodQuery(Qt::ImCursorRectangle).toRect());
            });
            QVERIFY2(carets.first() == carets.last(),
                     qPrintable(QStringLiteral("the caret at %1: %2,%3 %4x%5 where QLineEdit "
                                               "has %6,%7 %8x%9")
                                    .arg(place)
                                    .arg(carets.last().x())
                                    .arg(carets.last().y())
                                    .arg(carets.last().width())
                                    .arg(carets.last().height())
                                    .arg(carets.first().x())
                                    .arg(carets.first().y())
                                    .arg(carets.first().width())
                                    .arg(carets.first().height())));
        }
        // Clicks across the box, shown from the hard text on: where QLineEdit puts them, or
        // nearer, where QLineEdit misplaces a click by more than a line's height (among
        // clusters it draws as one glyph, as of Qt 6.4 to 6.8).
        QList<int> agreed; // where a double click is tried
        for (int x = 0; x < pair.edit->width(); x += 4) {
            QList<int> landed;
            pair.Apply([&](QLineEdit* each) {
                caretAfterTheHardText(each);
                QTest::mouseClick(each, Qt::LeftButton, {}, QPoint(x, each->height() / 2));
                landed.append(each->cursorPosition());
            });
            if (landed.first() == landed.last()) {
                if (x % 128 == 64)
                    agreed.append(x);
                continue;
            }
            const auto away = [&](int place) {
                return qAbs(pair.edit->TextRect(place, place).x() - x);
            };
            QVERIFY2(away(landed.first()) > away(landed.last()) + pair.edit->fontMetrics().height(),
                     qPrintable(QStringLiteral("a click at %1 lands at %2, in QLineEdit at %3")
                                    .arg(x)
                                    .arg(landed.last())
                                    .arg(landed.first())));
        }
        // A double click where a click lands alike selects the same word.
        for (const int x : std::as_const(agreed)) {
            QStringList words;
            pair.Apply([&](QLineEdit* each) {
                caretAfterTheHardText(each);
                QTest::qWait(QApplication::doubleClickInterval()); // no part of other clicks
                QTest::mouseDClick(each, Qt::LeftButton, {}, QPoint(x, each->height() / 2));
                words << QStringLiteral("%1 %2")
                             .arg(each->selectionStart())
                             .arg(each->selectedText().size());
            });
            QCOMPARE(words.last(), words.first());
        }
        QTest::qWait(QApplication::doubleClickInterval());
        // Keys from the cut on: where the caret goes, what is selected, what shows.
        const QList<QKeyCombination> keys = {Qt::Key_End,
                                             Qt::Key_Home,
                                             Qt::ControlModifier | Qt::Key_Right,
                                             Qt::ControlModifier | Qt::Key_Right,
                                             Qt::ShiftModifier | Qt::Key_Left,
                                             Qt::ShiftModifier | Qt::Key_Left,
                                             Qt::ControlModifier | Qt::ShiftModifier |
                                                 Qt::Key_Left};
        pair.Apply([&](QLineEdit* each) { each->setCursorPosition(at); });
        for (const QKeyCombination key : keys) {
            QList<QImage> images;
            QStringList outcomes;
            pair.Apply([&](QLineEdit* each) {
                each->setFocus();
                const int before = each->cursorPosition();
                QTest::keyClick(each, key.key(), key.keyboardModifiers());
                if (each == pair.reference &&
                    PartsASurrogatePair(each->text(), each->cursorPosition())) {
                    const bool selecting = key.keyboardModifiers() & Qt::ShiftModifier;
                    if (each->cursorPosition() > before)
                        each->cursorForward(selecting);
                    else
                        each->cursorBackward(selecting);
                }
                outcomes << QStringLiteral("%1 %2")
                                .arg(each->cursorPosition())
                                .arg(each->selectedText());
                images.append(grab(each));
            });
            QCOMPARE(outcomes.last(), outcomes.first());
            if (images.first() != images.last()) {
                images.first().save(QStringLiteral(SCREENSHOT_DIR "/keys-qlineedit.png"));
                images.last().save(QStringLiteral(SCREENSHOT_DIR "/keys-edit.png"));
            }
            QVERIFY2(images.first() == images.last(),
                     qPrintable(QStringLiteral("the pixels after %1").arg(outcomes.first())));
        }
    }
};

QTEST_MAIN(LineEditTextsTest)
#include "LineEditTextsTest.moc"
