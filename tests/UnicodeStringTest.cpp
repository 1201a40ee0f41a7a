#include "vcl/System.h"

#include <QTest>

#include <clocale>

class UnicodeStringTest : public QObject {
    Q_OBJECT

  private slots:
    void lengthCountsCodeUnits_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("Have a coffee!");
        QTest::newRow("bmp symbols") << QStringLiteral("\u2776 \u2777");
        QTest::newRow("surrogate pairs") << QStringLiteral("\U0001F680\U0001F320");
    }
    void lengthCountsCodeUnits() {
        QFETCH(QString, text);
        const UnicodeString unicode(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<int>(text.size()));
        QCOMPARE(unicode.Length(), text.size());
        QCOMPARE(unicode.IsEmpty(), text.isEmpty());
        QCOMPARE(QString::fromUtf16(unicode.c_str()), text);
    }

    void surrogatePairsStayWhole() {
        const UnicodeString rocket = u"\U0001F680";
        QCOMPARE(rocket.Length(), 2);
        QCOMPARE(rocket.c_str()[0], u'\xD83D');
        QCOMPARE(rocket.c_str()[1], u'\xDE80');
    }

    void concatenationMakesANewValue() {
        const UnicodeString left = u"left ";
        const UnicodeString right = u"right";
        const UnicodeString joined = left + right;
        QVERIFY(joined == UnicodeString(u"left right"));
        QVERIFY(left == UnicodeString(u"left "));
        QVERIFY(right == UnicodeString(u"right"));
        QVERIFY(joined != left);
        QVERIFY(UnicodeString() == UnicodeString(u""));
        QCOMPARE(UnicodeString().c_str()[0], u'\0');
    }

    void eightBitTextFollowsTheLocale_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii, C") << QByteArray("C") << QByteArray("Have a coffee!")
                                  << QStringLiteral("Have a coffee!");
        QTest::newRow("ascii, UTF-8") << QByteArray("C.UTF-8") << QByteArray("Have a coffee!")
                                      << QStringLiteral("Have a coffee!");
        QTest::newRow("accent, UTF-8")
            << QByteArray("C.UTF-8") << QByteArray("caf\xC3\xA9") << QStringLiteral("caf\u00E9");
        QTest::newRow("beyond the BMP, UTF-8")
            << QByteArray("C.UTF-8") << QByteArray("\xF0\x9F\x9A\x80")
            << QStringLiteral("\U0001F680");
        QTest::newRow("invalid byte, UTF-8")
            << QByteArray("C.UTF-8") << QByteArray("a\xFFz") << QStringLiteral("a\uFFFDz");
        QTest::newRow("cut-off sequence, UTF-8")
            << QByteArray("C.UTF-8") << QByteArray("a\xC3") << QStringLiteral("a\uFFFD");
    }
    void eightBitTextFollowsTheLocale() {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const std::string previous = std::setlocale(LC_CTYPE, nullptr);
        QVERIFY(std::setlocale(LC_CTYPE, locale.constData()));
        const UnicodeString decoded(bytes.constData());
        std::setlocale(LC_CTYPE, previous.c_str());
        QCOMPARE(QString::fromUtf16(decoded.c_str(), decoded.Length()), expected);
    }
};

QTEST_GUILESS_MAIN(UnicodeStringTest)
#include "UnicodeStringTest.moc"
