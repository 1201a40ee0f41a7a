// The edit box and QLineEdit through the same sequences of what a user does (typing, keys,
// pastes, undo, compositions, clicks, drags, double clicks, new texts, resizes, new fonts) on hard
// texts of every length up to a few items: after every step, the same text, cursor and selection
// as QLineEdit, the caret within a pixel of QLineEdit's, the same pixels (QLineEdit given the
// emoji runs as formats), and a line that looks exactly as the same text laid out afresh. The
// sequences are seeded, so a failure is found again; each finding is kept as a file in
// line-edit-findings/, which every run replays. LINE_EDIT_SEQUENCES=N tries N sequences (CI tries
// 40, 8 under the sanitizers), LINE_EDIT_FIRST_SEED the first of them.
#include "EditBoxPair.h"
#include "EditScript.h"
#include "FreshLine.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTest>

namespace {

// QLineEdit lays its whole text out again at every key: a few pieces' worth keeps it quick.
constexpr int LongestText = 3000;

// A click, or what is done with one, that may land elsewhere than in QLineEdit: where QLineEdit
// puts it further from the mouse than the nearest caret place, the edit box puts it there.
bool IsPointing(EditAction::Kind kind) {
    return kind == EditAction::Click || kind == EditAction::Drag ||
           kind == EditAction::DoubleClick || kind == EditAction::TripleClick;
}

QList<QPoint> PointsOf(const EditAction& action, const QLineEdit* box) {
    const auto at = [box](int fraction) {
        return QPoint(int(qint64(fraction) * box->width() / 65536), box->height() / 2);
    };
    if (action.kind == EditAction::Drag)
        return {at(action.a), at(action.b)};
    return {at(action.a)};
}

// Whether QLineEdit's own layout (its text as shown, with what an input method composes, and
// the emoji runs it is given) has a place between clusters at `at`.
bool IsCaretPlace(const QLineEdit* box, int at) {
    QString shown = box->displayText();
    QTextLayout layout(shown);
    layout.setFormats(vcl::qt::EmojiFormats(shown));
    return layout.isValidCursorPosition(at);
}

// Where QLineEdit parts a surrogate pair (EditBoxPair.h): its caret or a selection's end inside
// one.
bool PartsAPair(const QLineEdit* box) {
    const QString text = box->text();
    return PartsASurrogatePair(text, box->cursorPosition()) ||
           PartsASurrogatePair(text, box->selectionStart()) ||
           PartsASurrogatePair(text, box->selectionEnd());
}

// Or where it deleted half of one.
int LoneSurrogates(const QString& text) {
    int lone = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            ++lone;
    }
    return lone;
}

QString State(const QLineEdit* box) {
    return QStringLiteral("cursor %1, selection %2 + %3")
        .arg(box->cursorPosition())
        .arg(box->selectionStart())
        .arg(box->selectedText().size());
}

QString Shown(QRect caret) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(caret.x())
        .arg(caret.y())
        .arg(caret.width())
        .arg(caret.height());
}

// The two boxes, each in a window of its own, so that each keeps its focus and selection while
// the other acts.
class Boxes {
  public:
    Boxes() {
        for (QWidget* window : {&referenceWindow_, &editWindow_}) {
            window->setFont(GivenFont());
            window->resize(700, 80);
        }
        reference_->setParent(&referenceWindow_);
        edit_->setParent(&editWindow_);
        for (QLineEdit* box : {reference_, static_cast<QLineEdit*>(edit_)}) {
            box->setMaxLength(std::numeric_limits<int>::max());
            box->move(10, 10);
        }
        referenceWindow_.show();
        editWindow_.show();
    }

    QLineEdit* Reference() { return reference_; }
    vcl::qt::LineEdit* Edit() { return edit_; }

    void Start(const EditScript& script) {
        for (QLineEdit* box : {reference_, static_cast<QLineEdit*>(edit_)}) {
            Focus(box);
            box->setFont(GivenFont());
            box->setFixedWidth(script.width);
            box->resize(script.width, box->sizeHint().height());
            box->setText(script.text);
            box->setCursorPosition(0);
        }
        ShowEmojiRuns(reference_);
        Images(); // each painted as it starts, the scroll each paint starts from
    }

    // Does the action to both; the reference is given the emoji runs of the text it then
    // shows, as the edit box draws them, before it is painted.
    void Perform(const EditAction& action) {
        // While an input method composes, keys go to it, not to the box: one it does not
        // compose with, it passes on after committing what it composed. The program's moving the
        // cursor or selecting asks it to commit (QWidgetLineControl::moveCursor and setSelection,
        // Qt 6.4 to 6.8), which one does (IBus: QIBusPlatformInputContext::commit); the
        // program's new text resets it (QWidgetLineControl::internalSetText), and it drops what
        // it composed. The offscreen platform has no input method: these are done here, as one
        // does them.
        const bool committing =
            Composing() &&
            (action.kind == EditAction::Type || action.kind == EditAction::Key ||
             action.kind == EditAction::MoveCursor || action.kind == EditAction::Select);
        if (committing)
            EndComposition(Preedit());
        const bool composing = Composing();
        Focus(edit_);
        ::Perform(action, edit_);
        Focus(reference_);
        if (action.kind == EditAction::Compose)
            ComposeWithEmojiRuns(action);
        else
            ::Perform(action, reference_);
        if (action.kind == EditAction::Compose)
            composition_ = action;
        // Text put in while composing (a paste from the context menu) goes before what is
        // composed; QLineEdit shows that where it began until the input method's next update,
        // which gives it again at the cursor.
        if (composing && action.kind == EditAction::Paste) {
            ::Perform(composition_, edit_);
            ComposeWithEmojiRuns(composition_);
        }
        if (action.kind == EditAction::SetText && Composing())
            EndComposition({});
        if (!Composing())
            ShowEmojiRuns(reference_); // of the new text, or after a composition ended
        if (action.kind == EditAction::Resize || action.kind == EditAction::Refont) {
            for (QLineEdit* box : {reference_, static_cast<QLineEdit*>(edit_)})
                box->resize(box->width(), box->sizeHint().height());
        }
        QCoreApplication::processEvents(); // a triple click's time runs out
    }

    // The reference takes the edit box's text, cursor and selection, where they differ: moving
    // QLineEdit's cursor ends its composition.
    void Follow() {
        if (reference_->text() == edit_->text() && State(reference_) == State(edit_))
            return;
        Focus(reference_);
        if (reference_->text() != edit_->text())
            reference_->setText(edit_->text());
        const int cursor = edit_->cursorPosition();
        if (edit_->hasSelectedText()) {
            const int start = edit_->selectionStart();
            const int end = edit_->selectionEnd();
            reference_->setSelection(cursor == start ? end : start,
                                     cursor == start ? start - end : end - start);
        } else {
            reference_->setCursorPosition(cursor);
        }
    }

    std::pair<QImage, QImage> Images() {
        Focus(reference_);
        QImage reference = reference_->grab().toImage();
        Focus(edit_);
        return {reference, edit_->grab().toImage()};
    }

    bool Composing() const { return edit_->ShownLine().Text() != edit_->displayText(); }
    // What an input method composes in both boxes.
    QString Preedit() const {
        const QString shown = edit_->ShownLine().Text();
        return shown.mid(edit_->cursorPosition(), shown.size() - edit_->displayText().size());
    }

  private:
    void Focus(QLineEdit* box) {
        QWidget* window = box->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        if (!box->hasFocus())
            box->setFocus(Qt::OtherFocusReason);
    }

    // The composition ends in both boxes, with `text` committed.
    void EndComposition(const QString& text) {
        for (QLineEdit* box : {static_cast<QLineEdit*>(edit_), reference_}) {
            Focus(box);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(box, &commit);
        }
    }

    void ComposeWithEmojiRuns(const EditAction& action) {
        QString shown = reference_->displayText();
        const int cursor = reference_->hasSelectedText() ? reference_->selectionStart()
                                                         : reference_->cursorPosition();
        if (reference_->hasSelectedText())
            shown.remove(cursor, reference_->selectedText().size());
        shown.insert(cursor, action.text);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        QList<QInputMethodEvent::Attribute> attributes = {
            {QInputMethodEvent::TextFormat, 0, int(action.text.size()), underlined},
            {QInputMethodEvent::Cursor, action.a, 1, QVariant()}};
        for (const QTextLayout::FormatRange& format : vcl::qt::EmojiFormats(shown))
            attributes.append({QInputMethodEvent::TextFormat, format.start - cursor, format.length,
                               format.format});
        QInputMethodEvent compose(action.text, attributes);
        QCoreApplication::sendEvent(reference_, &compose);
    }

    EditAction composition_; // the last one
    QWidget referenceWindow_, editWindow_;
    QLineEdit* reference_ = new QLineEdit;
    vcl::qt::LineEdit* edit_ = new vcl::qt::LineEdit;
};

// Where the line lays out otherwise than one QTextLayout of the whole of it, which is what
// QLineEdit's own layout is: for a failure's message.
QString FirstDifferenceFromWhole(const vcl::qt::TextLine& line) {
    const QString text = line.Text();
    QTextLayout whole(text, line.Font());
    QTextOption option;
    option.setTextDirection(line.Direction());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    whole.setTextOption(option);
    whole.setFormats(vcl::qt::Overlaid(vcl::qt::EmojiFormats(text), line.Formats()));
    whole.beginLayout();
    whole.createLine();
    whole.endLayout();
    const QTextLine wholeLine = whole.lineAt(0);
    QString found = QStringLiteral("width %1 where one layout has %2")
                        .arg(line.Width())
                        .arg(wholeLine.naturalTextWidth());
    for (int at = 0; at <= text.size(); ++at) {
        if (whole.isValidCursorPosition(at) && !PartsASurrogatePair(text, at) &&
            qAbs(line.XAt(at) - wholeLine.cursorToX(at)) > 0.01) {
            QStringList around;
            for (const char32_t c : text.mid(qMax(0, at - 8), 16).toUcs4())
                around.append(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            return found + QStringLiteral("; the caret at %1: %2 where one layout has %3, in %4")
                               .arg(at)
                               .arg(line.XAt(at))
                               .arg(wholeLine.cursorToX(at))
                               .arg(around.join(u' '));
        }
    }
    return found;
}

// The first way the edit box departs from QLineEdit or from a fresh layout after the action,
// or nothing.
QString Departure(Boxes& boxes, const EditAction& action) {
    QLineEdit* reference = boxes.Reference();
    vcl::qt::LineEdit* edit = boxes.Edit();
    // Where the mouse lands, measured before the action, where the last paint showed the text.
    QStringList misplaced;
    bool landsNearer = false;
    if (IsPointing(action.kind)) {
        // QLineEdit answers in its layout's text, which holds the text an input method
        // composes: taken out of it, as QLineEdit's own double click takes it.
        const int cursor = reference->cursorPosition();
        const int preedit = int(boxes.Preedit().size());
        for (const QPoint point : PointsOf(action, edit)) {
            const int inLayout = reference->cursorPositionAt(point);
            const int there = inLayout > cursor ? qMax(cursor, inLayout - preedit) : inLayout;
            const int here = edit->TextIndexAt(point, QTextLine::CursorBetweenCharacters);
            if (there == here)
                continue;
            const auto away = [&](int place) {
                return qAbs(edit->TextRect(place, place).x() - point.x());
            };
            // QLineEdit puts a click on a glyph of several characters at the first of them
            // (QTextEngine::positionInLigature), which may be inside a cluster, where typing
            // parts it; the edit box at the cluster's nearer edge.
            if (away(here) < away(there) ||
                (away(here) <= away(there) && !IsCaretPlace(reference, inLayout)))
                landsNearer = true;
            else
                misplaced << QStringLiteral("the mouse at %1 lands at %2, in QLineEdit at %3")
                                 .arg(point.x())
                                 .arg(here)
                                 .arg(there);
        }
    }
    boxes.Perform(action);
    if (!misplaced.isEmpty())
        return misplaced.join(u"; ");
    if (landsNearer || PartsAPair(reference) ||
        LoneSurrogates(reference->text()) > LoneSurrogates(edit->text()))
        boxes.Follow();
    if (reference->text() != edit->text())
        return QStringLiteral("the text: %1 units where QLineEdit has %2")
            .arg(edit->text().size())
            .arg(reference->text().size());
    if (State(reference) != State(edit))
        return QStringLiteral("%1 where QLineEdit has %2").arg(State(edit), State(reference));
    const QStringList stale = DeparturesFromFresh(edit->ShownLine());
    if (!stale.isEmpty())
        return QStringLiteral("not as laid out afresh: ") + stale.join(u"; ");
    const auto [referenceImage, editImage] = boxes.Images();
    const QRect caret =
        static_cast<QLineEdit*>(edit)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect referenceCaret = reference->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (qAbs(caret.x() - referenceCaret.x()) > 1 || caret.y() != referenceCaret.y() ||
        caret.size() != referenceCaret.size())
        return QStringLiteral("the caret at %1 where QLineEdit has it at %2")
            .arg(Shown(caret), Shown(referenceCaret));
    if (referenceImage != editImage) {
        const QString name = QStringLiteral(SCREENSHOT_DIR "/sequences/%1-")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()));
        referenceImage.save(name + "qlineedit.png");
        editImage.save(name + "edit.png");
        return QStringLiteral("the pixels (%1*.png); %2")
            .arg(name, FirstDifferenceFromWhole(edit->ShownLine()));
    }
    return {};
}

// Runs the script; the first departure and the step it came at, or nothing.
QString Outcome(const EditScript& script) {
    Boxes boxes;
    boxes.Start(script);
    QStringList steps = {
        QStringLiteral("a text of %1 units, %2 px wide").arg(script.text.size()).arg(script.width)};
    for (const EditAction& action : script.actions) {
        steps << action.Description();
        const QString departure = Departure(boxes, action);
        if (!departure.isEmpty())
            return departure + QStringLiteral("\n  after ") + steps.join(QStringLiteral(", "));
    }
    return {};
}

// Sequences where the edit box still parts from QLineEdit (Qt 6.4 and 6.8 alike), with what is
// known of why. Each is a fault of the edit box's, kept in sight: once mended, its row passes
// and fails as an unexpected pass until it is taken off here.
struct KnownDeparture {
    const char* tag;
    const char* why;
};
constexpr KnownDeparture KnownDepartures[] = {
    {"seed 5", "the program selects while Arabic is composed at the end of a scrolled line: "
               "QLineEdit keeps the scroll it had while composing, the edit box scrolls the "
               "caret to the right edge"},
    {"seed 20", "isolates and embeddings composed in a selection, then a triple click and a "
                "drag: the selection's pixels differ, the line's width and carets do not"},
    {"seed 40", "tag characters after joined emoji, a keycap composed before them: a cluster "
                "whose inner boundaries Qt finds otherwise after the tag"},
};

QByteArray RandomBytes(quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(16 + random.bounded(300), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

int Setting(const char* name, int otherwise) {
    bool given = false;
    const int value = qEnvironmentVariableIntValue(name, &given);
    return given ? value : otherwise;
}

} // namespace

class LineEditSequencesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR "/sequences"));
        // A double click's time ends at the next pass of the event loop, which each step makes.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }

    void sameAsQLineEdit_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QDir findings(QStringLiteral(FINDINGS_DIR));
        for (const QString& name : findings.entryList(QDir::Files, QDir::Name)) {
            QFile file(findings.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(name)) << file.readAll();
        }
        const int first = Setting("LINE_EDIT_FIRST_SEED", 1);
        for (int seed = first; seed < first + Setting("LINE_EDIT_SEQUENCES", SEQUENCES); ++seed)
            QTest::addRow("seed %d", seed) << RandomBytes(quint32(seed));
    }

    void sameAsQLineEdit() {
        QFETCH(QByteArray, bytes);
        const QString departure = Outcome(EditScript::Decode(bytes, LongestText));
        if (!departure.isEmpty()) {
            QFile kept(QStringLiteral(SCREENSHOT_DIR "/sequences/%1.bin")
                           .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(bytes);
        }
        const QByteArray tag = QTest::currentDataTag();
        for (const KnownDeparture& known : KnownDepartures) {
            if (tag == known.tag)
                QEXPECT_FAIL("", known.why, Continue);
        }
        QVERIFY2(departure.isEmpty(), qPrintable(departure));
    }
};

QTEST_MAIN(LineEditSequencesTest)
#include "LineEditSequencesTest.moc"
