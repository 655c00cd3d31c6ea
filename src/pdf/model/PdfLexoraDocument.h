#pragma once

#include "pdf/kvd/PdfAccessibleStrings.h"
#include "pdf/model/PdfLexoraPageContent.h"

#include <QString>

#include <vector>

namespace qzo {

// The analysed document: title, normalised language code, the accessible texts of that language
// and the pages in page order.
struct PdfLexoraDocument
{
    QString Title;
    QString Language;
    PdfAccessibleStrings Strings = PdfAccessibleStrings::ForTranslations({});
    std::vector<PdfLexoraPageContent> Pages;
};

} // namespace qzo
