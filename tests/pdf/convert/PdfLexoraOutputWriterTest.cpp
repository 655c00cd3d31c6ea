/*
 * Checks the output side of the PDF conversion with real files in temporary folders: the naming of
 * output files, the writing of the HTML file, the .kvd file and the image folder beside them, and
 * the removal of partial output. Most writer tests put a fixed path in place of the path provider,
 * so that the test knows where each file lands, and then compare the bytes or the folder listing
 * on disk. A document can be written in one call to Write, or through a session: Begin, then
 * AddPage for each page, then Finish with the final heading levels. The two routes are held to the
 * same bytes, and a failed write or an abandoned session must leave the folder empty.
 */
#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTextRun.h"
#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/kvd/html/KvdHtmlRenderer.h"
#include "pdf/output/PdfKvdImageAssetWriter.h"
#include "pdf/output/PdfLexoraOutputError.h"
#include "pdf/output/PdfLexoraOutputPathProvider.h"
#include "pdf/output/PdfLexoraOutputSession.h"
#include "pdf/output/PdfLexoraOutputWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qzo {
namespace {

// Characters other than letters and digits turn into hyphens one for one, so the space and bracket
// in "2023 (final)" give two hyphens in a row. Hyphens at either end are then dropped, and a name
// with nothing left becomes "document". Letters outside ASCII are kept.
TEST(PdfLexoraOutputPathProviderTest, SanitizedBaseNames)
{
    // The last two cases fix the length limit of 48 and the order of the steps. Cutting 47 letters
    // plus "-----x" at 48 leaves one hyphen at the end, and the expected 47 letters show that
    // hyphens are trimmed after the cut, not just before it.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/docs/Annual report 2023 (final).pdf", "Annual-report-2023--final"},
        {"/docs/---.pdf", "document"},
        {"/docs/!?;.pdf", "document"},
        {"/docs/   .pdf", "document"},
        {"/docs/.pdf", "document"},
        {"/docs/Überblick_straße.pdf", "Überblick-straße"},
        {"/docs/" + QString(60, 'a') + ".pdf", QString(48, 'a')},
        {"/docs/" + QString(47, 'a') + "-----x.pdf", QString(47, 'a')},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(PdfLexoraOutputPathProvider::SanitizeBaseName(path), expected) << path.toStdString();

    // A document's name stands where its download's file name would, reduced the same way: it
    // never names a folder.
    const std::vector<std::pair<QString, QString>> named = {
        {"Annual report 2023 (final).pdf", "Annual-report-2023--final"},
        {"../../etc/passwd", "etc-passwd"},
        {"Rates 2.5 update", "Rates-2-5-update"},
        {"", "doc-c53355a4e10b32b1"},
    };
    // With a name given, the path matters only when the name is empty, and then its file name is
    // used. Only a real .pdf ending is removed: the dot in "Rates 2.5 update" becomes a hyphen,
    // where treating it as the start of a suffix would lose "5 update".
    for (const auto& [name, expected] : named) {
        EXPECT_EQ(PdfLexoraOutputPathProvider::SanitizeBaseName("/data/DownloadedPdfs/doc-c53355a4e10b32b1.pdf", name),
                  expected)
            << name.toStdString();
    }
}

TEST(PdfLexoraOutputPathProviderTest, NameFolderHashAndTicks)
{
    // The folder "data" does not exist yet inside the temporary folder, so finding data/Temp/HTML
    // later proves that the provider creates the whole chain.
    QTemporaryDir data;
    qint64 ticks = 638000000000000000LL;
    // The clock is replaced by a counter, which makes the file name predictable: the first call
    // gets 638000000000000000 and the second one more. The lambda holds a reference to ticks, so
    // ticks must outlive the provider.
    const PdfLexoraOutputPathProvider provider(data.filePath("data"), [&ticks] { return ticks++; });
    const QString first = provider.CreateOutputFilePath("/docs/Guide.pdf", QString());
    const QString second = provider.CreateOutputFilePath("/docs/Guide.pdf", QString());
    EXPECT_TRUE(QDir(data.filePath("data/Temp/HTML")).exists());
    EXPECT_EQ(first, data.filePath("data/Temp/HTML/lexora-Guide-")
                         + PdfLexoraOutputPathProvider::HashPath("/docs/Guide.pdf") + "-638000000000000000.html");
    EXPECT_NE(first, second);
    // Dropping the last part between hyphens removes the ticks and ".html". What remains is equal,
    // so two conversions of the same path differ by their ticks alone.
    EXPECT_EQ(first.section('-', 0, -2), second.section('-', 0, -2));
    const QString hash = PdfLexoraOutputPathProvider::HashPath("/docs/Guide.pdf");
    EXPECT_EQ(hash.size(), 12);
    EXPECT_EQ(hash, hash.toLower());
    // The hash is taken from the path with its case kept, so Guide.pdf and guide.pdf get different
    // names.
    EXPECT_NE(hash, PdfLexoraOutputPathProvider::HashPath("/docs/guide.pdf"));
    // The ticks of the real clock count from the year 1.
    EXPECT_GT(PdfLexoraOutputPathProvider::CurrentUtcTicks(), 638000000000000000LL);
}

// Ignores the document path and name and returns the path it was built with, so a test can look
// for the output at a known place.
class FixedPathProvider : public IPdfLexoraOutputPathProvider
{
public:
    explicit FixedPathProvider(QString path) : m_path(std::move(path)) {}
    QString CreateOutputFilePath(const QString&, const QString&) const override { return m_path; }

private:
    QString m_path;
};

// Lets the real writer put its files on disk before it throws. A fake that threw at once would
// leave no image files behind, and the clean-up test would not show that they are removed.
class FailingAssetWriter : public PdfKvdImageAssetWriter
{
public:
    KvdImageSourceMap WriteImages(const PdfLexoraDocument& document, const QString& htmlPath) const override
    {
        PdfKvdImageAssetWriter::WriteImages(document, htmlPath);
        throw PdfLexoraOutputError("disk full");
    }
};

// An image with empty data stands for a placeholder: it also has no file extension. Any other data
// gets ".png", whatever the bytes are.
PdfLexoraImage ImageWithData(int number, const QByteArray& data)
{
    PdfLexoraImage image;
    image.Number = number;
    image.Data = data;
    image.FileExtension = data.isEmpty() ? QString() : QStringLiteral(".png");
    return image;
}

// The page number is 2 although it is the sole page, so file names such as page-2-image-1 and keys
// such as "2:1" show that the page's own number is used, not its index.
PdfLexoraDocument DocumentWithImages(std::vector<PdfLexoraImage> images)
{
    PdfLexoraDocument document;
    PdfLexoraPageContent page;
    page.PageNumber = 2;
    page.Images = std::move(images);
    document.Pages.push_back(page);
    return document;
}

// A file that cannot be opened reads as empty, the same as an empty file, so a check against
// expected content fails instead of crashing.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PdfLexoraOutputWriterTest, WritesXmlImagesAndHtmlWithByteOrderMarks)
{
    QTemporaryDir dir;
    const QString htmlPath = dir.filePath("out.html");
    const PdfLexoraOutputWriter writer(std::make_shared<FixedPathProvider>(htmlPath),
                                       std::make_shared<KvdXmlSerializer>(),
                                       std::make_shared<PdfKvdImageAssetWriter>(), std::make_shared<KvdHtmlRenderer>());
    const PdfLexoraDocument document = DocumentWithImages({ImageWithData(1, "png-bytes"), ImageWithData(2, {})});
    KvdDocument kvd("Title", "en", {KvdPage("Page 2", {}, 612, 792, 2)});
    EXPECT_EQ(writer.Write("/docs/a.pdf", document, kvd), htmlPath);
    EXPECT_TRUE(ReadAll(htmlPath).startsWith("\xEF\xBB\xBF<!doctype html>"));
    // The .kvd file takes the HTML path with its suffix replaced, and it too starts with the UTF-8
    // byte order mark.
    EXPECT_TRUE(ReadAll(dir.filePath("out.kvd")).startsWith("\xEF\xBB\xBF<"));
    EXPECT_EQ(ReadAll(dir.filePath("out-assets/page-2-image-1.png")), "png-bytes");
    // The placeholder without data gets no file.
    EXPECT_EQ(QDir(dir.filePath("out-assets")).entryList(QDir::Files).size(), 1);
    // No temporary files stay behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(PdfKvdImageAssetWriterTest, SourceMapAndFolderOnlyForImagesWithData)
{
    QTemporaryDir dir;
    const PdfKvdImageAssetWriter writer;
    const KvdImageSourceMap empty = writer.WriteImages(DocumentWithImages({ImageWithData(1, {})}), dir.filePath("x.html"));
    QString source;
    EXPECT_FALSE(empty.TryGetSource("2:1", source));
    // No folder is made when not one image has data, so a document without usable images leaves no
    // empty folder beside its HTML.
    EXPECT_FALSE(QDir(dir.filePath("x-assets")).exists());

    const KvdImageSourceMap map =
        writer.WriteImages(DocumentWithImages({ImageWithData(1, {}), ImageWithData(2, "jpeg")}), dir.filePath("x.html"));
    // Image 2 keeps its own number although image 1 was skipped; numbering by files written would
    // give "2:1" here and point to the wrong image.
    ASSERT_TRUE(map.TryGetSource("2:2", source));
    // The source is relative to the folder of the HTML file, so the HTML and its assets folder can
    // be moved together.
    EXPECT_EQ(source, "x-assets/page-2-image-2.png");
    EXPECT_EQ(PdfKvdImageAssetWriter::BuildImageFolderPath("doc.html"), "doc-assets");
}

TEST(PdfLexoraOutputWriterTest, FailureRemovesEverythingAlreadyWritten)
{
    QTemporaryDir dir;
    const QString htmlPath = dir.filePath("out.html");
    const PdfLexoraOutputWriter writer(std::make_shared<FixedPathProvider>(htmlPath),
                                       std::make_shared<KvdXmlSerializer>(), std::make_shared<FailingAssetWriter>(),
                                       std::make_shared<KvdHtmlRenderer>());
    EXPECT_THROW(writer.Write("/docs/a.pdf", DocumentWithImages({ImageWithData(1, "png")}), KvdDocument()),
                 PdfLexoraOutputError);
    // AllEntries lists folders as well as files, so an emptied assets folder left behind would
    // also fail this check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

std::shared_ptr<KvdBlock> Heading(int level, const QString& text)
{
    return std::make_shared<KvdHeadingBlock>(level, text, KvdInlineRunList{std::make_shared<KvdTextRun>(text)});
}

std::shared_ptr<KvdBlock> Paragraph(const QString& text)
{
    return std::make_shared<KvdParagraphBlock>(text, KvdInlineRunList{std::make_shared<KvdTextRun>(text)});
}

// Joins the real serializer, image writer and renderer; just the output path is fixed.
PdfLexoraOutputWriter WriterTo(const QString& htmlPath)
{
    return PdfLexoraOutputWriter(std::make_shared<FixedPathProvider>(htmlPath), std::make_shared<KvdXmlSerializer>(),
                                 std::make_shared<PdfKvdImageAssetWriter>(), std::make_shared<KvdHtmlRenderer>());
}

// Page by page, with heading levels settled at the end, the files are those of the whole document
// written with its final levels, byte for byte: levels changed in place, text of any width
// (headings whose text reads like markup, letters outside ASCII) before and after them.
TEST(PdfLexoraOutputSessionTest, PagesWrittenOneByOneMatchTheWholeDocument)
{
    const auto page = [](int number, KvdBlockList blocks) {
        return KvdPage(QStringLiteral("Page %1").arg(number), std::move(blocks), 612, 792, number);
    };
    const QList<KvdPage> written = {
        page(1, {Heading(2, "Ünïcödé <h3 id=\"lexora-heading-9\"> title"), Paragraph("Text € and </h2> more")}),
        page(2, {}),
        page(3, {Paragraph("Before"), Heading(3, "Section <heading level=\"2\">"), Heading(2, "Kept")}),
    };
    // One level for each heading in document order, across pages: page 1 has one, page 2 none and
    // page 3 two. The levels given while writing are 2, 3 and 2, so the first stays, "Section"
    // goes from 3 to 5 and "Kept" from 2 to 1.
    const std::vector<int> finalLevels = {2, 5, 1};
    std::vector<PdfLexoraPageContent> pdfPages(3);
    for (int i = 0; i < 3; ++i)
        pdfPages[std::size_t(i)].PageNumber = i + 1;
    pdfPages[2].Images = {ImageWithData(1, "png-bytes")};

    QTemporaryDir dir;
    const PdfLexoraOutputWriter streamed = WriterTo(dir.filePath("streamed.html"));
    // The document passed to Begin supplies the title and language and has no pages; those arrive
    // through AddPage.
    std::unique_ptr<PdfLexoraOutputSession> session =
        streamed.Begin("/docs/a.pdf", KvdDocument("Ünïcödé & title", "de", {}));
    for (int i = 0; i < 3; ++i)
        session->AddPage(pdfPages[std::size_t(i)], written[i]);
    // Three headings were written, so two levels are refused. The refusal must leave the session
    // usable, since the next call finishes it with the full list.
    EXPECT_THROW(session->Finish({2, 5}), std::invalid_argument);
    EXPECT_EQ(session->Finish(finalLevels), dir.filePath("streamed.html"));

    KvdDocument whole("Ünïcödé & title", "de", written);
    // The levels are changed after the session has finished because blocks are held by pointer,
    // and a copied page may share its headings with the list that was streamed. The casts are
    // unchecked, so these indexes must keep pointing at headings if the page contents change.
    static_cast<KvdHeadingBlock&>(*whole.Pages[0].Blocks[0]).Level = 2;
    static_cast<KvdHeadingBlock&>(*whole.Pages[2].Blocks[1]).Level = 5;
    static_cast<KvdHeadingBlock&>(*whole.Pages[2].Blocks[2]).Level = 1;
    PdfLexoraDocument document;
    document.Pages = pdfPages;
    WriterTo(dir.filePath("whole.html")).Write("/docs/a.pdf", document, whole);

    const QByteArray html = ReadAll(dir.filePath("streamed.html"));
    EXPECT_TRUE(html.contains("<h5 id=\"lexora-heading-2\">Section"));
    // Level 1 comes out as h2 in the HTML, while level 5 above comes out as h5. The ids count
    // headings through the whole document, so the first heading on page 3 is number 2.
    EXPECT_TRUE(html.contains("<h2 id=\"lexora-heading-3\">Kept</h2>"));
    EXPECT_EQ(html, ReadAll(dir.filePath("whole.html")));
    EXPECT_EQ(ReadAll(dir.filePath("streamed.kvd")), ReadAll(dir.filePath("whole.kvd")));
    EXPECT_EQ(ReadAll(dir.filePath("streamed-assets/page-3-image-1.png")), "png-bytes");
}

TEST(PdfLexoraOutputSessionTest, UnfinishedSessionLeavesNothing)
{
    QTemporaryDir dir;
    const PdfLexoraOutputWriter writer = WriterTo(dir.filePath("out.html"));
    {
        std::unique_ptr<PdfLexoraOutputSession> session = writer.Begin("/docs/a.pdf", KvdDocument("T", "en", {}));
        session->AddPage(DocumentWithImages({ImageWithData(1, "png")}).Pages[0], KvdPage("Page 2", {}, 612, 792, 2));
        // Images reach the disk during AddPage, before Finish, so there is something to remove
        // when the session is destroyed at the end of this scope.
        EXPECT_TRUE(QFile::exists(dir.filePath("out-assets/page-2-image-1.png")));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The writer is free for the next document.
    writer.Begin("/docs/a.pdf", KvdDocument("T", "en", {}))->Finish({});
    EXPECT_TRUE(QFile::exists(dir.filePath("out.html")));
}

TEST(PdfLexoraOutputWriterTest, UnwritableDataFolderFails)
{
    QTemporaryDir dir;
    // An ordinary file takes the place of the data folder, so no folder can be created below it.
    // This makes the write fail without depending on access rights.
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const PdfLexoraOutputWriter writer(dir.filePath("data"));
    EXPECT_THROW(writer.Write("/docs/a.pdf", PdfLexoraDocument(), KvdDocument()), PdfLexoraOutputError);
}

TEST(PdfLexoraOutputWriterTest, MissingCollaboratorIsNamed)
{
    try {
        PdfLexoraOutputWriter(std::make_shared<FixedPathProvider>("x"), nullptr,
                              std::make_shared<PdfKvdImageAssetWriter>(), std::make_shared<KvdHtmlRenderer>());
        // Reached only if the constructor accepts the null serializer. FAIL returns from the test
        // and does not throw, so the handler below cannot hide it.
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "kvdXmlSerializerInstance");
    }
}

} // namespace
} // namespace qzo
