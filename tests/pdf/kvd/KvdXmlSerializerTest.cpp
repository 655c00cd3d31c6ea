/*
 * Checks the exact text that KvdXmlSerializer writes: declaration, indentation, \r\n line ends,
 * escaping and left-out attributes. The large sample is compared with a stored file and also read
 * back with Qt's XML reader, so both form and meaning are tested. The small documents further down
 * test single rules, with the output written out in full or, for blocks that cannot be written,
 * the expected error.
 */
#include "pdf/kvd/KvdXmlSerializer.h"

#include "KvdSampleDocument.h"
#include "KvdTestRuns.h"

#include "pdf/kvd/KvdParagraphBlock.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

// Claims to be a paragraph by its kind without being a KvdParagraphBlock, so looking at BlockKind
// alone is not enough to reject it.
class UnknownBlock final : public KvdBlock
{
public:
    KvdBlockKind BlockKind() const override { return KvdBlockKind::Paragraph; }
};

TEST(KvdXmlSerializerTest, SampleDocumentGivesTheExactFileText)
{
    EXPECT_EQ(KvdXmlSerializer().Serialize(test::SampleDocument()), test::ReadFixture(QStringLiteral("sample.kvd")));
}

TEST(KvdXmlSerializerTest, SampleDocumentReadsBackAsWellFormedXml)
{
    const QString text = KvdXmlSerializer().Serialize(test::SampleDocument());
    // A UTF-8 byte order mark goes in front, which the reader has to accept together with the
    // declared encoding.
    QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QXmlStreamReader reader(bytes);
    QStringList elements;
    QString scriptParagraph;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            elements.append(reader.name().toString());
            // readElementText reads on to the end tag, so elements inside this paragraph would
            // miss the list; it holds none. The count stays at 2 until the next paragraph starts,
            // and the isEmpty check prevents a second read in between.
            if (elements.count(QStringLiteral("paragraph")) == 2 && scriptParagraph.isEmpty())
                scriptParagraph = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // The loop also ends on an error, so this comes before the counts, which would then be too
    // low.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(elements.count(QStringLiteral("page")), 2);
    // Three links come from the first paragraph, one from the hand-built paragraph and one from
    // the ordered list. The address in the table cell adds none.
    EXPECT_EQ(elements.count(QStringLiteral("link")), 5);
    // The four table rows give 2 + 3 + 1 + 1 header cells.
    EXPECT_EQ(elements.count(QStringLiteral("header-cell")), 7);
    // The markup stays text and the bell character is gone.
    EXPECT_EQ(scriptParagraph, QStringLiteral("<script>alert(\"x\")</script> na\u00efve \u2013 caf\u00e9 ")
                                   + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" bell & more"));
}

// An empty language and title are still written, and no line end follows the last tag.
TEST(KvdXmlSerializerTest, EmptyDocumentHasDeclarationRootAndEmptyTitle)
{
    EXPECT_EQ(KvdXmlSerializer().Serialize(KvdDocument()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<kvd-document version=\"1\" language=\"\">\r\n"
                             "  <title></title>\r\n"
                             "</kvd-document>"));
}

TEST(KvdXmlSerializerTest, TextsAreCleanedAndEscaped)
{
    // In an attribute, tab, line feed and carriage return must become character references,
    // because an XML reader would turn the bare characters into spaces. 0x01 is dropped, while the
    // lone surrogate 0xD800 becomes U+FFFD.
    const QString label = QStringLiteral("a\"b\tc\nd\re<f>&") + QChar(0x01) + QChar(0xD800) + QStringLiteral("g");
    // In element text a single \n becomes \r\n, and an existing \r\n is not doubled; 0x1B and
    // 0xFFFF disappear. The page number -2 is written as it stands, but the height 0 gives no
    // attribute.
    const KvdDocument document(QStringLiteral("one\ntwo\r\nthree") + QChar(0x1B) + QChar(0xFFFF), QStringLiteral("nl"),
                               {KvdPage(label, {}, 10.5, 0, -2)});
    EXPECT_EQ(KvdXmlSerializer().Serialize(document),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<kvd-document version=\"1\" language=\"nl\">\r\n"
                             "  <title>one\r\ntwo\r\nthree</title>\r\n"
                             "  <page number=\"-2\" label=\"a&quot;b&#x9;c&#xA;d&#xD;e&lt;f&gt;&amp;\uFFFDg\" width=\"10.5\" />\r\n"
                             "</kvd-document>"));
}

TEST(KvdXmlSerializerTest, UnknownOrMissingBlockFailsTheWholeDocument)
{
    for (const std::shared_ptr<KvdBlock>& block : {std::shared_ptr<KvdBlock>(std::make_shared<UnknownBlock>()),
                                                   std::shared_ptr<KvdBlock>()}) {
        // A valid paragraph comes first, so the error must also arise when an earlier block of the
        // page was fine.
        const KvdDocument document(QStringLiteral("t"), QStringLiteral("en"),
                                   {KvdPage(QStringLiteral("Page 1"),
                                            {std::make_shared<KvdParagraphBlock>(QString(), KvdInlineRunList{}), block},
                                            1, 1, 1)});
        try {
            KvdXmlSerializer().Serialize(document);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unsupported KVD block type.");
        }
    }
}

// Without a text run, each link goes on an indented line of its own. A single empty text run
// already counts as text: the second paragraph stays on one line, with no white space added.
TEST(KvdXmlSerializerTest, LinksBeforeAnyTextAreIndentedUntilTextArrives)
{
    const auto link = test::Link(QStringLiteral("a"), QStringLiteral("https://a.example"), QStringLiteral("a (x)"));
    const KvdDocument document(QStringLiteral("t"), QStringLiteral("en"),
                               {KvdPage(QString(),
                                        {std::make_shared<KvdParagraphBlock>(QString(), KvdInlineRunList{link, link}),
                                         std::make_shared<KvdParagraphBlock>(QString(), KvdInlineRunList{test::Text({})})},
                                        0, 0, 1)});
    const QString linkElement = QStringLiteral("<link href=\"https://a.example\" label=\"a (x)\">a</link>");
    EXPECT_EQ(KvdXmlSerializer().Serialize(document),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<kvd-document version=\"1\" language=\"en\">\r\n"
                             "  <title>t</title>\r\n"
                             "  <page number=\"1\" label=\"\">\r\n"
                             "    <paragraph>\r\n"
                             "      ")
                  + linkElement + QStringLiteral("\r\n      ") + linkElement
                  + QStringLiteral("\r\n"
                                   "    </paragraph>\r\n"
                                   "    <paragraph></paragraph>\r\n"
                                   "  </page>\r\n"
                                   "</kvd-document>"));
}

} // namespace
} // namespace qzo
