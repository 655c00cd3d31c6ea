#pragma once

#include "pdf/convert/PdfLexoraConverter.h"
#include "support/ReportTablePages.h"
#include "support/TestPdfWriter.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo::test {

// The HTML the converter writes for a report page, drawn into a PDF in `dir`; empty when none.
inline QString ConvertedReportPage(const ReportTablePage& page, const QTemporaryDir& dir)
{
    TestPdfWriter pdf;
    page.Draw(pdf);
    const QString path = dir.filePath(page.Name + ".pdf");
    EXPECT_TRUE(pdf.Save(path));
    const PdfLexoraConverter converter(dir.path(), dir.path(), {});
    QFile html(converter.ConvertToLexoraFile(path, QStringLiteral("en")));
    return html.open(QIODevice::ReadOnly) ? QString::fromUtf8(html.readAll()) : QString();
}

} // namespace qzo::test
