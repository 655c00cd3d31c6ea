#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

class QWidget;

namespace qzo {

// "Bold word beginnings": the first half of every word in extra bold, for readers who find that
// easier. Converts the labels of a widget tree to that form and back; a converted label keeps the
// text it had before, so turning the form off gives every label its own text back.
class BionicText
{
public:
    // Font weight of a word's first half.
    static constexpr int BoldWeight = 800;

    // Letters, combining marks, digits and other numbers, plus ' _ U+2019 and -.
    static bool IsBionicWordCharacter(char32_t codePoint);

    // Rich text for a label: the text cut into word and non-word tokens; a word of two or more
    // characters gets its first ceil(n / 2) characters in BoldWeight. Counts whole code points
    // (a surrogate pair is never split) and keeps combining marks with the character before them.
    // Every run is HTML-escaped; white space is kept as it stands.
    static QString BuildBionicHtml(const QString& text);

    // How many UTF-16 units of a word (one token, taken whole) its bold part covers: the first
    // ceil(n / 2) code points and the combining marks on the last of them; 0 under two code points.
    static qsizetype BoldPrefixLength(QStringView word);

    // Converts (on) or restores (off) every label below the element, each element once.
    static void ApplyBionicTextToControl(QWidget* element, bool on, QSet<QWidget*>& visited);

    // The text the label had before it was converted, or a null text when it is not converted.
    static QString SavedText(const QWidget* label);
};

} // namespace qzo
