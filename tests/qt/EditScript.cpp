/*
 * Turns a string of bytes into a repeatable session of editing, plays its steps on a QLineEdit,
 * and writes chosen sessions back as such bytes. Decode reads the bytes once from front to back
 * through one cursor, taking the box's width first, then its starting text, then actions until the
 * bytes or the allowed number of actions run out. Perform carries out one action on whichever box
 * it is handed, scaling places to that box's present text or width. Encode mirrors Decode's reads
 * one for one, so the tables and the order of reads form a format the two share: a change to
 * either must be made on both sides.
 */
#include "EditScript.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include <algorithm>
#include <array>
#include <string_view>

using namespace std::string_view_literals;

namespace {

using Members = std::initializer_list<std::u32string_view>;

// Each a class of characters a user may paste, in the pieces they come in: letters, marks,
// joiners and controls alone, and the sequences that make one cluster.
const Members Latin = {U"a"sv, U"z"sv, U"f"sv, U"i"sv, U"l"sv, U"A"sv, U"V"sv,
                       U"T"sv, U"o"sv, U" "sv, U"W"sv, U"."sv, U"1"sv};
// A list like this refers to an array that lives as long as the list itself, here until the
// program ends, which lets Classes keep plain pointers to the lists.
const Members Spaces = {U" "sv, U"  "sv, U"-"sv, U","sv, U"("sv, U")"sv, U"'"sv, U"\u00A0"sv};
// Letters that join, the stretching tatweel, two marks, and digits of both Arabic sets, which run
// left to right within right-to-left text.
const Members Arabic = {U"\u0627"sv, U"\u0644"sv, U"\u0645"sv, U"\u0631"sv, U"\u062D"sv,
                        U"\u0628"sv, U"\u0639"sv, U"\u064A"sv, U"\u0640"sv, U"\u064E"sv,
                        U"\u0651"sv, U"\u0660"sv, U"\u0663"sv, U"\u06F1"sv};
// Letters, one of them a final form, and two points that sit on the letter before them.
const Members Hebrew = {U"\u05D0"sv, U"\u05D1"sv, U"\u05E9"sv, U"\u05DC"sv,
                        U"\u05D5"sv, U"\u05DD"sv, U"\u05B8"sv, U"\u05BC"sv};
// U+094D joins the consonants around it into a conjunct, and U+093F is drawn before the consonant
// it follows in the text, so order in the text and order on screen differ.
const Members Devanagari = {U"\u0915"sv, U"\u0937"sv, U"\u0924"sv, U"\u0930"sv,
                            U"\u094D"sv, U"\u093F"sv, U"\u0947"sv, U"\u0902"sv,
                            U"\u093C"sv, U"\u0928"sv, U"\u092E"sv, U"\u0938"sv};
// U+0E44 is a vowel written before its consonant; U+0E31, U+0E35, U+0E48 and U+0E4B stack above
// one.
const Members Thai = {U"\u0E20"sv, U"\u0E32"sv, U"\u0E29"sv, U"\u0E44"sv, U"\u0E17"sv,
                      U"\u0E22"sv, U"\u0E35"sv, U"\u0E48"sv, U"\u0E4B"sv, U"\u0E31"sv};
// Single jamo beside whole syllables: U+1100 U+1161 U+11A8 in a row make one cluster of three
// units, while U+AC00 is one cluster of one.
const Members Hangul = {U"\u1100"sv, U"\u1161"sv, U"\u11A8"sv, U"\uAC00"sv,
                        U"\uD55C"sv, U"\u1112"sv, U"\u1175"sv};
const Members Han = {U"\u4E2D"sv, U"\u6587"sv, U"\u7BC0"sv, U"\u3002"sv, U"\uFF01"sv};
// Scripts whose clusters Qt finds by syllables of its own (Tibetan, Myanmar, Khmer, Sinhala,
// Tamil, Bengali).
const Members Syllabic = {U"\u0F40"sv, U"\u0F71"sv, U"\u0F90"sv, U"\u1000"sv, U"\u103A"sv,
                          U"\u1039"sv, U"\u1780"sv, U"\u17D2"sv, U"\u17B6"sv, U"\u0D9A"sv,
                          U"\u0DCA"sv, U"\u0B95"sv, U"\u0BCD"sv, U"\u0995"sv, U"\u09CD"sv};
// Marks from several scripts, drawn without a base of their own, so that one may open a text or
// follow a letter of another script.
const Members Marks = {U"\u0301"sv, U"\u0308"sv, U"\u0300"sv, U"\u034F"sv,
                       U"\u20E3"sv, U"\u0903"sv, U"\u05B0"sv, U"\u064B"sv};
// The pieces of emoji sequences drawn singly, so that chance leaves sequences unfinished, doubled
// or joined to the wrong neighbour: skin tones, joiners, variation selectors, flag letters and
// tags.
const Members EmojiParts = {
    U"\U0001F600"sv, U"\U0001F680"sv, U"\u2764"sv,     U"\u263A"sv,     U"\U0001F3F4"sv,
    U"\U0001F3F3"sv, U"\U0001F469"sv, U"\U0001F468"sv, U"\U0001F467"sv, U"\U0001F44D"sv,
    U"\U0001F3FB"sv, U"\U0001F3FF"sv, U"\u200D"sv,     U"\uFE0F"sv,     U"\uFE0E"sv,
    U"\U0001F308"sv, U"\U0001F4BB"sv, U"#"sv,          U"*"sv,          U"1"sv,
    U"\u20E3"sv,     U"\u231A"sv,     U"\U0001F1F0"sv, U"\U0001F1F7"sv, U"\U0001F1E6"sv,
    U"\U000E0067"sv, U"\U000E0062"sv, U"\U000E007F"sv, U"\u00A9"sv,     U"\u2640"sv};
// Whole sequences, each meant as one cluster though it may take many units: the family of three
// people takes 8 UTF-16 units, three pairs and two joiners.
const Members EmojiSequences = {
    U"\U0001F469\U0001F3FD\u200D\U0001F4BB"sv,
    U"\u2764\uFE0F"sv,
    U"1\uFE0F\u20E3"sv,
    U"\U0001F44D\U0001F3FF"sv,
    U"\U0001F3F3\uFE0F\u200D\U0001F308"sv,
    U"\U0001F1F0\U0001F1F7"sv,
    U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"sv,
    U"\U0001F468\u200D\U0001F469\u200D\U0001F467"sv,
    U"\u263A\uFE0F"sv,
    U"\u263A\uFE0E"sv};
// Embeddings, overrides, isolates and direction marks. They are drawn one by one, so a closing one
// may come without its opening one and the reverse.
const Members BidiControls = {U"\u202A"sv, U"\u202B"sv, U"\u202C"sv, U"\u202D"sv,
                              U"\u202E"sv, U"\u2066"sv, U"\u2067"sv, U"\u2068"sv,
                              U"\u2069"sv, U"\u200E"sv, U"\u200F"sv, U"\u061C"sv};
const Members Joiners = {U"\u200D"sv, U"\u200C"sv, U"\uFE0F"sv,    U"\uFE0E"sv,
                         U"\u034F"sv, U"\u2060"sv, U"\U000E0100"sv};
// Characters that form a cluster with what comes after them, where a mark joins what comes before.
const Members Prepended = {U"\u0600"sv, U"\u0601"sv, U"\u06DD"sv, U"\U000110BD"sv, U"\u0605"sv};
// The sv suffix takes the length from the literal, which keeps U+0000 as a member of one
// character; a view made from a bare pointer would stop at it and be empty.
const Members Controls = {U"\0"sv,     U"\t"sv,     U"\n"sv,     U"\r"sv,
                          U"\x1F"sv,   U"\x7F"sv,   U"\x85"sv,   U"\u2028"sv,
                          U"\u2029"sv, U"\uFFFC"sv, U"\uFEFF"sv, U"\u00AD"sv};
// Code points U+D800 to U+DFFF stand for lone surrogates.
const Members LoneSurrogates = {U"\xD800"sv, U"\xDBFF"sv, U"\xDC00"sv,
                                U"\xDFFF"sv, U"\xD83D"sv, U"\xDE00"sv};
// Near neighbours that differ in kind: U+2640 and U+2642 count as emoji, U+263F and U+2641 do not.
const Members Symbols = {U"\u263F"sv, U"\u2640"sv, U"\u2641"sv, U"\u2642"sv, U"\u2604"sv,
                         U"\u2776"sv, U"\u2777"sv, U"\u2190"sv, U"\u2615"sv, U"\u2B50"sv};

// By how often a run draws each; a run of code points given in the bytes is the last kind.
const std::array<const Members*, 25> Classes = {
    &Latin,      &Latin,      &Latin,          &Spaces,         &Arabic,
    &Arabic,     &Hebrew,     &Devanagari,     &Devanagari,     &Thai,
    &Hangul,     &Han,        &Syllabic,       &Marks,          &Marks,
    &EmojiParts, &EmojiParts, &EmojiSequences, &EmojiSequences, &BidiControls,
    &Joiners,    &Prepended,  &Controls,       &LoneSurrogates, &Symbols};
// The kind just past the classes, 25, drawn with Below(26). A byte of 25 or 51 gives it, and
// Encode writes 25. Adding a class moves this number, and bytes made earlier then decode to
// something else.
constexpr int LiteralRun = int(Classes.size());
// Decode draws 1 to 32 code points for such a run, and Encode asserts the same limit.
constexpr int MostLiteralCodePoints = 32;

// How many times a run repeats its characters, log-spaced.
constexpr std::array<int, 32> Times = {1,  1,  1,   1,   1,   2,   2,   2,   3,    3,   4,
                                       5,  6,  8,   10,  12,  16,  20,  25,  32,   40,  50,
                                       64, 80, 100, 128, 160, 200, 256, 400, 1000, 5000};

// In pixels. The actions hold the size itself and the bytes its index; index 0 gives 27.
constexpr std::array<int, 4> FontSizes = {27, 13, 40, 19};

// One key with the modifiers held during it. The bytes carry only its index in Keys.
struct KeyPress {
    int key;
    Qt::KeyboardModifiers modifiers;
};
// The order is part of the byte format: index 18, for one, is Ctrl+Shift+Z. A new entry in the
// middle changes the meaning of the indices after it.
const std::array<KeyPress, 23> Keys = {{
    {Qt::Key_Backspace, {}},
    {Qt::Key_Delete, {}},
    {Qt::Key_Left, {}},
    {Qt::Key_Right, {}},
    {Qt::Key_Home, {}},
    {Qt::Key_End, {}},
    {Qt::Key_Left, Qt::ControlModifier},
    {Qt::Key_Right, Qt::ControlModifier},
    {Qt::Key_Left, Qt::ShiftModifier},
    {Qt::Key_Right, Qt::ShiftModifier},
    {Qt::Key_Home, Qt::ShiftModifier},
    {Qt::Key_End, Qt::ShiftModifier},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Backspace, Qt::ControlModifier},
    {Qt::Key_Delete, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Direction_L, {}},
    {Qt::Key_Direction_R, {}},
}};

// Reads the input from front to back and yields zeros once it is used up, so an action cut off by
// the end of the data still decodes to a complete one.
class Bytes {
  public:
    explicit Bytes(QByteArrayView bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // Without the cast to quint8, bytes from 0x80 up could come out negative, and so would the
    // remainder in Below, which is used as an index.
    int Next() { return AtEnd() ? 0 : quint8(bytes_[at_++]); }
    // Gives 0 to count - 1 from one byte. The count must be at least 1, and values from 256 up
    // could not be reached.
    int Below(int count) { return Next() % count; }
    // Two bytes give 0 to 65535, read as a share of 65536, so that a place can be drawn before the
    // length or width it applies to is known.
    int Fraction() { return Next() << 8 | Next(); }

  private:
    // Only a view: the caller's bytes must outlive the reader.
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// Surrogates go in as single units. Two calls in a row with U+D83D and U+DE00 therefore leave a
// proper pair in the text, the same units as U+1F600.
void Append(QString& text, char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF)
        text += QChar(char16_t(c)); // a lone surrogate
    else
        text += QString::fromUcs4(&c, 1);
}

// A run: its characters, repeated, within `room` units (a surrogate pair may be cut there).
QString Run(Bytes& bytes, qsizetype room) {
    QString unit;
    if (const int kind = bytes.Below(LiteralRun + 1); kind == LiteralRun) {
        for (int count = 1 + bytes.Below(MostLiteralCodePoints); count > 0; --count) {
            // Named first so that the three bytes are read in the order Encode writes them,
            // highest first; operands within one expression have no such fixed order. The
            // remainder by 0x110000 brings larger numbers into the Unicode range and leaves real
            // code points unchanged.
            const int high = bytes.Next();
            const int middle = bytes.Next();
            Append(unit, char32_t((high << 16 | middle << 8 | bytes.Next()) % 0x110000));
        }
    } else {
        const Members& members = *Classes[kind];
        // One to six members of the class, each of which may itself be several code points.
        for (int count = 1 + bytes.Below(6); count > 0; --count) {
            for (const char32_t c : *(members.begin() + bytes.Below(int(members.size()))))
                Append(unit, c);
        }
    }
    QString run;
    // Stops as soon as the room is filled, so a draw of 5000 repeats costs no more than the room
    // allows. With a unit of 2 and room for 5, the run grows to 6 and is then cut to 5, through
    // the third repeat.
    for (int times = Times[bytes.Below(int(Times.size()))]; times > 0 && run.size() < room; --times)
        run += unit;
    return run.left(room);
}

// Joins up to `count` runs, each given the room the earlier ones left: after 70 units of 100, the
// next may take 30. Once the text is full, the remaining runs read no bytes.
QString Runs(Bytes& bytes, int count, qsizetype room) {
    QString text;
    for (; count > 0 && text.size() < room; --count)
        text += Run(bytes, room - text.size());
    return text;
}

// Maps a fraction to a caret place from 0 to length, both ends included: with length 9, 32768
// gives 5 and 65535 gives 9. The product is taken in 64 bits because a long text would overflow an
// int.
int Place(int fraction, qsizetype length) {
    return int(qint64(fraction) * (length + 1) / 65536);
}

// A point at half the box's height. The largest fraction still falls inside: 65535 in a box 353
// wide gives x = 352.
QPoint At(int fraction, const QLineEdit* box) {
    return {int(qint64(fraction) * box->width() / 65536), box->height() / 2};
}

QList<char32_t> CodePoints(const QString& text) {
    const QList<uint> points = text.toUcs4();
    return {points.cbegin(), points.cend()};
}

// Code points in hexadecimal with at least four digits, parted by spaces: "é" gives 00E9, and a
// surrogate pair gives one number, such as 1F600.
QString Hex(const QString& text) {
    QStringList hex;
    for (const char32_t c : text.toUcs4())
        hex << QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
    return hex.join(u' ');
}

// What QLineEdit does with a key that types text: one event a character.
void TypeCharacter(QLineEdit* box, const QString& character) {
    // The key code is 0, so the box has only the event's text to go by.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(box, &release);
}

void DoubleClick(QLineEdit* box, QPoint point) {
    // As a pointer delivers it: a click, a press, the double click, a release.
    QTest::mouseClick(box, Qt::LeftButton, {}, point);
    QTest::mousePress(box, Qt::LeftButton, {}, point);
    QTest::mouseDClick(box, Qt::LeftButton, {}, point);
    QTest::mouseRelease(box, Qt::LeftButton, {}, point);
}

} // namespace

// What a and b mean depends on the kind: a share of the width or text, a width or font size in
// pixels, a cursor place in units, or, for b in a click, whether Shift is held. Pasted and set
// texts are given by length alone, since they may be very long.
QString EditAction::Description() const {
    const auto x = [](int fraction) { return QStringLiteral("%1/65536").arg(fraction); };
    switch (kind) {
    case Type:
        return QStringLiteral("Type ") + Hex(text);
    case Paste:
        return QStringLiteral("Paste %1 units").arg(text.size());
    case Key:
        return QStringLiteral("Key ") + QKeySequence(int(modifiers) | key).toString();
    case Compose:
        return QStringLiteral("Compose %1, cursor %2").arg(Hex(text)).arg(a);
    case Commit:
        return QStringLiteral("Commit ") + Hex(text);
    case SetText:
        return QStringLiteral("SetText %1 units").arg(text.size());
    case Click:
        return (b ? QStringLiteral("Shift+Click ") : QStringLiteral("Click ")) + x(a);
    case RightClick:
        return QStringLiteral("RightClick ") + x(a);
    case Drag:
        return QStringLiteral("Drag %1 to %2").arg(x(a), x(b));
    case DoubleClick:
        return QStringLiteral("DoubleClick ") + x(a);
    case TripleClick:
        return QStringLiteral("TripleClick ") + x(a);
    case Resize:
        return QStringLiteral("Resize %1").arg(a);
    case Refont:
        return QStringLiteral("Refont %1 px").arg(a);
    case MoveCursor:
        return QStringLiteral("MoveCursor ") + x(a);
    case Select:
        return QStringLiteral("Select %1 over %2").arg(x(a), x(b));
    }
    return {};
}

EditScript EditScript::Decode(QByteArrayView data, int longest) {
    Bytes bytes(data);
    EditScript script;
    // Odd widths from 41 to 551.
    script.width = 41 + 2 * bytes.Next();
    // None to seven runs, so the box may also start out empty.
    script.text = Runs(bytes, bytes.Below(8), longest);
    // Counts on Select being the last kind; one added after it would never be drawn.
    constexpr int Kinds = EditAction::Select + 1;
    // Each round reads at least the byte for its kind, so the loop ends even without the limit on
    // actions.
    while (!bytes.AtEnd() && script.actions.size() < MostActions) {
        EditAction action;
        action.kind = EditAction::Kind(bytes.Below(Kinds));
        switch (action.kind) {
        case EditAction::Type:
            action.text = Run(bytes, 24);
            break;
        case EditAction::Paste:
            action.text = Runs(bytes, 1 + bytes.Below(3), longest);
            break;
        case EditAction::Key: {
            const KeyPress& key = Keys[bytes.Below(int(Keys.size()))];
            action.key = key.key;
            action.modifiers = key.modifiers;
            break;
        }
        case EditAction::Compose:
            action.text = Run(bytes, 16);
            // Drawn from 0 to the text's length in units. In U+2764 U+FE0F a draw of 1 falls
            // inside the cluster and becomes 2.
            action.a = bytes.Below(int(action.text.size()) + 1);
            // An input method's cursor stands between the clusters it composes.
            if (QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, action.text);
                clusters.setPosition(action.a), !clusters.isAtBoundary())
                action.a = int(clusters.toNextBoundary());
            break;
        case EditAction::Commit:
            action.text = Run(bytes, 16);
            break;
        case EditAction::SetText:
            action.text = Runs(bytes, 1 + bytes.Below(4), longest);
            break;
        case EditAction::Click:
            action.a = bytes.Fraction();
            action.b = bytes.Below(4) == 0; // with Shift, now and then
            break;
        case EditAction::Drag:
            action.a = bytes.Fraction();
            action.b = bytes.Fraction();
            break;
        case EditAction::RightClick:
        case EditAction::DoubleClick:
        case EditAction::TripleClick:
        case EditAction::MoveCursor:
            action.a = bytes.Fraction();
            break;
        case EditAction::Resize:
            action.a = 41 + 2 * bytes.Next();
            break;
        case EditAction::Refont:
            action.a = FontSizes[bytes.Below(int(FontSizes.size()))];
            break;
        case EditAction::Select:
            action.a = bytes.Fraction();
            // The upper half of the range turns negative, so that a selection can also run
            // backwards from its start: 49152 becomes -16384.
            action.b = qint16(bytes.Fraction());
            break;
        }
        script.actions.append(action);
    }
    return script;
}

// Builds input that decodes to a box 353 wide holding `unit` repeated, followed by the actions.
// Decode's limits still apply when it is read back: typed text is cut at 24 units, composed and
// committed text at 16.
QByteArray EditScript::Encode(const QList<char32_t>& unit, int times,
                              const QList<EditAction>& actions) {
    QByteArray bytes;
    const auto literal = [&bytes](const QList<char32_t>& codePoints, int times) {
        // The count is stored less one and read back modulo 32, so neither an empty list nor a
        // longer one could be expressed.
        Q_ASSERT(!codePoints.isEmpty() && codePoints.size() <= MostLiteralCodePoints);
        bytes += char(LiteralRun);
        bytes += char(codePoints.size() - 1);
        for (const char32_t c : codePoints) {
            for (const int shift : {16, 8, 0})
                bytes += char(c >> shift);
        }
        // Rounds up to the nearest number in Times: 7 repeats become 8, stored as index 13. Above
        // 5000 the last entry is taken.
        const auto repeat =
            std::find_if(Times.cbegin(), Times.cend(), [times](int t) { return t >= times; });
        bytes += char((repeat == Times.cend() ? Times.cend() - 1 : repeat) - Times.cbegin());
    };
    const auto fraction = [&bytes](int value) {
        bytes += char(value >> 8);
        bytes += char(value);
    };
    // Stores 156, which Decode turns back into 41 + 2 * 156 = 353.
    bytes += char((353 - 41) / 2);
    bytes += char(1); // one run
    literal(unit, times);
    for (const EditAction& action : actions) {
        bytes += char(action.kind);
        switch (action.kind) {
        case EditAction::Paste:
        case EditAction::SetText:
            // Decode adds 1 to this count, unlike the count for the starting text above, which it
            // takes as it is.
            bytes += char(0); // one run
            Q_FALLTHROUGH();
        case EditAction::Type:
        case EditAction::Commit:
            literal(CodePoints(action.text), 1);
            break;
        case EditAction::Compose:
            literal(CodePoints(action.text), 1);
            bytes += char(action.a);
            break;
        case EditAction::Key:
            // The key and modifiers must match an entry of Keys exactly, as Decode knows keys by
            // index alone.
            bytes += char(std::find_if(Keys.cbegin(), Keys.cend(),
                                       [&action](const KeyPress& key) {
                                           return key.key == action.key &&
                                                  key.modifiers == action.modifiers;
                                       }) -
                          Keys.cbegin());
            break;
        case EditAction::Click:
            fraction(action.a);
            // Decode takes a multiple of 4 as Shift held, so 0 sets it and 1 does not.
            bytes += char(action.b ? 0 : 1);
            break;
        case EditAction::Drag:
        case EditAction::Select:
            fraction(action.a);
            // A negative length keeps its low 16 bits here, and Decode's qint16 restores the sign:
            // -1 is stored as FF FF.
            fraction(action.b);
            break;
        case EditAction::RightClick:
        case EditAction::DoubleClick:
        case EditAction::TripleClick:
        case EditAction::MoveCursor:
            fraction(action.a);
            break;
        case EditAction::Resize:
            // Exact for odd widths from 41 to 551; an even one comes back one pixel narrower, 100
            // as 99.
            bytes += char((action.a - 41) / 2);
            break;
        case EditAction::Refont:
            bytes += char(std::find(FontSizes.cbegin(), FontSizes.cend(), action.a) -
                          FontSizes.cbegin());
            break;
        }
    }
    return bytes;
}

void Perform(const EditAction& action, QLineEdit* box) {
    switch (action.kind) {
    case EditAction::Type:
        // By code point, so that a surrogate pair arrives in one key event and not as two halves.
        for (const char32_t c : action.text.toUcs4()) {
            QString character;
            Append(character, c);
            TypeCharacter(box, character);
        }
        break;
    case EditAction::Paste:
        // Goes straight into the box, replacing any selection, and leaves the clipboard alone; the
        // Ctrl+V among the keys is what pastes from there.
        box->insert(action.text);
        break;
    case EditAction::Key:
        QTest::keyClick(box, Qt::Key(action.key), action.modifiers);
        break;
    case EditAction::Compose: {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        // Pre-edit text only: it is shown at the caret but is not part of text() until a commit.
        // The cursor's length of 1 keeps the caret visible, where 0 would hide it.
        QInputMethodEvent compose(
            action.text, {{QInputMethodEvent::TextFormat, 0, int(action.text.size()), underlined},
                          {QInputMethodEvent::Cursor, action.a, 1, QVariant()}});
        QCoreApplication::sendEvent(box, &compose);
        break;
    }
    case EditAction::Commit: {
        // Its pre-edit text is empty, so sending it also ends a composition left by an earlier
        // Compose.
        QInputMethodEvent commit;
        commit.setCommitString(action.text);
        QCoreApplication::sendEvent(box, &commit);
        break;
    }
    case EditAction::SetText:
        // Unlike an insert, this also clears the undo history, so a later Ctrl+Z cannot go back
        // past it.
        box->setText(action.text);
        break;
    case EditAction::Click:
        QTest::mouseClick(box, Qt::LeftButton, action.b ? Qt::ShiftModifier : Qt::NoModifier,
                          At(action.a, box));
        break;
    case EditAction::RightClick:
        QTest::mouseClick(box, Qt::RightButton, {}, At(action.a, box));
        break;
    case EditAction::Drag:
        QTest::mousePress(box, Qt::LeftButton, {}, At(action.a, box));
        QTest::mouseMove(box, At(action.b, box));
        QTest::mouseRelease(box, Qt::LeftButton, {}, At(action.b, box));
        break;
    case EditAction::DoubleClick:
        DoubleClick(box, At(action.a, box));
        break;
    case EditAction::TripleClick:
        // The double click has to come right before, at the same point, for the box to take the
        // next click as the third and select everything.
        DoubleClick(box, At(action.a, box));
        QTest::mouseClick(box, Qt::LeftButton, {}, At(action.a, box));
        break;
    case EditAction::Resize:
        box->setFixedWidth(action.a);
        break;
    case EditAction::Refont: {
        QFont font = box->font();
        font.setPixelSize(action.a);
        box->setFont(font);
        break;
    }
    case EditAction::MoveCursor:
        // Scaled to the text as it is now, so the place stays in range whatever the earlier
        // actions did.
        box->setCursorPosition(Place(action.a, box->text().size()));
        break;
    case EditAction::Select: {
        const int start = Place(action.a, box->text().size());
        // Divided by 32768 because b is signed, with half the range on each side: in a text of 9
        // units, -16384 selects 5 units back from the start.
        box->setSelection(start, int(qint64(action.b) * (box->text().size() + 1) / 32768));
        break;
    }
    }
}
