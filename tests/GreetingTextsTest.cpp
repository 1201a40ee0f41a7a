#include "mainwindow/GreetingTexts.h"

#include <QTest>

Q_DECLARE_METATYPE(UnicodeString)

namespace {

using CodePoints = QList<uint>;

CodePoints CodePointsOf(const UnicodeString& text) {
    return QString::fromUtf16(text.c_str(), text.Length()).toUcs4();
}

CodePoints Ascii(const char* text) {
    CodePoints points;
    for (const char* c = text; *c; ++c)
        points << static_cast<uint>(*c);
    return points;
}

} // namespace

class GreetingTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void textsAreExact_data() {
        QTest::addColumn<UnicodeString>("text");
        QTest::addColumn<CodePoints>("codePoints");
        QTest::addColumn<int>("codeUnits");
        QTest::newRow("HolidayChinese")
            << HolidayChinese
            << CodePoints{0x1F680, 0x20, 0x8282, 0x65E5, 0x5FEB, 0x4E50, 0xFF01, 0x20} << 9;
        QTest::newRow("HolidayEnglish")
            << HolidayEnglish << CodePoints{0x20} + Ascii("Happy holiday!") + CodePoints{0x20}
            << 16;
        QTest::newRow("HolidayRussian")
            << HolidayRussian << CodePoints{0x20,  0x425, 0x43E, 0x440, 0x43E, 0x448,  0x435, 0x433,
                                            0x43E, 0x20,  0x43F, 0x440, 0x430, 0x437,  0x434, 0x43D,
                                            0x438, 0x43A, 0x430, 0x21,  0x20,  0x1F320}
            << 23;
        QTest::newRow("PlanetRow")
            << PlanetRow
            << CodePoints{0x20,   0x20,   0x1F680, 0x20,   0x20,   0x263F, 0x20,   0x2640, 0x20,
                          0x2641, 0x20,   0x2642,  0x20,   0x2604, 0x20,   0x2643, 0x20,   0x2644,
                          0x20,   0x2645, 0x20,    0x2646, 0x20,   0x2647, 0x20,   0x20,   0x1F320}
            << 29;
        QTest::newRow("ArrowRow") << ArrowRow
                                  << CodePoints(8, 0x20) + CodePoints{0x2B46, 0x20, 0x2B46, 0x20,
                                                                      0x2B46, 0x20, 0x26FE, 0x20,
                                                                      0x2B45, 0x20, 0x2B45, 0x20,
                                                                      0x2B45}
                                  << 21;
        QTest::newRow("CircledDigitRow")
            << CircledDigitRow << CodePoints{0x20,   0x20,   0x2776, 0x20,   0x2777, 0x20,   0x2778,
                                             0x20,   0x2779, 0x20,   0x277A, 0x20,   0x277B, 0x20,
                                             0x277C, 0x20,   0x277D, 0x20,   0x277E, 0x20,   0x277F}
            << 21;
    }
    void textsAreExact() {
        QFETCH(UnicodeString, text);
        QFETCH(CodePoints, codePoints);
        QFETCH(int, codeUnits);
        QCOMPARE(CodePointsOf(text), codePoints);
        QCOMPARE(text.Length(), codeUnits);
    }

    void greetingIsBuiltAfreshAndEqual() {
        const UnicodeString first = HolidayGreeting();
        const UnicodeString second = HolidayGreeting();
        QVERIFY(first == second);
        QVERIFY(first.c_str() != second.c_str()); // not a kept value
        QCOMPARE(first.Length(), 48);
        QCOMPARE(CodePointsOf(first).size(), 46);
        QCOMPARE(CodePointsOf(first), CodePointsOf(HolidayChinese) + CodePointsOf(HolidayEnglish) +
                                          CodePointsOf(HolidayRussian));
        const char16_t* units = first.c_str();
        QCOMPARE(units[0], u'\xD83D');
        QCOMPARE(units[1], u'\xDE80');
        QCOMPARE(units[46], u'\xD83C');
        QCOMPARE(units[47], u'\xDF20');
    }
};

QTEST_GUILESS_MAIN(GreetingTextsTest)
#include "GreetingTextsTest.moc"
