/*
 * Stands in for a parsed page: a test fills the public fields and hands the object to code that
 * expects an IPdfParserPage. The getters for letters, words, texts, paths and images pass through
 * Checked, which looks for a requested failure before it returns the field. Number, width and
 * height bypass it, so they cannot be made to fail.
 */
#pragma once

#include "pdf/parser/IPdfParserPage.h"
#include "pdf/parser/PdfParserError.h"

#include <QStringList>

#include <functional>

namespace qzo::test {

// A parser page built from records. Any operation named in FailingOperations raises
// PdfParserError, so tests can show how a stage contains a parser failure.
class FakePdfPage : public IPdfParserPage
{
public:
    int PageNumber = 1;
    double PageWidth = 612.0;
    double PageHeight = 792.0;
    PdfParserPageText PageLetters;
    std::vector<PdfParserWord> NearestWords;
    std::vector<PdfParserWord> PlainWords;
    QString ContentText;
    QString Raw;
    std::vector<PdfParserPath> PagePaths;
    std::vector<std::shared_ptr<const IPdfParserImage>> PageImages;
    // Entries must equal the method's name, not the field's: "DefaultWords" makes that call throw,
    // while "PlainWords" has no effect.
    QStringList FailingOperations;

    int Number() const override { return PageNumber; }
    double Width() const override { return PageWidth; }
    double Height() const override { return PageHeight; }
    PdfParserPageText Letters() const override { return Checked("Letters", PageLetters); }
    std::vector<PdfParserWord> NearestNeighbourWords() const override
    {
        return Checked("NearestNeighbourWords", NearestWords);
    }
    std::vector<PdfParserWord> DefaultWords() const override { return Checked("DefaultWords", PlainWords); }
    QString ContentOrderText() const override { return Checked("ContentOrderText", ContentText); }
    QString RawText() const override { return Checked("RawText", Raw); }
    std::vector<PdfParserPath> Paths() const override { return Checked("Paths", PagePaths); }
    std::vector<std::shared_ptr<const IPdfParserImage>> Images() const override
    {
        return Checked("Images", PageImages);
    }

private:
    // The list is searched on every call, so a test may change it between calls. The value is
    // returned as a copy, though copied image pointers still share their images.
    template <typename T>
    T Checked(const char* operation, const T& value) const
    {
        if (FailingOperations.contains(QLatin1String(operation))) {
            throw PdfParserError(QStringLiteral("fake failure in %1").arg(QLatin1String(operation)));
        }
        return value;
    }
};

} // namespace qzo::test
