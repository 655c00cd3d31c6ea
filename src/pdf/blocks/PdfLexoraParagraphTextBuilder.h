#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>

namespace qzo {

// Joins the lines of one paragraph or list item into one text: a word hyphenated at a line end is
// put back together, and an address broken over two lines is joined without a space. Stateless.
class PdfLexoraParagraphTextBuilder
{
public:
    QString Build(const PdfLexoraTextLineList& lines) const;

    // A token that is a piece of a web address: a scheme or www. start, one of / ? & = @, or a
    // dotted name ending in two or more letters.
    static bool LooksLikeUrlFragment(const QString& token);

private:
    static bool StartsWithLowercaseLetter(const QString& text);
};

} // namespace qzo
