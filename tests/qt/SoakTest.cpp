#include "ErrorBoxes.h"
#include "TestMain.h"
#include "mainwindow/GreetingTexts.h"
#include "mainwindow/Unit1.h"
#include "vcl/qt/QtText.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTimer>

#include <fstream>

#include <unistd.h>

using vcl::qt::ToQString;

namespace {

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

// Under the sanitizers everything runs several times slower: a tenth of the counts there.
const int Scale = Sanitized() ? 10 : 1;

constexpr int Ticks = 100'000;
constexpr int Clicks = 10'000;
constexpr int HandlerErrors = 1'000;
constexpr int PasteLength = 1 << 20;

QString ButtonCaption() {
    return ToQString(Form1->Button1->Caption());
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

// Many ticks, clicks and handler errors in one run: the caption sequence stays exact, the event
// loop stays alive, and memory does not grow.
class SoakTest : public QObject {
    Q_OBJECT

    const QString greeting_ = ToQString(HolidayGreeting());
    const QString coffee_ = QStringLiteral("Have a coffee!");
    int ticks_ = 0;
    int wrongCaptions_ = 0;
    QList<long> residentKiB_;

    void RunTicks(int count) {
        const int target = ticks_ + count;
        QTRY_VERIFY_WITH_TIMEOUT(ticks_ >= target, 120'000);
    }

    void ClickAndCheck(int count) {
        for (int i = 0; i < count; ++i) {
            Form1->Edit1->SetText(u"typed");
            QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton);
            QCOMPARE(ToQString(Form1->Edit1->Text()), ToQString(ArrowRow));
        }
    }

    int ThrowingClicks(int count) {
        const TNotifyEvent click = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [](TObject*) { throw Exception(u"Broken"); };
        const QStringList boxes = ErrorBoxesShownBy([count] {
            for (int i = 0; i < count; ++i)
                QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton);
        });
        Form1->Button1->OnClick = click;
        return static_cast<int>(boxes.size());
    }

  private slots:
    void initTestCase() {
        // Qt 6.8 keeps what each error box draws in its pixmap cache, which fills towards its
        // 10 MiB limit over the first thousand boxes: memory that grows, then levels off. At
        // 1 MiB it is full within the warm-up, so that growth after it is a leak.
        QPixmapCache::setCacheLimit(1024);
        Application->CreateForm(&Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Handle()));
        QTimer* timer = Form1->Timer2->Handle();
        // Runs after the program's own handler: checks the caption it set.
        connect(timer, &QTimer::timeout, this, [this] {
            const bool evenBefore = (TimerTicks - 1) % 2 == 0;
            if (ButtonCaption() != (evenBefore ? greeting_ : coffee_))
                ++wrongCaptions_;
            ++ticks_;
        });
        timer->setInterval(0); // a tick at every pass of the event loop
    }

    void soak() {
        // Warm-up: the paste and a tenth of everything else, then the baseline.
        auto* edit = static_cast<QLineEdit*>(Form1->Edit1->Handle());
        QApplication::clipboard()->setText(QString(PasteLength, QLatin1Char('p')));
        edit->setFocus();
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(Form1->Edit1->Text().Length(), PasteLength);
        QApplication::clipboard()->clear();

        RunTicks(Ticks / 10 / Scale);
        ClickAndCheck(Clicks / 10 / Scale);
        QCOMPARE(ThrowingClicks(HandlerErrors / 10 / Scale), HandlerErrors / 10 / Scale);
        residentKiB_ << ResidentKiB();

        for (int round = 0; round < 9; ++round) {
            RunTicks(Ticks / 10 / Scale);
            ClickAndCheck(Clicks / 10 / Scale);
            QCOMPARE(ThrowingClicks(HandlerErrors / 10 / Scale), HandlerErrors / 10 / Scale);
            residentKiB_ << ResidentKiB();
        }
        QCOMPARE(wrongCaptions_, 0);
        QVERIFY(ticks_ >= Ticks / Scale);

        // The loop is alive: a tick and a click still do their work.
        RunTicks(1);
        ClickAndCheck(1);

        QStringList curve;
        for (long kib : residentKiB_)
            curve << QString::number(kib);
        qInfo("resident KiB after warm-up and each tenth: %s", qPrintable(curve.join(' ')));
        if (Sanitized()) {
            qInfo("resident memory not checked: under the sanitizers it is theirs, not ours");
            return;
        }
        QVERIFY2(
            residentKiB_.last() - residentKiB_.first() < 1024,
            qPrintable(
                QStringLiteral("grew by %1 KiB").arg(residentKiB_.last() - residentKiB_.first())));
    }
};

VCL_TEST_MAIN(SoakTest)
#include "SoakTest.moc"
