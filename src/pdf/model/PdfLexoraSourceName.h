#pragma once

#include <QString>

namespace qzo {

// The name a converted document is titled and its output file named by, when the PDF gives no
// title of its own: the name the document goes by (a web PDF's name as its server or address
// gives it, whose download carries a name of the download folder's) without a closing ".pdf";
// else the PDF file's name without its extension. The name is only ever text: it never makes a
// path.
class PdfLexoraSourceName
{
public:
    // Empty or blank when neither gives a name.
    static QString BaseName(const QString& pdfPath, const QString& documentName);
};

} // namespace qzo
