#pragma once

#include "pdf/model/PdfLexoraImage.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QDataStream>

#include <memory>
#include <vector>

class QIODevice;

namespace qzo {

// Holds what the first pass read of each page (its lines and images) until the second pass takes
// it back, in the same order, so that a long document is not held in memory page by page. The
// pages go to a temporary file that is removed with the spool; when no such file can be made they
// stay in memory.
class PdfLexoraPageSpool
{
public:
    PdfLexoraPageSpool();
    ~PdfLexoraPageSpool();
    PdfLexoraPageSpool(const PdfLexoraPageSpool&) = delete;
    PdfLexoraPageSpool& operator=(const PdfLexoraPageSpool&) = delete;

    // Adds the next page. Throws std::runtime_error when it cannot be stored.
    void Put(const PdfLexoraTextLineList& lines, const std::vector<PdfLexoraImage>& images);
    // Takes back the next page in the order of Put; the first call ends the adding. Throws
    // std::runtime_error when the page cannot be read back or none is left.
    void Take(PdfLexoraTextLineList& lines, std::vector<PdfLexoraImage>& images);

private:
    void Check(const char* what) const;

    std::unique_ptr<QIODevice> m_device;
    QDataStream m_stream;
    bool m_reading = false;
    qsizetype m_stored = 0;
};

} // namespace qzo
