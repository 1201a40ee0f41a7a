// The button's and the label's text drawn by the application's style with its emoji whole: a
// text whose emoji the fallback faces already draw whole (the program's own captions) exactly
// as the style alone draws it, at every alignment, with a mnemonic, right to left, disabled and
// clipped; each character, flag and state that hands a text back to the style, drawn by it
// alone; sequences drawn otherwise where Qt draws them in pieces, alike where Qt draws them whole
// itself (6.9 and later), and there the application's style left alone; a label sized to its
// caption as drawn.
#include "vcl/qt/EmojiTextStyle.h"
#include "vcl/Platform.h"
#include "vcl/qt/EmojiRuns.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

QString Ucs4(const char32_t* text) {
    return QString::fromUcs4(text);
}

// The widget's pixels, drawn by `style`.
QImage Drawn(QWidget& widget, QStyle* style) {
    widget.setStyle(style);
    return widget.grab().toImage();
}

// The Windows style, which draws disabled text as QStyle::drawItemText offers (Fusion draws it
// as any other), dithered or etched alone.
class DisabledTextStyle : public QProxyStyle {
  public:
    explicit DisabledTextStyle(StyleHint drawnAs)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))), drawnAs_(drawnAs) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DitherDisabledText || hint == SH_EtchDisabledText)
            return hint == drawnAs_;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

  private:
    StyleHint drawnAs_;
};

} // namespace

class EmojiTextStyleTest : public QObject {
    Q_OBJECT

    // Both built on the same kind of style, apart from the application's.
    std::unique_ptr<QStyle> plain_{QStyleFactory::create(QStringLiteral("Fusion"))};
    std::unique_ptr<QStyle> emoji_{
        new vcl::qt::EmojiTextStyle(QStyleFactory::create(QStringLiteral("Fusion")))};

  private slots:
    void asTheStyleDrawsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("width");
        const QString greeting = Ucs4(U"🚀 节日快乐！  Happy holiday!  Хорошего праздника! 🌠");
        const int centred = Qt::AlignCenter;
        QTest::newRow("the greeting, centred")
            << greeting << centred << true << Qt::LeftToRight << 529;
        QTest::newRow("left") << greeting << int(Qt::AlignLeft | Qt::AlignVCenter) << true
                              << Qt::LeftToRight << 529;
        QTest::newRow("right") << greeting << int(Qt::AlignRight | Qt::AlignBottom) << true
                               << Qt::LeftToRight << 529;
        QTest::newRow("disabled") << greeting << centred << false << Qt::LeftToRight << 529;
        QTest::newRow("clipped") << greeting << centred << true << Qt::LeftToRight << 120;
        QTest::newRow("a mnemonic")
            << Ucs4(U"&Launch 🚀 && go") << centred << true << Qt::LeftToRight << 300;
        QTest::newRow("right to left")
            << Ucs4(U"שלום 🚀 עולם") << centred << true << Qt::RightToLeft << 300;
        QTest::newRow("right to left, right")
            << Ucs4(U"שלום 🚀 עולם") << int(Qt::AlignRight | Qt::AlignVCenter) << true
            << Qt::RightToLeft << 300;
        // Each character that hands a caption back to the style: lines, a tab, length variants.
        const struct {
            const char* name;
            const char32_t* text;
        } handedBack[] = {
            {"a line break", U"🚀 one\ntwo"},
            {"a carriage return", U"🚀 one\rtwo"},
            {"a line separator", U"🚀 one\u2028two"},
            {"a tab", U"🚀 one\ttwo"},
            {"length variants", U"🚀 the longer one\x9c🚀 short"},
        };
        for (const auto& caption : handedBack) {
            QTest::newRow(caption.name)
                << Ucs4(caption.text) << centred << true << Qt::LeftToRight << 300;
        }
    }

    void asTheStyleDrawsIt() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, enabled);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, width);
        QPushButton button(text);
        QLabel label(text);
        label.setTextFormat(Qt::PlainText);
        label.setAlignment(Qt::Alignment(alignment));
        for (QWidget* widget : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&label)}) {
            widget->setEnabled(enabled);
            widget->setLayoutDirection(direction);
            widget->resize(width, 41);
            QCOMPARE(Drawn(*widget, emoji_.get()), Drawn(*widget, plain_.get()));
        }
    }

    // Drawn by the style alone, whatever the text: what wraps or is justified, and disabled text
    // that the style dithers or etches.
    void handsBackWhatItDoesNotLayOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStyle::StyleHint>("disabledTextDrawnAs");
        const QString greeting = Ucs4(U"🚀 节日快乐！  Happy holiday!  Хорошего праздника! 🌠");
        const int left = Qt::AlignLeft | Qt::AlignTop;
        const QStyle::StyleHint etched = QStyle::SH_EtchDisabledText;
        QTest::newRow("word wrap") << greeting << (left | Qt::TextWordWrap) << true << etched;
        QTest::newRow("wrap anywhere")
            << greeting << (left | Qt::TextWrapAnywhere) << true << etched;
        QTest::newRow("justified, forced")
            << Ucs4(U"🚀 a b c")
            << int(Qt::AlignJustify | Qt::AlignTop | Qt::TextJustificationForced) << true << etched;
        QTest::newRow("disabled, dithered")
            << greeting << left << false << QStyle::SH_DitherDisabledText;
        QTest::newRow("disabled, etched") << greeting << left << false << etched;
    }
    void handsBackWhatItDoesNotLayOut() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(bool, enabled);
        QFETCH(QStyle::StyleHint, disabledTextDrawnAs);
        const DisabledTextStyle plain(disabledTextDrawnAs);
        const vcl::qt::EmojiTextStyle emoji(new DisabledTextStyle(disabledTextDrawnAs));
        const auto drawn = [&](const QStyle& style) {
            QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setBackground(Qt::black); // the dither's colour
            style.drawItemText(&painter, image.rect(), flags, QPalette(), enabled, text);
            return image;
        };
        QCOMPARE(drawn(emoji), drawn(plain));
    }

    // What the style is for, and where Qt no longer needs it: Qt before 6.9 draws these in
    // pieces, the later ones whole, as the style does.
    void sequencesDrawnOtherwiseWhereQtDrawsThemInPieces_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a ZWJ sequence") << Ucs4(U"a👩🏽‍💻b");
        QTest::newRow("VS16") << Ucs4(U"a❤️b");
        QTest::newRow("a keycap") << Ucs4(U"a1️⃣b");
        QTest::newRow("a modifier") << Ucs4(U"a👍🏿b");
    }

    void sequencesDrawnOtherwiseWhereQtDrawsThemInPieces() {
        QFETCH(QString, text);
        QPushButton button(text);
        QLabel label(text);
        for (QWidget* widget : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&label)}) {
            widget->resize(200, 41);
            const bool alike = Drawn(*widget, emoji_.get()) == Drawn(*widget, plain_.get());
            QVERIFY2(alike == vcl::qt::QtDrawsEmojiWhole(),
                     qPrintable(QStringLiteral("Qt %1 draws it %2 the style")
                                    .arg(QLibraryInfo::version().toString(),
                                         alike ? QStringLiteral("as") : QStringLiteral("unlike"))));
        }
    }

    // Sized to its caption, the label holds the caption as drawn: where Qt draws emoji in
    // pieces, as the style draws it, not as Qt measures it.
    void labelSizedToItsCaption() {
        const QString caption = Ucs4(U"👩🏽‍💻❤️😀");
        auto* label = new QLabel(caption); // as the layer makes one
        label->setTextFormat(Qt::PlainText);
        QTextLayout drawn(caption, label->font());
        if (!vcl::qt::QtDrawsEmojiWhole())
            drawn.setFormats(vcl::qt::EmojiFormats(caption));
        drawn.beginLayout();
        drawn.createLine();
        drawn.endLayout();
        const vcl::platform::Size size = vcl::platform::LabelNaturalSize(label);
        QCOMPARE(size.Width, qCeil(drawn.lineAt(0).naturalTextWidth()));
        delete label;
    }

    // Last: the other cases draw in styles of their own, the label's measure in the
    // application's.
    void applicationStyleWrappedWhereQtDrawsEmojiInPieces() {
        vcl::qt::InstallEmojiTextStyle();
        const bool wrapped =
            dynamic_cast<vcl::qt::EmojiTextStyle*>(QApplication::style()) != nullptr;
        QCOMPARE(wrapped, !vcl::qt::QtDrawsEmojiWhole());
    }
};

QTEST_MAIN(EmojiTextStyleTest)
#include "EmojiTextStyleTest.moc"
