#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfDocumentWorkBudget.h"
#include "pdf/parser/PdfDocumentWorkCharge.h"
#include "support/TestPdfWriter.h"
#include "support/ParserWarnings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace qzo {
namespace {

using namespace std::chrono_literals;
using test::TestPdfWriter;

// A processor clock that stands still: only what a test charges is spent.
class StillCpuClock final : public IPdfCpuClock
{
public:
    std::chrono::nanoseconds ThreadCpuTime() const noexcept override { return 5s; }
};

// A processor clock of which each thread sees its own time, one second further at each reading.
class PerThreadCpuClock final : public IPdfCpuClock
{
public:
    std::chrono::nanoseconds ThreadCpuTime() const noexcept override
    {
        thread_local std::chrono::nanoseconds own{};
        return own += 1s;
    }
};

using test::ParserWarnings;

// Once the document's budget is spent (here by work charged from elsewhere, as the table workers
// do), the following pages are read for their text alone: no drawings, no images; this is said
// once, with the page from which it holds.
TEST(PdfDocumentWorkBudgetTest, SpentBudgetReadsTheFollowingPagesForTheirTextAloneAndSaysSoOnce)
{
    TestPdfWriter pdf;
    for (int number = 1; number <= 3; ++number) {
        TestPdfWriter::Page& page = pdf.AddPage();
        page.Text(72, 700, 11, QStringLiteral("Quay %1 is open.").arg(number));
        page.Line(72, 690, 300, 690);
        page.Image(72, 500, 40, 40, 2, 2, QByteArray(12, char(0x40)));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quays.pdf"));
    ASSERT_TRUE(pdf.Save(path));
    const auto budget = std::make_shared<PdfDocumentWorkBudget>(std::make_shared<StillCpuClock>(), 10s);
    ParserWarnings warnings;
    const auto document = MuPdfParser().Open(path, budget);

    const PdfParserPagePtr first = document->LoadPage(0);
    EXPECT_TRUE(first->RawText().contains(QStringLiteral("Quay 1 is open.")));
    EXPECT_EQ(first->Paths().size(), 1u);
    EXPECT_EQ(first->Images().size(), 1u);

    budget->Charge(10s);
    for (int index = 1; index <= 2; ++index) {
        SCOPED_TRACE(index);
        const PdfParserPagePtr page = document->LoadPage(index);
        EXPECT_TRUE(page->RawText().contains(QStringLiteral("Quay %1 is open.").arg(index + 1)));
        EXPECT_TRUE(page->Paths().empty());
        EXPECT_TRUE(page->Images().empty());
    }
    const QStringList said = warnings.Containing(QStringLiteral("work budget"));
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("from page 2 on"))) << said.front().toStdString();
    EXPECT_EQ(budget->TextOnlyFrom(), 2);
}

// Each thread charges its own processor time, and all of it counts against the one budget.
TEST(PdfDocumentWorkBudgetTest, ChargesOfManyThreadsCountAgainstOneBudget)
{
    PdfDocumentWorkBudget budget(std::make_shared<PerThreadCpuClock>(), 10s);
    std::vector<std::thread> workers;
    for (int i = 0; i < 6; ++i) {
        workers.emplace_back([&budget] {
            for (int k = 0; k < 2; ++k)
                const PdfDocumentWorkCharge charge(&budget); // one second each
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(budget.Spent(), 12s);
    EXPECT_TRUE(budget.IsSpent());
    EXPECT_THROW(PdfDocumentWorkBudget(nullptr), std::invalid_argument);
}

} // namespace
} // namespace qzo
