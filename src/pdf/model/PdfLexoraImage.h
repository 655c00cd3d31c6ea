#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace qzo {

// One image of a page. A placeholder (an image that could not be used) has no data, empty MIME
// type and extension, zero bounds and no position, but keeps its number.
struct PdfLexoraImage
{
    QString MimeType;
    QString FileExtension;
    QByteArray Data;
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
    qint32 Number = 0;
    bool HasPosition = false;

    double Width() const { return std::max(0.0, Right - Left); }
};

} // namespace qzo
