#pragma once

#include "pdf/model/PdfLexoraPageContent.h"

#include <QString>

#include <vector>

namespace qzo {

// The analysed document: title, normalised language code and pages in page order.
struct PdfLexoraDocument
{
    QString Title;
    QString Language;
    std::vector<PdfLexoraPageContent> Pages;
};

} // namespace qzo
