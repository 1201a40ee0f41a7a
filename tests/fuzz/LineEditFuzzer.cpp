// The edit box under libFuzzer: each input decodes to a text and what a user then does to the
// box (EditScript). After each step the box has painted, placed its caret and been hit by the
// mouse; every few steps, and after the last, the line it shows must look exactly as the same
// text laid out afresh. Otherwise the input aborts with the departures and the steps so far.
#include "EditBoxPair.h"
#include "FreshLine.h"
#include "FuzzedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QStyleHints>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A fresh layout to compare with costs several times what a step does, and most of it is the
// mouse tried at every place (each a pass over a piece's clusters): the line is compared after
// every fourth step and the last, the mouse tried at every sixteenth place. An edit that leaves
// a stale piece behind mostly leaves it for the steps after (the seeds from Unicode's data catch
// a piece reused with another end, and one kept across a new font, so).
constexpr int StepsBetweenComparisons = 4;
constexpr int PlacesBetweenClicks = 16;

QWidget* window = nullptr; // shown and activated once

// What the box answers here is not compared: asked for, it runs under the sanitizers.
void Show(vcl::qt::LineEdit* box) {
    box->grab();
    for (const auto query : {Qt::ImCursorRectangle, Qt::ImAnchorRectangle})
        static_cast<QLineEdit*>(box)->inputMethodQuery(query);
    const QRect caret = box->TextRect(box->cursorPosition(), box->cursorPosition());
    for (const int x : {caret.x(), box->width() / 2}) {
        for (const auto where : {QTextLine::CursorBetweenCharacters, QTextLine::CursorOnCharacter})
            box->TextIndexAt({x, box->height() / 2}, where);
    }
}

void Run(const EditScript& script) {
    vcl::qt::LineEdit* box = NewFuzzedBox(script, window);
    Show(box);
    for (qsizetype step = 1; step <= script.actions.size(); ++step) {
        const EditAction& action = script.actions[step - 1];
        Perform(action, box);
        if (action.kind == EditAction::Resize || action.kind == EditAction::Refont)
            box->resize(box->width(), box->sizeHint().height());
        QCoreApplication::processEvents(); // a triple click's time runs out
        Show(box);
        if (step % StepsBetweenComparisons != 0 && step != script.actions.size())
            continue;
        const QStringList departures = DeparturesFromFresh(box->ShownLine(), PlacesBetweenClicks);
        if (!departures.isEmpty()) {
            std::fprintf(stderr, "not as laid out afresh: %s\n  after %s\n",
                         qPrintable(departures.join(u"; ")), qPrintable(Described(script, step)));
            std::abort();
        }
    }
    delete box;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    new QApplication(argc, qtArgv);
    // A double click's time ends at the next pass of the event loop, which each step makes; the
    // caret does not blink, so that what is painted depends on the input alone.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    window = new QWidget;
    window->setFont(GivenFont());
    window->resize(700, 80);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What one input cut or copied is not there for the next to paste.
    QGuiApplication::clipboard()->clear();
    Run(EditScript::Decode(QByteArrayView(data, qsizetype(size)), LongestFuzzedText));
    return 0;
}
