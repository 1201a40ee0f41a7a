// Writes the edit box fuzzer's seeds from Unicode's grapheme break tests into a folder.
// Usage: LineEditSeeds GRAPHEME_BREAK_TEST_TXT FOLDER
#include "GraphemeBreakSeeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: LineEditSeeds GRAPHEME_BREAK_TEST_TXT FOLDER\n");
        return 2;
    }
    const QList<GraphemeBreakSeed> seeds = GraphemeBreakSeeds(QString::fromLocal8Bit(argv[1]));
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "LineEditSeeds: no sequences in %s\n", argv[1]);
        return 1;
    }
    QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.removeRecursively() || !folder.mkpath(QStringLiteral(".")))
        return 1; // the seeds of another release's test file go
    for (const GraphemeBreakSeed& seed : seeds) {
        QFile file(folder.filePath(seed.name));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.Bytes()) < 0) {
            std::fprintf(stderr, "LineEditSeeds: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    std::printf("%lld seeds in %s\n", static_cast<long long>(seeds.size()), argv[2]);
    return 0;
}
