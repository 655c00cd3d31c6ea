#pragma once

#include <QString>

namespace qzo {

// What the window hands to the conversion service: the local PDF file, the language of the texts
// the conversion writes into the document ("en", "nl", "de") and, when the file's name is not the
// document's own (a web PDF downloaded under a name of the download folder's), the name the
// document goes by. That name titles a document without a title of its own and names its output
// file, as the file's name does otherwise; it is only text, never a path. Empty: the file's name.
struct PdfLexoraConversionRequest
{
    QString PdfFilePath;
    QString LanguageCode;
    QString DocumentName;
};

// The full path of the HTML file a conversion wrote.
struct PdfLexoraConversionResult
{
    QString HtmlFilePath;
};

} // namespace qzo
