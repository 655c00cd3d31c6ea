/*
 * Builds one fixed document in memory, with the image sources that go with it, and reads expected
 * output from the resources. Most runs come from KvdInlineRunBuilder, so the document also depends
 * on how that class finds addresses; one paragraph is made of hand-built runs instead. The
 * serializer tests compare the result with a fixture and count its elements, so a change to the
 * content here affects both.
 */
#include "KvdSampleDocument.h"

#include "KvdTestRuns.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageBlock.h"
#include "pdf/kvd/KvdInlineRunBuilder.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTableBlock.h"

#include <QFile>

namespace qzo::test {

namespace {

// Changes the block it is given, not a copy, and returns it as a KvdBlock pointer so that blocks
// of different types fit into one list.
template <typename Block>
std::shared_ptr<KvdBlock> Positioned(std::shared_ptr<Block> block, std::shared_ptr<KvdBlockLayout> layout)
{
    block->Layout = std::move(layout);
    return block;
}

} // namespace

KvdDocument SampleDocument()
{
    const KvdInlineRunBuilder builder;
    // The heading and the first paragraph share this one object, so a change made through one
    // block would show in both.
    const auto introLayout = std::make_shared<KvdBlockLayout>(72, 770.4567, 300.1, 755, 595.2756, 841.89);
    const QString linkText =
        QStringLiteral("See https://example.org/a?b=1&c=2. Mail info@example.com or visit www.example.com.");
    // The emoji takes two UTF-16 units, and the bell (0x07) is not allowed in XML 1.0, so it has
    // to be dropped on output.
    const QString unsafeText = QStringLiteral("<script>alert(\"x\")</script> na\u00efve \u2013 caf\u00e9 ")
                               + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" bell") + QChar(0x07)
                               + QStringLiteral(" & more");

    KvdPage first(QStringLiteral("Page 1"), {}, 595.2756, 841.89, 1);
    // The fourth block begins with a link before any text, and the last list holds one item
    // without content.
    first.Blocks = {
        Positioned(std::make_shared<KvdHeadingBlock>(2, QStringLiteral("Introduction"),
                                                     builder.Build(QStringLiteral("Introduction"))),
                   introLayout),
        Positioned(std::make_shared<KvdParagraphBlock>(linkText, builder.Build(linkText)), introLayout),
        std::make_shared<KvdParagraphBlock>(unsafeText, builder.Build(unsafeText)),
        std::make_shared<KvdParagraphBlock>(
            QString(), KvdInlineRunList{Link(QStringLiteral("https://example.org"), QStringLiteral("https://example.org"),
                                             QStringLiteral("https://example.org")),
                                        Text(QStringLiteral(" opens first."))}),
        Positioned(std::make_shared<KvdListBlock>(
                       KvdListKind::Ordered,
                       QList<KvdListItem>{KvdListItem(builder.Build(QStringLiteral("First item"))),
                                          KvdListItem(builder.Build(QStringLiteral("Docs at docs.example.com/start")))}),
                   std::make_shared<KvdBlockLayout>(90, 600.5, 500, 560.25, 595.2756, 841.89)),
        std::make_shared<KvdListBlock>(KvdListKind::Unordered, QList<KvdListItem>{KvdListItem()}),
    };

    // Neither 0 nor -1 is a usable page size, unlike the measures of the first page.
    KvdPage second(QStringLiteral("Page 2"), {}, 0, -1, 2);
    // Header cells made here have a row span of 1 and an empty label; text, column span and scope
    // vary.
    const auto header = [](const QString& text, int columnSpan, KvdTableHeaderScope scope) {
        return KvdTableCell(text, columnSpan, 1, true, scope, QString());
    };
    const auto rowHeader = [](const QString& text) {
        return KvdTableCell(text, 1, 1, true, KvdTableHeaderScope::Row, QString());
    };
    const auto body = [](const QString& text, int rowSpan, const QString& label) {
        return KvdTableCell(text, 1, rowSpan, false, KvdTableHeaderScope::None, label);
    };
    // The table rows fill three columns each: 1 + 2 in the first, 1 + 1 + 1 in the second and
    // third, and two cells in the fourth, where the row span of 2 from the row above covers the
    // third column. The address in that spanning cell gives no link, since cells take a string and
    // not runs.
    second.Blocks = {
        std::make_shared<KvdHeadingBlock>(1, QStringLiteral("Prices & \"Costs\""),
                                          builder.Build(QStringLiteral("Prices & \"Costs\""))),
        Positioned(std::make_shared<KvdImageBlock>(QStringLiteral("2:1"), QStringLiteral("Image 1, Page 2"),
                                                   QStringLiteral(" "), 120.25),
                   std::make_shared<KvdBlockLayout>(72, 700, 192.25, 600, 0, 0)),
        std::make_shared<KvdImageBlock>(QStringLiteral("2:2"), QStringLiteral("Image 2, Page 2"),
                                        QStringLiteral("Logo"), 0),
        std::make_shared<KvdTableBlock>(
            QStringLiteral("Table: Product, Prices"), QStringLiteral("Table with 4 rows and 3 columns."),
            QList<KvdTableRow>{
                KvdTableRow({header(QStringLiteral("Product"), 1, KvdTableHeaderScope::Column),
                             header(QStringLiteral("Prices"), 2, KvdTableHeaderScope::Column)},
                            true),
                KvdTableRow({header(QString(), 1, KvdTableHeaderScope::Column),
                             header(QStringLiteral("Net"), 1, KvdTableHeaderScope::Column),
                             header(QStringLiteral("Gross"), 1, static_cast<KvdTableHeaderScope>(7))},
                            true),
                KvdTableRow({rowHeader(QStringLiteral("Apple")),
                             body(QStringLiteral("1.00 < 2"), 1, QStringLiteral("Row 3, Prices, Net: 1.00 < 2")),
                             body(QStringLiteral("1.20 at shop.example.com"), 2, QString())},
                            false),
                KvdTableRow({rowHeader(QStringLiteral("Pear")), body(QStringLiteral("2.00"), 1, QString())}, false),
            }),
        std::make_shared<KvdTableBlock>(QString(), QString(), QList<KvdTableRow>{}),
    };
    return KvdDocument(QStringLiteral("Caf\u00e9 & Co's <Report>"), QStringLiteral("en"), {first, second});
}

KvdImageSourceMap SampleImageSources()
{
    // Image 2:2 has no entry, so a lookup for it fails.
    return KvdImageSourceMap({{QStringLiteral("2:1"), QStringLiteral("lexora-sample-assets/page-2-image-1.png")}});
}

QString ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(":/kvd-fixtures/") + name);
    // A missing fixture gives a message as its text, so the comparison in the test fails and shows
    // the file name.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing fixture ") + file.fileName();
    // Opened without QIODevice::Text, the file keeps its line ends as stored, which matters
    // because the serializer writes \r\n.
    return QString::fromUtf8(file.readAll());
}

} // namespace qzo::test
