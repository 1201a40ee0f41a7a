// The stretches of text shown as emoji, by Unicode's Technical Standard #51: each kind of
// sequence, the characters shown as text by default or by request, and every fully-qualified
// emoji of Unicode's own test data, from Debian's unicode-data; and each kind drawn with their
// formats in the controls' fonts as one glyph of the colour face, the symbols in text faces.
#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/Graphics.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <array>

using vcl::qt::EmojiRun;
using vcl::qt::EmojiRunsOf;

namespace {

QString Ucs4(const char32_t* text) {
    return QString::fromUcs4(text);
}

// The text's emoji runs as "start+length" pairs, to read in a failure.
QString Shown(const QList<EmojiRun>& runs) {
    QStringList shown;
    for (const EmojiRun& run : runs)
        shown << QStringLiteral("%1+%2").arg(run.start).arg(run.length);
    return shown.join(u' ');
}

int Clusters(QStringView text) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    int count = 0;
    while (clusters.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

class EmojiRunsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each kind: its runs, and how the controls draw it, laid out as they lay out text, between
    // two letters: "colour", each cluster of a run one glyph of the colour face and the rest in
    // text faces; "text", glyphs of text faces alone; "", not looked at (a sequence that no
    // face draws whole).
    void kinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("drawn");
        const auto row = [](const char* kind, const char32_t* text, const char* runs,
                            const char* drawn) {
            QTest::newRow(kind) << Ucs4(text) << QString::fromLatin1(runs)
                                << QString::fromLatin1(drawn);
        };
        row("emoji by default", U"\U0001F600", "0+2", "colour");
        row("a skin-tone modifier", U"\U0001F44D\U0001F3FF", "0+4", "colour");
        row("a ZWJ sequence with a modifier", U"\U0001F469\U0001F3FD\u200D\U0001F4BB", "0+7",
            "colour");
        row("a ZWJ sequence of text-default pictographs with VS16", U"\U0001F3C3\u200D\u2640\uFE0F",
            "0+5", "colour");
        row("a kiss",
            U"\U0001F469\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468\U0001F3FC",
            "0+15", "colour");
        row("a rainbow flag", U"\U0001F3F3\uFE0F\u200D\U0001F308", "0+6", "colour");
        row("a heart on fire", U"\u2764\uFE0F\u200D\U0001F525", "0+5", "colour");
        row("a family", U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "0+11",
            "colour");
        row("people holding hands",
            U"\U0001F9D1\U0001F3FD\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FF", "0+12", "colour");
        row("a flag", U"\U0001F1F0\U0001F1F7", "0+4", "colour");
        row("flags", U"\U0001F1F0\U0001F1F7\U0001F1E9\U0001F1EA", "0+8", "colour");
        row("a tag sequence",
            U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", "0+14",
            "colour");
        row("a keycap", U"1\uFE0F\u20E3", "0+3", "colour");
        row("a number sign keycap", U"#\uFE0F\u20E3", "0+3", "colour");
        row("keycaps", U"1\uFE0F\u20E3 #\uFE0F\u20E3", "0+3 4+3", "colour");
        row("a heart with VS16", U"\u2764\uFE0F", "0+2", "colour");
        row("a smile with VS16", U"\u263A\uFE0F", "0+2", "colour");
        row("an aeroplane with VS16", U"\u2708\uFE0F", "0+2", "colour");
        row("text-default with VS16", U"\u2764\uFE0F \u263A\uFE0F \u2708\uFE0F", "0+2 3+2 6+2",
            "colour");
        row("a planet", U"\u263F", "", "text");
        row("a sign", U"\u2640", "", "text");
        row("a dingbat digit", U"\u2776", "", "text");
        row("an arrow", U"\u2B46", "", "text");
        row("a heart", U"\u2764", "", "text");
        row("text by default: planets, dingbat digits, arrows, a heart",
            U"\u263F\u2640\u2641\u2642 \u2776\u2777 \u21DB \u2764", "", "text");
        row("a keycap without VS16", U"1\u20E3", "", "text");
        row("VS16 after a letter", U"a\uFE0F", "", "text");
        row("VS15 after an emoji-default character", U"\U0001F600\uFE0E", "", "text");
        row("a smile with VS15", U"\u263A\uFE0E", "", "text");
        row("letters, digits, CJK", U"abc 123 中文", "", "text");
        // Where the first character alone would be text:
        row("a text-default modifier base with a modifier", U"\u261D\U0001F3FF", "0+3", "colour");
        row("a ZWJ sequence without its VS16", U"\U0001F441\u200D\U0001F5E8", "0+5", "colour");
        row("a tag sequence on a text-default base", U"\u263A\U000E0067\U000E007F", "0+5", "");
        row("a ZWJ sequence of Latin-1 pictographs", U"\u00A9\u200D\u00AE", "0+3", "");
        row("neighbours join", U"\U0001F680\U0001F680\u2764\uFE0F", "0+6", "colour");
        row("after a letter", U"a\U0001F600b", "1+2", "colour");
    }

    void kinds() {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QFETCH(QString, drawn);
        const QList<EmojiRun> found = EmojiRunsOf(text);
        QCOMPARE(Shown(found), runs);
        // The same behind a long stretch of letters, which is looked over before its clusters
        // are found.
        const QString letters(1100, u'z');
        QList<EmojiRun> behind = found;
        for (EmojiRun& run : behind)
            run.start += int(letters.size());
        QCOMPARE(Shown(EmojiRunsOf(letters + text)), Shown(behind));
        if (drawn.isEmpty())
            return;
        QFont font;
        font.setFamilies(vcl::qt::FontFamilies(QStringLiteral("Tahoma")));
        font.setPixelSize(13);
        const QString line = u'a' + text + u'b';
        QTextLayout layout(line, font);
        layout.setFormats(vcl::qt::EmojiFormats(line));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // The faces of the glyphs that draw text[from, from + length).
        const auto faces = [&](int from, int length) {
            QStringList faces;
            for (const QGlyphRun& run : layout.lineAt(0).glyphRuns(1 + from, length)) {
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                    faces << run.rawFont().familyName();
            }
            return faces;
        };
        const QString colour = vcl::qt::ColourEmojiFace();
        if (drawn == QStringLiteral("text")) {
            const QStringList all = faces(0, int(text.size()));
            QVERIFY2(!all.isEmpty() && !all.contains(colour), qPrintable(all.join(u',')));
            return;
        }
        int from = 0;
        for (const EmojiRun& run : found) {
            QVERIFY(!faces(from, run.start - from).contains(colour));
            QCOMPARE(faces(run.start, run.length),
                     QStringList(Clusters(QStringView(text).mid(run.start, run.length)), colour));
            from = run.start + run.length;
        }
        QVERIFY(!faces(from, int(text.size()) - from).contains(colour));
    }

    // The runs found again after an edit, from what the edit kept of the text before, are the
    // runs found anew: for every kind above, each place in them, and edits that join a cluster
    // to the one before it or change what it shows (a joiner and a pictograph, a modifier, a
    // regional indicator, a selector, an enclosing keycap) or that part them; and edits that
    // change how Qt finds the clusters before them (a sign or a letter of a script it finds
    // syllables in, after characters of no script, or at the start of the line).
    void afterAnEdit() {
        QString kinds;
        for (const char32_t* kind :
             {U"😀 ❤️ ", U"a😀b ", U"👍🏿", U"👩🏽‍💻", U"🇰🇷🇩🇪🇰 ",
              U"🏴󠁧󠁢󠁿", U"1️⃣#⃣ ❤️☺︎☿ ", U"e🏴 ", U"/ص🛸 श ",
              U"K *️ "})
            kinds += Ucs4(kind);
        const QStringList edits = {QString(),  QStringLiteral("z"), Ucs4(U"‍👩"), Ucs4(U"🏿"),
                                   Ucs4(U"🇰"), Ucs4(U"️"),        Ucs4(U"︎"),     Ucs4(U"⃣"),
                                   Ucs4(U"्"),  Ucs4(U"क"),          Ucs4(U"๋")};
        // With letters first, with none before the pictographs, and with a long stretch of
        // letters after them, edited near its start (the search, starting again there, passes
        // over the rest) and at its end.
        const QString tail(1100, u'z');
        for (const QString& text : {QStringLiteral("Latin ") + kinds, kinds, kinds + tail}) {
            const QList<EmojiRun> before = EmojiRunsOf(text);
            for (int at = 0; at <= text.size(); ++at) {
                if (at > kinds.size() + 8 && at < text.size() - 4)
                    at = int(text.size() - 4);
                for (const QString& edit : edits) {
                    const QString typed = text.left(at) + edit + text.mid(at);
                    const QString deleted = text.left(at) + edit + text.mid(at + 1);
                    for (const QString& after : {typed, deleted}) {
                        const auto same =
                            std::mismatch(text.cbegin(), text.cend(), after.cbegin(), after.cend());
                        const int kept = vcl::qt::RunsKept(after, int(same.first - text.cbegin()));
                        QVERIFY2(EmojiRunsOf(after, before, kept) == EmojiRunsOf(after),
                                 qPrintable(QStringLiteral("at %1: %2").arg(at).arg(after)));
                    }
                }
            }
        }
    }

    // Every fully-qualified emoji of emoji-test.txt is one run, the whole of it.
    void everyFullyQualifiedEmoji() {
        QFile file(QStringLiteral(UNICODE_DATA "/emoji/emoji-test.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        int tried = 0;
        QStringList wrong;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            const qsizetype semicolon = line.indexOf(u';');
            if (line.startsWith(u'#') || semicolon < 0 ||
                !line.mid(semicolon).startsWith(QStringLiteral("; fully-qualified")))
                continue;
            QString emoji;
            for (const QString& code : line.left(semicolon).split(u' ', Qt::SkipEmptyParts))
                emoji +=
                    QString::fromUcs4(std::array{char32_t(code.toUInt(nullptr, 16))}.data(), 1);
            ++tried;
            const QList<EmojiRun> runs = EmojiRunsOf(emoji);
            if (runs != QList<EmojiRun>{{0, int(emoji.size())}})
                wrong << line.left(semicolon).trimmed() + QStringLiteral(": ") + Shown(runs);
        }
        QVERIFY(tried > 3000);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2:\n").arg(wrong.size()).arg(tried) +
                            wrong.mid(0, 20).join(u'\n')));
    }
};

QTEST_MAIN(EmojiRunsTest)
#include "EmojiRunsTest.moc"
