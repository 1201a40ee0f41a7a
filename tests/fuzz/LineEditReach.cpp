// Proves that the edit box fuzzer's inputs reach the layout: each seed made from Unicode's data
// decodes to its grapheme break sequence repeated past a piece, which the box cuts into pieces
// wherever it has more than one cluster, and to the seeds' edits; each seed made by hand and each
// finding kept decodes to the script it was kept for.
#define DOCTEST_CONFIG_IMPLEMENT
#include "FuzzedLineEdit.h"
#include "GraphemeBreakSeeds.h"

#include "vcl/qt/lineedit/PieceCuts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBoundaryFinder>
#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    REQUIRE_MESSAGE(file.open(QIODevice::ReadOnly), path.toStdString());
    return file.readAll();
}

int Clusters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int clusters = 0;
    while (finder.toNextBoundary() != -1)
        ++clusters;
    return clusters;
}

// Whether no cluster ends after a piece's shortest length but at the text's end: one piece,
// however long (a letter under thousands of marks, consonants chained through viramas).
bool NoCutAfterShortest(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(vcl::qt::PieceCuts::Shortest);
    const qsizetype next = finder.isAtBoundary() ? finder.position() : finder.toNextBoundary();
    return next == -1 || next >= text.size();
}

// Of marks and format characters alone (visargas, joiners, prepended concatenation marks):
// shaped as one broken cluster however it is cut, since no letter starts one.
bool WithoutLetters(const QList<char32_t>& sequence) {
    return std::all_of(sequence.cbegin(), sequence.cend(), [](char32_t c) {
        return QChar::isMark(c) || QChar::category(c) == QChar::Other_Format;
    });
}

// The script as the fuzzer describes it (the lengths of the texts pasted and set, not what
// they hold), and a digest of all its texts.
std::string Kept(const EditScript& script) {
    QCryptographicHash texts(QCryptographicHash::Sha256);
    texts.addData(
        QByteArrayView(reinterpret_cast<const char*>(script.text.utf16()), script.text.size() * 2));
    for (const EditAction& action : script.actions) {
        texts.addData(QByteArrayView("|", 1));
        texts.addData(QByteArrayView(reinterpret_cast<const char*>(action.text.utf16()),
                                     action.text.size() * 2));
    }
    return (Described(script, script.actions.size()) + QStringLiteral("; texts ") +
            QString::fromLatin1(texts.result().toHex().left(16)))
        .toStdString();
}

std::unique_ptr<QWidget> ActiveWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(700, 80);
    window->show();
    window->activateWindow();
    REQUIRE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

} // namespace

TEST_CASE("each seed from Unicode's data is its sequence past a piece, cut into pieces") {
    const QList<GraphemeBreakSeed> seeds = GraphemeBreakSeeds(QStringLiteral(GRAPHEME_BREAK_TEST));
    REQUIRE(!seeds.isEmpty());
    const QDir folder(QStringLiteral(SEEDS_DIR));
    CHECK(folder.entryList(QDir::Files).size() == seeds.size());
    const std::unique_ptr<QWidget> window = ActiveWindow();
    for (const GraphemeBreakSeed& seed : seeds) {
        CAPTURE(seed.name.toStdString());
        const EditScript script =
            EditScript::Decode(Contents(folder.filePath(seed.name)), LongestFuzzedText);
        const QString sequence = QString::fromUcs4(seed.sequence.constData(), seed.sequence.size());
        const qsizetype times = script.text.size() / sequence.size();
        CHECK(times >= seed.times);
        CHECK(script.text == sequence.repeated(times));
        CHECK(script.text.size() > vcl::qt::PieceCuts::Longest);
        CHECK(script.actions == seed.actions);
        const std::unique_ptr<vcl::qt::LineEdit> box(NewFuzzedBox(script, window.get()));
        const vcl::qt::TextLine& line = box->ShownLine();
        CAPTURE(Clusters(line.Text()));
        CHECK((line.Pieces() > 1 || NoCutAfterShortest(line.Text()) ||
               WithoutLetters(seed.sequence)));
    }
}

TEST_CASE("each seed made by hand and each finding decodes to the script it was kept for") {
    // A change in the decoder loses what each was kept for.
    const std::map<QString, QString> scripts = {
        {QStringLiteral("every-kind-of-edit"),
         QStringLiteral(
             "a text of 1819 units, 353 px wide, Key End, Click 32768/65536, Shift+Click "
             "50000/65536, Drag 10000/65536 to 60000/65536, DoubleClick 20000/65536, Compose 1100 "
             "1161 AC00, cursor 2, Commit 0E20 0E32 0E48, Paste 519 units, MoveCursor 30000/65536, "
             "Select 45000/65536 over -9000/65536, Resize 161, Refont 13 px, RightClick "
             "25000/65536, Key Ctrl+Z, TripleClick 40000/65536, Type 2066 202A 2069, SetText 2005 "
             "units, Key Ctrl+Shift+Left, Refont 27 px; texts ea728fbe788597c9")},
        {QStringLiteral("the-same-pre-edit-twice-before-an-emoji-and-a-spacing-mark"),
         QStringLiteral(
             "a text of 5 units, 353 px wide, Type 007A, Compose 034F, cursor 0, Compose "
             "034F, cursor 0; texts f421e0c224e39857")},
    };
    for (const char* folder : {HAND_MADE_SEEDS_DIR, FINDINGS_DIR}) {
        const QDir files(QString::fromUtf8(folder));
        for (const QString& name : files.entryList(QDir::Files)) {
            CAPTURE(name.toStdString());
            const EditScript script =
                EditScript::Decode(Contents(files.filePath(name)), LongestFuzzedText);
            const std::string decoded = Kept(script);
            CAPTURE(decoded);
            const auto kept = scripts.find(name);
            REQUIRE_MESSAGE(kept != scripts.end(), "a file without its script in the table");
            CHECK(decoded == kept->second.toStdString());
        }
    }
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return doctest::Context(argc, argv).run();
}
