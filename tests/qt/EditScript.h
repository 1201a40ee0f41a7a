#pragma once

// A text and what a user then does to an edit box, decoded from any bytes: the inputs of the edit
// box's fuzzer, its findings kept as files, and the seeded sequences of its comparison with
// QLineEdit. Texts are drawn from classes of characters that are hard to lay out and edit (right
// to left, joining, Indic, marks, every kind of emoji sequence, bidi controls, joiners, controls,
// lone surrogates), in runs repeated up to thousands of times, so that a few bytes reach
// clusters, items and pieces longer than the edit box's pieces.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QLineEdit;

struct EditAction {
    enum Kind {
        Type,        // text typed, a key for each character
        Paste,       // text inserted at the cursor, over the selection
        Key,         // a key of the editing keys, with its modifiers
        Compose,     // a pre-edit text from an input method, its cursor at `a`
        Commit,      // the input method commits text
        SetText,     // the program sets the text
        Click,       // at x = `a`, with Shift where `b`
        RightClick,  // at x = `a`
        Drag,        // pressed at x = `a`, moved and released at x = `b`
        DoubleClick, // at x = `a`
        TripleClick, // at x = `a`
        Resize,      // the box `a` pixels wide
        Refont,      // the box's font `a` pixels high
        MoveCursor,  // the program puts the cursor at `a` (a fraction of the text: 0 to 65535)
        Select,      // the program selects from `a` over `b` (fractions, `b` signed)
    };
    Kind kind = Key;
    QString text;
    int a = 0, b = 0;
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    // As a failure message gives it: "Type 0915 094D", "Key Ctrl+Left", "Click 120/65536".
    QString Description() const;

    bool operator==(const EditAction& other) const {
        return kind == other.kind && text == other.text && a == other.a && b == other.b &&
               key == other.key && modifiers == other.modifiers;
    }
};

struct EditScript {
    static constexpr int MostActions = 40;

    QString text; // the box's at the start
    int width = 353;
    QList<EditAction> actions;

    // Texts, pasted or set, of `longest` UTF-16 units at most.
    static EditScript Decode(QByteArrayView bytes, int longest);
    // Bytes that Decode makes a script of, 353 pixels wide, whose text is `unit` repeated at
    // least `times` (a seed from Unicode's data) and whose actions are `actions`: those of
    // keys, and of texts of a few code points.
    static QByteArray Encode(const QList<char32_t>& unit, int times,
                             const QList<EditAction>& actions);
};

// Does what the action says to the box, as a user or the program would; the box's window is
// the active one.
void Perform(const EditAction& action, QLineEdit* box);
