#pragma once

#include <QString>

namespace qzo {

// What the window hands to the conversion service: the local PDF file and the language of the
// texts the conversion writes into the document ("en", "nl", "de").
struct PdfLexoraConversionRequest
{
    QString PdfFilePath;
    QString LanguageCode;
};

// The full path of the HTML file a conversion wrote.
struct PdfLexoraConversionResult
{
    QString HtmlFilePath;
};

} // namespace qzo
