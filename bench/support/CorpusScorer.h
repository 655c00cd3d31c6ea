#pragma once

// Scores an HTML conversion against the truth file of a corpus document: the share of the truth's
// words found in reading order (longest common subsequence), the headings found and whether their
// levels keep the truth's relations, the list items found and the false ones written, the links
// and the images found, and how many running heads and feet were left in the text.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qzo::bench {

struct CorpusScore
{
    double Words = 0.0;
    double Headings = 0.0;
    double HeadingLevels = 0.0;
    double ListItems = 0.0;
    int FalseListItems = 0; // list items written that hold no list item of the truth
    double Links = 0.0;
    double Images = 0.0;
    int RunningLeft = 0;
};

class CorpusScorer
{
public:
    // The truth as the corpus maker writes it.
    static CorpusScore Score(const QJsonObject& truth, const QString& html);

    // Lower-case words with the punctuation around them removed; words made of punctuation alone
    // are dropped.
    static QStringList Words(const QString& text);
    // The text of an HTML fragment with its entities decoded: block elements separate words.
    static QString PlainText(const QString& html);
    static int CommonSubsequenceLength(const QStringList& a, const QStringList& b);
};

} // namespace qzo::bench
