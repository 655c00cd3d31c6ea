#pragma once

#include "pdf/kvd/KvdImageSourceMap.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <QHash>
#include <QString>

namespace qzo {

// Writes the image data of a document into the "-assets" folder beside its HTML file and maps
// every written image's source id to its address relative to the HTML file.
class PdfKvdImageAssetWriter
{
public:
    virtual ~PdfKvdImageAssetWriter() = default;

    // Images without data are skipped; the folder is created only for the first image with data.
    // Throws PdfLexoraOutputError.
    virtual KvdImageSourceMap WriteImages(const PdfLexoraDocument& document, const QString& htmlPath) const;
    // The images of one page, recorded in sources; an id recorded before is replaced. An image
    // whose data equals one written before (`written`: the address of each file written, by its
    // content's digest) is not written again: its id gets that file's address.
    void WritePageImages(const PdfLexoraPageContent& page, const QString& htmlPath, QHash<QString, QString>& sources,
                         QHash<QByteArray, QString>& written) const;

    // The folder the images of this HTML file go to.
    static QString BuildImageFolderPath(const QString& htmlPath);
    static QString BuildImageFileName(int pageNumber, const PdfLexoraImage& image);
    static QString BuildImageSourceId(int pageNumber, int imageNumber);
};

} // namespace qzo
