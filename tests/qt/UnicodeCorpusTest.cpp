// The edit box against QLineEdit on texts no one here chose: Unicode's own test data (Debian's
// unicode-data package), each sequence placed where the edit box's layout is cut into pieces
// (its middle at the 256th unit). For each, the same pixels with the caret after it, and the
// caret where QLineEdit puts it at each of its grapheme boundaries. What is known to differ is
// listed in UnicodeCorpusDepartures.txt.
#include "EditBoxPair.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

struct Sample {
    QString text;
    Qt::LayoutDirection direction; // of the paragraph it is tested in
    QString source;                // the line it comes from
    bool repeated = false;         // run together past a piece's end, rather than placed there
};

QString CodePoints(const QString& text) {
    QStringList hex;
    for (const char32_t c : text.toUcs4())
        hex << QStringLiteral("%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    return hex.join(u' ');
}

QString FromHex(const QStringList& codePoints) {
    QString text;
    for (const QString& hex : codePoints)
        text += QString::fromUcs4(std::array{char32_t(hex.toUInt(nullptr, 16))}.data(), 1);
    return text;
}

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QStringList lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

// What differs from QLineEdit, known and not mended yet: "L 0600 0903" per line, with the
// paragraph's direction.
QSet<QString> KnownDepartures() {
    const QStringList lines = Lines(QStringLiteral(KNOWN_DEPARTURES));
    return QSet<QString>(lines.cbegin(), lines.cend());
}

QString Key(const Sample& sample) {
    return (sample.direction == Qt::RightToLeft ? QStringLiteral("R") : QStringLiteral("L")) +
           (sample.repeated ? QStringLiteral("* ") : QStringLiteral(" ")) + CodePoints(sample.text);
}

// Every sequence of the grapheme cluster break tests: "÷ 0020 × 0308 ÷ …  # …".
QList<Sample> GraphemeBreakSamples() {
    QList<Sample> samples;
    for (const QString& line :
         Lines(QStringLiteral(UNICODE_DATA "/auxiliary/GraphemeBreakTest.txt"))) {
        const QString sequence = line.section(u'#', 0, 0);
        const QStringList hex =
            sequence.split(QRegularExpression(QStringLiteral("[\\s÷×]+")), Qt::SkipEmptyParts);
        samples.append({FromHex(hex), Qt::LeftToRight, line});
    }
    return samples;
}

// Every fully-qualified emoji: "1F600 ; fully-qualified # …".
QList<Sample> EmojiSamples() {
    QList<Sample> samples;
    for (const QString& line : Lines(QStringLiteral(UNICODE_DATA "/emoji/emoji-test.txt"))) {
        if (line.contains(u"; fully-qualified"))
            samples.append({FromHex(line.section(u';', 0, 0).split(u' ', Qt::SkipEmptyParts)),
                            Qt::LeftToRight, line});
    }
    return samples;
}

// One in every 40 bidi character tests, in its paragraph's direction (auto taken as the text
// gives it): "05D0 05D1 0028 …;0;0;levels;order".
QList<Sample> BidiSamples() {
    QList<Sample> samples;
    const QStringList lines = Lines(QStringLiteral(UNICODE_DATA "/BidiCharacterTest.txt"));
    for (qsizetype i = 0; i < lines.size(); i += 40) {
        const QStringList fields = lines[i].split(u';');
        samples.append({FromHex(fields[0].split(u' ', Qt::SkipEmptyParts)),
                        fields[1] == u"1" ? Qt::RightToLeft : Qt::LeftToRight, lines[i]});
    }
    return samples;
}

} // namespace

class UnicodeCorpusTest : public QObject {
    Q_OBJECT

  private slots:
    void sameAsQLineEdit_data() {
        QTest::addColumn<QList<Sample>>("samples");
        QTest::newRow("grapheme break tests") << GraphemeBreakSamples();
        QList<Sample> rightToLeft = GraphemeBreakSamples();
        for (Sample& sample : rightToLeft)
            sample.direction = Qt::RightToLeft;
        QTest::newRow("grapheme break tests, right to left") << rightToLeft;
        QTest::newRow("emoji tests") << EmojiSamples();
        QTest::newRow("bidi character tests") << BidiSamples();
        QList<Sample> repeated = BidiSamples();
        for (Sample& sample : repeated)
            sample.repeated = true;
        QTest::newRow("bidi character tests, run together past a piece") << repeated;
    }

    void sameAsQLineEdit() {
        QFETCH(QList<Sample>, samples);
        QVERIFY(samples.size() > 100);
        const QSet<QString> knownDepartures = KnownDepartures();
        Pair pair(353);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QStringList departures;
        for (const Sample& sample : samples) {
            // Filler of the paragraph's direction, so that the sequence's middle is the 256th
            // unit.
            const QString filler = sample.direction == Qt::RightToLeft ? QStringLiteral("\u05D0")
                                                                       : QStringLiteral("z");
            const int length = int(sample.text.size());
            // Or run together, looked at where it crosses the 256th unit.
            const int at = sample.repeated ? 256 / length * length : 256 - length / 2;
            const QString text = sample.repeated
                                     ? Repeated(sample.text, 300 / length + 2)
                                     : Repeated(filler, at) + sample.text + Repeated(filler, 40);
            pair.Apply([&](QLineEdit* each) {
                each->clear();
                each->grab(); // scrolled back: the sample before leaves no trace
                each->setText(text);
            });
            QList<QImage> images;
            pair.Apply([&](QLineEdit* each) {
                each->setFocus();
                each->setCursorPosition(at + length);
                images.append(each->grab().toImage());
            });
            QStringList found;
            if (images.first() != images.last())
                found << QStringLiteral("pixels");
            for (const int place : Boundaries(text, at, at + length)) {
                QList<QRect> carets;
                pair.Apply([&](QLineEdit* each) {
                    each->setFocus();
                    each->setCursorPosition(place);
                    each->grab(); // scrolled as the caret takes it
                    carets.append(each->inputMethodQuery(Qt::ImCursorRectangle).toRect());
                });
                const auto shown = [](QRect r) {
                    return QStringLiteral("%1,%2 %3x%4")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height());
                };
                if (carets.first() != carets.last())
                    found << QStringLiteral("caret at +%1: %2 where QLineEdit has %3")
                                 .arg(place - at)
                                 .arg(shown(carets.last()), shown(carets.first()));
            }
            const bool known = knownDepartures.contains(Key(sample));
            if (found.isEmpty() == known) {
                departures << (known ? QStringLiteral("mended, off the list of known departures: ")
                                     : QString()) +
                                  sample.source + QStringLiteral(" — ") + found.join(u"; ");
            }
        }
        QVERIFY2(
            departures.isEmpty(),
            qPrintable(
                QStringLiteral("%1 of %2 samples:\n").arg(departures.size()).arg(samples.size()) +
                departures.mid(0, 30).join(u'\n')));
    }
};

QTEST_MAIN(UnicodeCorpusTest)
#include "UnicodeCorpusTest.moc"
