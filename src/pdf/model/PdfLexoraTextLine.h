#pragma once

#include "pdf/model/PdfLexoraWord.h"

#include <QString>

#include <memory>
#include <vector>

namespace qzo {

class PdfLexoraTextLine;

// Lines are shared, immutable objects: stages that need another line build a new one, and a
// line's identity (the same object) is meaningful.
using PdfLexoraTextLinePtr = std::shared_ptr<const PdfLexoraTextLine>;
using PdfLexoraTextLineList = std::vector<PdfLexoraTextLinePtr>;

class PdfLexoraTextLine
{
public:
    // A line without position: every number 0, no words, not bold.
    explicit PdfLexoraTextLine(QString text);

    // A positioned line; Height is max(0, top - bottom).
    PdfLexoraTextLine(QString text, std::vector<PdfLexoraWord> words, double left, double top,
                      double bottom, double fontSize, qint32 wordCount, bool isBold);

    // A copy of `other` with another text and word count; everything else unchanged.
    PdfLexoraTextLine(const PdfLexoraTextLine& other, QString text, qint32 wordCount);

    static PdfLexoraTextLinePtr FromText(const QString& text);

    // A positioned line without words whose height is given rather than taken from its box: two
    // lines joined into one keep the box of both and the height of one line.
    static PdfLexoraTextLinePtr WithoutWords(const QString& text, double left, double top, double bottom,
                                             double height, double fontSize, qint32 wordCount, bool isBold);
    // A positioned line with every field given as it stands, its height too.
    static PdfLexoraTextLinePtr WithHeight(const QString& text, std::vector<PdfLexoraWord> words, double left,
                                           double top, double bottom, double height, double fontSize,
                                           qint32 wordCount, bool isBold);

    const QString& Text() const { return m_text; }
    const std::vector<PdfLexoraWord>& Words() const { return m_words; }
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Bottom() const { return m_bottom; }
    double Height() const { return m_height; }
    double FontSize() const { return m_fontSize; }
    qint32 WordCount() const { return m_wordCount; }
    bool HasPosition() const { return m_hasPosition; }
    bool IsBold() const { return m_isBold; }

    double CenterY() const { return (m_top + m_bottom) / 2.0; }
    // The largest Right of the words, or Left for a line without words.
    double RightEdge() const;

private:
    QString m_text;
    std::vector<PdfLexoraWord> m_words;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_height = 0.0;
    double m_fontSize = 0.0;
    qint32 m_wordCount = 0;
    bool m_hasPosition = false;
    bool m_isBold = false;
};

} // namespace qzo
