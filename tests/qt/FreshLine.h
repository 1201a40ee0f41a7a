#pragma once

// What an edit leaves must look exactly as the same text laid out afresh: a line that has been
// given text after text, held to a new line given its last text alone.
#include "vcl/qt/lineedit/TextLine.h"

#include <QStringList>

// Where `kept` differs from a fresh line of its text, font, direction and formats: its
// measures, the caret's place at each index, the index under the mouse either side of every
// `clickEvery`-th place (each click is a pass over a piece's clusters), and its pixels (plain,
// with a selection, and its caret) in stretches across it. Empty where they agree.
QStringList DeparturesFromFresh(const vcl::qt::TextLine& kept, int clickEvery = 1);
