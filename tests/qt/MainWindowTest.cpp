#include "FontCoverage.h"
#include "TestMain.h"
#include "mainwindow/GreetingTexts.h"
#include "mainwindow/Unit1.h"
#include "vcl/qt/QtText.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using vcl::qt::ToQString;

namespace {

QString Text(const UnicodeString& text) {
    return ToQString(text);
}

const QString WindowTitle = QString::fromUcs4(U"\u2764 Some Unicode Examples \u2764");

// What each visible text reads at the moment its window is first shown.
class FirstShowRecorder : public QObject {
  public:
    QStringList texts;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && texts.isEmpty()) {
            auto* window = static_cast<QWidget*>(watched);
            texts << window->windowTitle() << Text(Form1->Button1->Caption())
                  << Text(Form1->Edit1->Text()) << Text(Form1->Label1->Caption());
        }
        return false;
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    FirstShowRecorder firstShow_;

  private slots:
    void initTestCase() {
        Application->CreateForm(&Form1);
        QVERIFY(Form1);
        QCOMPARE(Application->MainForm(), Form1);
        QVERIFY(!Form1->Handle()->isVisible()); // created hidden
        Form1->Handle()->installEventFilter(&firstShow_);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Handle()));
    }

    void textsAreInPlaceFromTheFirstShow() {
        const QStringList expected = {WindowTitle, Text(HolidayGreeting()), Text(PlanetRow),
                                      Text(CircledDigitRow)};
        QCOMPARE(firstShow_.texts, expected);
        const auto* edit = static_cast<QLineEdit*>(Form1->Edit1->Handle());
        QCOMPARE(edit->cursorPosition(), 0); // shows the beginning of the row
    }

    void screenshotAsFirstShown() {
        QTRY_VERIFY(Form1->Button1->Focused());
        const QString directory = QStringLiteral(SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(directory));
        const qreal ratio = Form1->Handle()->devicePixelRatioF();
        const QString path =
            directory + (ratio == 1 ? QStringLiteral("/main-window.png")
                                    : QStringLiteral("/main-window@%1x.png").arg(ratio));
        QVERIFY(Form1->Handle()->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
    void devicePixelsFollowTheScaleFactor() {
        const qreal ratio = Form1->Handle()->devicePixelRatioF();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        QCOMPARE(Form1->Handle()->grab().toImage().size(), QSize(579, 221) * ratio);
        // The label's text is drawn at the scale, out to its last digit.
        const QImage label = Form1->Label1->Handle()->grab().toImage();
        QCOMPARE(label.size(), Form1->Label1->Handle()->size() * ratio);
        int inkRight = 0;
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x)
                if (qGray(label.pixel(x, y)) < 96)
                    inkRight = std::max(inkRight, x);
        QVERIFY2(inkRight > label.width() * 0.9, qPrintable(QString::number(inkRight)));
    }

    void layoutIsAsStored() {
        QCOMPARE(Form1->Handle()->size(), QSize(579, 221));
        QCOMPARE(Form1->Button1->Handle()->geometry(), QRect(24, 32, 529, 41));
        const QRect edit = Form1->Edit1->Handle()->geometry();
        QCOMPARE(edit.topLeft(), QPoint(120, 96));
        QCOMPARE(edit.width(), 353);
        QCOMPARE(edit.height(), Form1->Edit1->Handle()->sizeHint().height()); // follows its font
        const auto* label = static_cast<QLabel*>(Form1->Label1->Handle());
        QCOMPARE(label->pos(), QPoint(72, 144));
        QCOMPARE(label->size(), label->sizeHint()); // sized to its caption
        // Every control lies within the window, and none overlaps another.
        const QRect client = Form1->Handle()->rect();
        for (QWidget* control :
             {Form1->Button1->Handle(), Form1->Edit1->Handle(), Form1->Label1->Handle()})
            QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        QVERIFY(!edit.intersects(label->geometry()));
        QVERIFY(!edit.intersects(Form1->Button1->Handle()->geometry()));
    }

    void resizingLeavesControlsInPlace() {
        const QList<QRect> before = {Form1->Button1->Handle()->geometry(),
                                     Form1->Edit1->Handle()->geometry(),
                                     Form1->Label1->Handle()->geometry()};
        Form1->Handle()->resize(800, 400);
        const QList<QRect> after = {Form1->Button1->Handle()->geometry(),
                                    Form1->Edit1->Handle()->geometry(),
                                    Form1->Label1->Handle()->geometry()};
        Form1->Handle()->resize(579, 221);
        QCOMPARE(after, before);
    }

    void fontsAreAsStored_data() {
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("form") << Form1->Handle() << 11;
        QTest::newRow("label") << Form1->Label1->Handle() << 40;
        QTest::newRow("edit") << Form1->Edit1->Handle() << 27;
        QTest::newRow("button") << Form1->Button1->Handle() << 19;
    }
    void fontsAreAsStored() {
        QFETCH(QWidget*, widget);
        QFETCH(int, pixelSize);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Noto Sans"));
        QVERIFY(!widget->font().bold() && !widget->font().italic());
        QCOMPARE(widget->palette().color(widget->foregroundRole()),
                 QApplication::palette().color(QPalette::WindowText));
    }

    // clBtnFace: the theme's colour for the surface of windows.
    void formColourIsTheWindowSurface() {
        QCOMPARE(Form1->Handle()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
    }

    void tabOrderIsEditThenButton() {
        QWidget* edit = Form1->Edit1->Handle();
        QWidget* button = Form1->Button1->Handle();
        Form1->Handle()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Handle()));
        edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit); // the label takes no focus
    }

    void timerIsStoredRunning() {
        QCOMPARE(Form1->Timer2->Interval(), 5000);
        QVERIFY(Form1->Timer2->Enabled());
    }

    void iconHasEverySize() {
        QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        const QList<QSize> expected = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}};
        QCOMPARE(sizes, expected);
    }

    void everyCharacterHasAGlyph_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QWidget*>("control");
        QTest::newRow("button") << Text(HolidayGreeting()) << Form1->Button1->Handle();
        QTest::newRow("edit, planets") << Text(PlanetRow) << Form1->Edit1->Handle();
        QTest::newRow("edit, arrows") << Text(ArrowRow) << Form1->Edit1->Handle();
        QTest::newRow("label") << Text(CircledDigitRow) << Form1->Label1->Handle();
        QTest::newRow("coffee") << QStringLiteral("Have a coffee!") << Form1->Button1->Handle();
    }
    void everyCharacterHasAGlyph() {
        QFETCH(QString, text);
        QFETCH(QWidget*, control);
        // An edit box may edit in its font without fallback fonts or shaping and show its text
        // with them: its characters are drawn with them.
        QFont font = control->font();
        font.setStyleStrategy(QFont::StyleStrategy(
            font.styleStrategy() & ~(QFont::NoFontMerging | QFont::PreferNoShaping)));
        for (const auto& [codePoint, family] : FamiliesDrawing(text, font))
            QVERIFY2(!family.isEmpty(),
                     qPrintable(QStringLiteral("U+%1 is missing").arg(codePoint, 4, 16)));
    }

    void scriptsComeFromTheirFaces_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("family");
        QTest::newRow("Latin") << uint('H') << QStringLiteral("Noto Sans");
        QTest::newRow("Cyrillic") << uint(0x0425) << QStringLiteral("Noto Sans");
        QTest::newRow("Han") << uint(0x8282) << QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("fullwidth !") << uint(0xFF01) << QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("rocket") << uint(0x1F680) << QStringLiteral("Noto Color Emoji");
        QTest::newRow("shooting star") << uint(0x1F320) << QStringLiteral("Noto Color Emoji");
    }
    void scriptsComeFromTheirFaces() {
        QFETCH(uint, codePoint);
        QFETCH(QString, family);
        QCOMPARE(FamilyDrawing(codePoint, Form1->Button1->Handle()->font()), family);
    }

    void editBoxKeepsAMillionCharacterPaste() {
        const QString million(1'000'000, QLatin1Char('x'));
        QApplication::clipboard()->setText(million);
        auto* edit = static_cast<QLineEdit*>(Form1->Edit1->Handle());
        edit->setFocus();
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(Form1->Edit1->Text().Length(), million.size());
    }
};

VCL_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
