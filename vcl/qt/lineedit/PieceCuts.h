#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace vcl::qt {

// Where a run of text of one direction may be cut into pieces that are laid out apart, with the
// same glyphs in the same places as one layout of the whole run.
//
// A cut is safe where no grapheme cluster crosses it (found from the run's start, a boundary
// whatever the text: regional indicators pair up counting from there) and no shaping does: the
// few clusters on either side, laid out whole and laid out apart, give the same glyphs from the
// same fonts at the same places (no ligature, kerning pair, joining or reordering crosses).
// Pieces are about Longest units long; a cut after a space is preferred, so that an edit
// changes the pieces around it only.
class PieceCuts {
  public:
    static constexpr int Shortest = 64;
    static constexpr int Longest = 256;

    // Forgets what was tried in another font.
    void SetFont(const QFont& font);

    // Sets `ends` to the ends of the pieces of text[start, end), whose direction is `direction`,
    // whose script is `script` up to `scriptEnd` (an item of Qt's, which formats may split),
    // and which is laid out with `formats` (the whole text's, in order and apart). The caller
    // keeps the list: a line of thousands of items then allocates it once.
    void Ends(const QString& text, int start, int end, Qt::LayoutDirection direction,
              QChar::Script script, int scriptEnd, const QList<QTextLayout::FormatRange>& formats,
              QList<int>& ends);

  private:
    int NextEnd(const QString& text, int start, int end, Qt::LayoutDirection direction);
    bool ShapesApart(const QString& text, const QList<int>& boundaries, int at, int start,
                     Qt::LayoutDirection direction);
    // Whether the pieces either side of a cut at `at`, the first from `start`, take the item's
    // script laid out alone.
    bool KeepsScript(const QString& text, int at, int start) const;

    QFont font_;
    QList<QTextLayout::FormatRange> formats_; // of the text being cut
    QChar::Script script_ = QChar::Script_Common;
    int scriptEnd_ = 0;
    // By the text around a cut, its formats, the cut and the direction.
    QHash<QString, bool> verdicts_;
};

} // namespace vcl::qt
