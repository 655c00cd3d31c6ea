/*
 * Sorts text lines into heading, list and paragraph blocks in one forward pass. AddBlocks makes a
 * Pass for each call, so the mapper holds only its const helpers and nothing carries over between
 * calls. Run first joins broken addresses, then measures the repaired lines, then decides line by
 * line. Lines gather in the open paragraph or open list item until a blank line, a line of another
 * kind or the end of input flushes them. Blocks are appended as they close, so open state has to
 * be flushed before a later block is appended, or the output would leave reading order.
 */
#include "pdf/blocks/PdfLexoraTextBlockKvdMapper.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraBulletlessListCollector.h"
#include "pdf/blocks/PdfLexoraHeadingClassifier.h"
#include "pdf/blocks/PdfLexoraLineText.h"
#include "pdf/blocks/PdfLexoraListOrdinal.h"
#include "pdf/blocks/PdfLexoraListParser.h"
#include "pdf/blocks/PdfLexoraParagraphBoundaryDetector.h"
#include "pdf/blocks/PdfLexoraParagraphTextBuilder.h"
#include "pdf/blocks/PdfLexoraTextBlockMeasures.h"
#include "pdf/blocks/PdfLexoraUrlLineRepairer.h"
#include "pdf/blocks/PdfLexoraUrlTextRepairer.h"
#include "pdf/extraction/PdfLexoraTextLineFactory.h"
#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdInlineRunBuilder.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace qzo {

namespace {

// The lowest score that makes a heading, used alike for numbered and for plain lines.
constexpr double HeadingScoreThreshold = 0.72;
constexpr double SectionHeadingHeightRatio = 1.55;
// Only a heading at least this much taller than the median may wrap: with a median of 10, that is
// from 12.8 up.
constexpr double LargeTypeRatio = 1.28;
// Taller height over smaller: 10 and 10.5 count as one size, 10 and 12 do not.
constexpr double SameHeadingSizeRatio = 1.1;
// A fraction of the heading's own first line height, unlike the alignment ratio below, which is a
// fraction of the median line height.
constexpr double WrappedHeadingGapRatio = 0.35;
constexpr double WrappedHeadingAlignmentRatio = 0.75;

bool IsBlankLine(const PdfLexoraTextLinePtr& line)
{
    // A null entry counts as blank, which is what lets the callers dereference a line once this
    // has returned false.
    return !line || PdfLexoraTextStructureAnalyzer::IsBlank(line->Text());
}

bool IsOrderedListLine(const PdfLexoraTextLine& line)
{
    const PdfLexoraListParser::Result parsed = PdfLexoraListParser::TryParse(line);
    return parsed.Accepted && parsed.Kind == KvdListKind::Ordered;
}

// Two lines set in one size and weight; lines without position are taken to be.
bool SetAlike(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b)
{
    // Weight is compared before position, so bold and regular lines differ even when neither has a
    // position.
    if (a.IsBold() != b.IsBold())
        return false;
    // Written as a negated comparison so that a NaN height, like zero or a negative one, skips the
    // ratio test.
    if (!a.HasPosition() || !b.HasPosition() || !(a.Height() > 0) || !(b.Height() > 0))
        return true;
    return std::max(a.Height(), b.Height()) <= SameHeadingSizeRatio * std::min(a.Height(), b.Height());
}

} // namespace

// The working state of one AddBlocks call: the open paragraph, the open list item, the open list.
class PdfLexoraTextBlockKvdMapper::Pass
{
public:
    Pass(const PdfLexoraTextBlockKvdMapper& mapper, KvdBlockList& blocks) : m_mapper(mapper), m_blocks(blocks) {}

    void Run(const PdfLexoraTextLineList& input);

private:
    QString BuildText(const PdfLexoraTextLineList& lines) const;
    void AddParagraphIfNeeded();
    void AddListItemIfNeeded();
    void CloseListIfNeeded();
    void CloseAll();
    bool ContinuesHeading(const PdfLexoraTextLineList& headingLines, const PdfLexoraTextLinePtr& candidate,
                          double h) const;
    void AddHeading(const PdfLexoraTextLineList& headingLines, double h);
    void AddBulletlessList(const std::vector<PdfLexoraTextLineList>& groups);
    // Whether a positioned line is set in the size and weight of a heading made before it.
    bool SetLikeAHeading(const PdfLexoraTextLine& line) const;

    // The mapper and the block list are held by reference, so a Pass must not outlive the
    // AddBlocks call that makes it.
    const PdfLexoraTextBlockKvdMapper& m_mapper;
    KvdBlockList& m_blocks;
    PdfLexoraUrlTextRepairer m_textRepairer;
    // At most one of m_paragraphLines and m_itemLines is non-empty: each branch of Run flushes the
    // other before it adds a line.
    PdfLexoraTextLineList m_paragraphLines;
    PdfLexoraTextLineList m_itemLines;
    // Finished items waiting for their list to close; the item still being read is in m_itemLines.
    QList<KvdListItem> m_listItems;
    // Set by the first marker line of a list and kept until CloseListIfNeeded, so it is also the
    // sign that a list is open.
    std::optional<KvdListKind> m_listKind;
    // How the open ordered list counts, and the number of its open item.
    std::optional<KvdListNumberStyle> m_numberStyle;
    std::optional<int> m_itemValue;
    // The first lines of the headings made so far.
    PdfLexoraTextLineList m_headingLines;
};

void PdfLexoraTextBlockKvdMapper::Pass::Run(const PdfLexoraTextLineList& input)
{
    // Repair comes before the measuring because it merges lines; all indexes below refer to the
    // repaired list, not to the input.
    const PdfLexoraTextLineList lines = m_mapper.m_urlLineRepairer->Repair(input);
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);
    const double contentWidth = PdfLexoraTextBlockMeasures::CalculateContentWidth(lines);
    const PdfLexoraParagraphBoundaryProfile profile =
        m_mapper.m_paragraphBoundaryDetector->Analyze(lines, h, contentWidth);

    PdfLexoraTextLinePtr previous;
    // The first line counts as standing after a break, as does a line after a blank one.
    bool afterBreak = true;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        if (IsBlankLine(line)) {
            // A blank line ends an open list too, so numbered items on either side of it go into
            // separate list blocks.
            CloseAll();
            // Without this reset, the next line would be scored and its gap measured against a
            // line from before the break.
            previous = nullptr;
            afterBreak = true;
            continue;
        }

        const PdfLexoraTextLinePtr next =
            PdfLexoraTextLineMetrics::FindNextNonBlankLine(lines, static_cast<qsizetype>(index + 1));
        // next may lie beyond blank lines, so the directly following line is checked as well. On
        // the last line next is null, and the short circuit keeps lines[index + 1] from being read
        // past the end.
        const bool followedByBreak = !next || IsBlankLine(lines[index + 1]);

        PdfLexoraBulletlessListCollector::Run bulletlessRun;
        const PdfLexoraListParser::Result listLine = PdfLexoraListParser::TryParse(*line);
        // A numbered line set apart from the list items around it ("2. What to bring" in bold large
        // type over a list of dashes in body type) is a section heading, not a list of one item,
        // when it scores as a heading or is set like a heading before it: neither the ordered item
        // open before it nor the numbered line after it is set like it.
        const bool numberedHeading = listLine.Accepted && listLine.Kind == KvdListKind::Ordered
            && !(m_listKind == KvdListKind::Ordered && !m_itemLines.empty()
                 && SetAlike(*m_itemLines.front(), *line))
            && !(next && IsOrderedListLine(*next) && SetAlike(*line, *next))
            && (SetLikeAHeading(*line)
                || m_mapper.m_headingClassifier->Score(*line, previous.get(), next.get(), afterBreak,
                                                        followedByBreak, h)
                    >= HeadingScoreThreshold);
        // An open ordered list passes on its number style, so the marker is read with the earlier
        // items in view. Numbered headings are not read here, as their number belongs to no list.
        const std::optional<PdfLexoraListOrdinal::Ordinal> ordinal = listLine.Accepted && !numberedHeading
                && listLine.Kind == KvdListKind::Ordered
            ? PdfLexoraListOrdinal::Read(listLine.Marker,
                                         m_listKind == KvdListKind::Ordered ? m_numberStyle : std::nullopt)
            : std::nullopt;
        if (numberedHeading) {
            // The heading takes the whole line, number included, because AddHeading reads Text()
            // and not ItemText. Unlike a plain heading, it is not extended over the lines that
            // follow.
            CloseAll();
            AddHeading({line}, h);
        } else if (listLine.Accepted) {
            AddParagraphIfNeeded();
            // The open item must be stored before the list can be closed below; otherwise it would
            // end up in the next list. With "1.", "2." and then a marker read in another style,
            // the first list gets two items and the new one starts empty.
            AddListItemIfNeeded();
            // A list counting another way (letters after numbers) is a list of its own.
            if (m_listKind
                && (*m_listKind != listLine.Kind
                    || (ordinal && m_numberStyle && ordinal->Style != *m_numberStyle)))
                CloseListIfNeeded();
            m_listKind = listLine.Kind;
            // The first number that can be read fixes the style for the whole list, and later
            // items are compared with it.
            if (ordinal && !m_numberStyle)
                m_numberStyle = ordinal->Style;
            // Set only after AddListItemIfNeeded, which uses and resets the value of the item
            // before. An unreadable number leaves it empty.
            m_itemValue = ordinal ? std::optional<int>(ordinal->Value) : std::nullopt;
            // The line is stored with the marker stripped from its text, since the list block
            // carries the kind, style and value itself.
            m_itemLines.push_back(PdfLexoraTextLineFactory::WithText(*line, listLine.ItemText));
        } else if (!m_itemLines.empty() && ShouldContinueListItem(m_itemLines, *line, h)) {
            m_itemLines.push_back(line);
        } else if (m_paragraphLines.empty()
                   && PdfLexoraBulletlessListCollector::TryCollectBulletlessListRun(lines, index, h, contentWidth,
                                                                                    bulletlessRun)) {
            CloseAll();
            AddBulletlessList(bulletlessRun.Groups);
            // EndIndex is the last line of the run, so the loop's own increment moves on to the
            // first line after it.
            index = bulletlessRun.EndIndex;
            // The continue below skips the update at the end of the loop, so previous is set here
            // to the last line of the last group.
            previous = bulletlessRun.Groups.back().back();
            afterBreak = false;
            continue;
        } else {
            // Neither a marker line nor a continuation, so the list is over. The open paragraph is
            // left alone, as this line may still belong to it.
            AddListItemIfNeeded();
            CloseListIfNeeded();
            const double score =
                m_mapper.m_headingClassifier->Score(*line, previous.get(), next.get(), afterBreak, followedByBreak, h);
            if (score >= HeadingScoreThreshold) {
                // The paragraph before the heading has to be appended first to keep reading order.
                AddParagraphIfNeeded();
                PdfLexoraTextLineList headingLines{line};
                // Each accepted line advances index, so the wrapped part of a heading is not
                // visited again as a line of its own.
                while (index + 1 < lines.size() && ContinuesHeading(headingLines, lines[index + 1], h))
                    headingLines.push_back(lines[++index]);
                AddHeading(headingLines, h);
            } else {
                // When previous was a heading or a list line, no paragraph is open and the flush
                // does nothing.
                if (previous && m_mapper.m_paragraphBoundaryDetector->StartsNewParagraph(*previous, *line, profile))
                    AddParagraphIfNeeded();
                m_paragraphLines.push_back(line);
                if (followedByBreak)
                    AddParagraphIfNeeded();
            }
        }
        // Read through index rather than line, because a wrapped heading may have moved index on
        // to its last line.
        previous = lines[index];
        afterBreak = false;
    }
    // The last paragraph or list has no later line to flush it.
    CloseAll();
}

QString PdfLexoraTextBlockKvdMapper::Pass::BuildText(const PdfLexoraTextLineList& lines) const
{
    // The text repair runs after joining so that it also sees the places where two lines meet.
    return m_textRepairer.Repair(m_mapper.m_paragraphTextBuilder->Build(lines));
}

void PdfLexoraTextBlockKvdMapper::Pass::AddParagraphIfNeeded()
{
    if (m_paragraphLines.empty())
        return;
    const QString text = BuildText(m_paragraphLines);
    // Cleared before the blank check, so lines that give only blank text are dropped and do not
    // leak into the next paragraph.
    m_paragraphLines.clear();
    if (!PdfLexoraTextStructureAnalyzer::IsBlank(text))
        m_blocks.append(std::make_shared<KvdParagraphBlock>(text, m_mapper.m_inlineRunBuilder->Build(text)));
}

void PdfLexoraTextBlockKvdMapper::Pass::AddListItemIfNeeded()
{
    if (m_itemLines.empty())
        return;
    // There is no blank check here, unlike for paragraphs: an item with empty text still counts as
    // an item.
    m_listItems.append(KvdListItem(m_mapper.m_inlineRunBuilder->Build(BuildText(m_itemLines)), m_itemValue));
    m_itemLines.clear();
    m_itemValue.reset();
}

void PdfLexoraTextBlockKvdMapper::Pass::CloseListIfNeeded()
{
    // An item still in m_itemLines is not included, so callers run AddListItemIfNeeded first. A
    // list whose style was not read, which covers unordered ones, is given Decimal.
    if (m_listKind && !m_listItems.isEmpty()) {
        m_blocks.append(std::make_shared<KvdListBlock>(*m_listKind, m_listItems,
                                                       m_numberStyle.value_or(KvdListNumberStyle::Decimal)));
    }
    m_listItems.clear();
    m_listKind.reset();
    m_numberStyle.reset();
}

void PdfLexoraTextBlockKvdMapper::Pass::CloseAll()
{
    // The item goes before the list so that the closing list contains it. Its order against the
    // paragraph does not matter, as the two are never open together.
    AddListItemIfNeeded();
    AddParagraphIfNeeded();
    CloseListIfNeeded();
}

// A heading of large type that wraps is set as lines of one size and weight, touching each other
// and aligned at the left or on one centre; the line after it carries on its words.
bool PdfLexoraTextBlockKvdMapper::Pass::ContinuesHeading(const PdfLexoraTextLineList& headingLines,
                                                          const PdfLexoraTextLinePtr& candidate, double h) const
{
    // Size, weight and alignment are compared with the first heading line, so they cannot drift
    // from line to line; only the gap is taken from the last one.
    const PdfLexoraTextLine& first = *headingLines.front();
    if (IsBlankLine(candidate) || !first.HasPosition() || !candidate->HasPosition())
        return false;
    const double height = first.Height();
    const double candidateHeight = candidate->Height();
    if (!(height >= LargeTypeRatio * h) || !(candidateHeight > 0)
        || std::max(height, candidateHeight) > SameHeadingSizeRatio * std::min(height, candidateHeight)
        || first.IsBold() != candidate->IsBold())
        return false;
    if (PdfLexoraTextLineMetrics::VerticalGap(*headingLines.back(), *candidate) > WrappedHeadingGapRatio * height)
        return false;
    const double tolerance = WrappedHeadingAlignmentRatio * h;
    const bool leftAligned = std::abs(first.Left() - candidate->Left()) <= tolerance;
    // The sums of the edges are twice the centres, hence the doubled tolerance. With h = 10, lines
    // spanning 100 to 300 and 150 to 262 give 400 and 412; the difference of 12 is within 15, so
    // they count as centred.
    const bool centred = std::abs((first.Left() + first.RightEdge()) - (candidate->Left() + candidate->RightEdge()))
        <= 2.0 * tolerance;
    if (!leftAligned && !centred)
        return false;
    // A line with a list marker starts an item, even when it is set like the heading above it.
    if (PdfLexoraListParser::TryParse(*candidate).Accepted)
        return false;
    PdfLexoraTextLineList joined = headingLines;
    joined.push_back(candidate);
    // The joined text is tested as a whole, so the heading stops growing before a line that would
    // make it unfit as a heading.
    return PdfLexoraHeadingClassifier::CanBeHeadingText(m_mapper.m_paragraphTextBuilder->Build(joined));
}

void PdfLexoraTextBlockKvdMapper::Pass::AddHeading(const PdfLexoraTextLineList& headingLines, double h)
{
    const PdfLexoraTextLine& line = *headingLines.front();
    const QString text = m_textRepairer.Repair(
        headingLines.size() == 1 ? line.Text() : m_mapper.m_paragraphTextBuilder->Build(headingLines));
    // Only the first line's height counts, and a line without position gives level 3.
    const int level = line.HasPosition() && line.Height() >= SectionHeadingHeightRatio * h ? 2 : 3;
    auto heading = std::make_shared<KvdHeadingBlock>(level, text, m_mapper.m_inlineRunBuilder->Build(text));
    // A height that is not finite leaves SourceHeight at its default, and a negative one is stored
    // as 0.
    if (line.HasPosition() && PdfLexoraNumerics::IsFinite(line.Height()))
        heading->SourceHeight = std::max(0.0, line.Height());
    m_blocks.append(heading);
    // Kept for the rest of the pass, across blank lines, so that SetLikeAHeading can recognise
    // later numbered headings.
    m_headingLines.push_back(headingLines.front());
}

bool PdfLexoraTextBlockKvdMapper::Pass::SetLikeAHeading(const PdfLexoraTextLine& line) const
{
    // SetAlike accepts lines without position when their weight matches, so both sides are checked
    // for one here; otherwise such a heading would turn numbered lines of equal weight into
    // headings.
    if (!line.HasPosition())
        return false;
    return std::any_of(m_headingLines.cbegin(), m_headingLines.cend(), [&](const PdfLexoraTextLinePtr& heading) {
        return heading->HasPosition() && SetAlike(*heading, line);
    });
}

void PdfLexoraTextBlockKvdMapper::Pass::AddBulletlessList(const std::vector<PdfLexoraTextLineList>& groups)
{
    // Built from its own items without touching m_listItems; Run calls CloseAll first, so no other
    // list is open. The items carry no number.
    QList<KvdListItem> items;
    for (const PdfLexoraTextLineList& group : groups)
        items.append(KvdListItem(m_mapper.m_inlineRunBuilder->Build(BuildText(group))));
    m_blocks.append(std::make_shared<KvdListBlock>(KvdListKind::Unordered, items));
}

PdfLexoraTextBlockKvdMapper::PdfLexoraTextBlockKvdMapper()
    : PdfLexoraTextBlockKvdMapper(std::make_shared<PdfLexoraUrlLineRepairer>(), std::make_shared<KvdInlineRunBuilder>(),
                                  std::make_shared<PdfLexoraHeadingClassifier>(),
                                  std::make_shared<PdfLexoraParagraphTextBuilder>(),
                                  std::make_shared<PdfLexoraParagraphBoundaryDetector>())
{
}

PdfLexoraTextBlockKvdMapper::PdfLexoraTextBlockKvdMapper(
    std::shared_ptr<const PdfLexoraUrlLineRepairer> urlLineRepairerInstance,
    std::shared_ptr<const KvdInlineRunBuilder> inlineRunBuilderInstance,
    std::shared_ptr<const PdfLexoraHeadingClassifier> headingClassifierInstance,
    std::shared_ptr<const PdfLexoraParagraphTextBuilder> paragraphTextBuilderInstance,
    std::shared_ptr<const PdfLexoraParagraphBoundaryDetector> paragraphBoundaryDetectorInstance)
    : m_urlLineRepairer(std::move(urlLineRepairerInstance))
    , m_inlineRunBuilder(std::move(inlineRunBuilderInstance))
    , m_headingClassifier(std::move(headingClassifierInstance))
    , m_paragraphTextBuilder(std::move(paragraphTextBuilderInstance))
    , m_paragraphBoundaryDetector(std::move(paragraphBoundaryDetectorInstance))
{
    // The helpers are checked once here, so Pass can dereference them without checks of its own.
    if (!m_urlLineRepairer)
        throw std::invalid_argument("urlLineRepairerInstance");
    if (!m_inlineRunBuilder)
        throw std::invalid_argument("inlineRunBuilderInstance");
    if (!m_headingClassifier)
        throw std::invalid_argument("headingClassifierInstance");
    if (!m_paragraphTextBuilder)
        throw std::invalid_argument("paragraphTextBuilderInstance");
    if (!m_paragraphBoundaryDetector)
        throw std::invalid_argument("paragraphBoundaryDetectorInstance");
}

PdfLexoraTextBlockKvdMapper::~PdfLexoraTextBlockKvdMapper() = default;

void PdfLexoraTextBlockKvdMapper::AddBlocks(KvdBlockList& blocks, const PdfLexoraTextLineList& lines) const
{
    // Empty input leaves the blocks already in the list untouched.
    if (lines.empty())
        return;
    Pass(*this, blocks).Run(lines);
}

bool PdfLexoraTextBlockKvdMapper::ShouldContinueListItem(const PdfLexoraTextLineList& itemLines,
                                                         const PdfLexoraTextLine& line, double h)
{
    if (itemLines.empty() || PdfLexoraTextStructureAnalyzer::IsBlank(line.Text()))
        return false;
    const PdfLexoraTextLine& last = *itemLines.back();
    // With no position to compare, the line is taken as a continuation; in Run, only a marker line
    // or a blank line then ends the item.
    if (!last.HasPosition() || !line.HasPosition())
        return true;

    const double gap = PdfLexoraTextLineMetrics::VerticalGap(last, line);
    // With h = 10 the item ends at a gap above 18; for small type with h = 6 the limit stays at 14
    // instead of falling to 10.8.
    if (gap > std::max(14.0, 1.8 * h))
        return false;

    const PdfLexoraTextLine& first = *itemLines.front();
    const double itemLeft = first.Left();
    // Where the item's text begins: the left edge of the second word if the first is a marker,
    // otherwise the left edge of the item. A marker at 50 with text at 68 gives 68.
    double textStart = itemLeft;
    if (first.Words().size() >= 2) {
        // A sorted copy, because the test needs the two leftmost words whatever order the line
        // stores them in.
        std::vector<PdfLexoraWord> words = first.Words();
        std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
            return PdfLexoraNumerics::IsLess(a.Left, b.Left);
        });
        KvdListKind kind = KvdListKind::Unordered;
        if (PdfLexoraListParser::TryGetMarkerKind(words.front(), kind))
            textStart = words[1].Left;
    }

    const bool lastEndsSentence = PdfLexoraLineText::EndsParagraphSentence(last.Text());
    // After a finished sentence even a small gap ends the item: with h = 10, from 2.5 up.
    if (lastEndsSentence && gap >= 0.25 * h)
        return false;
    // A tightly set line may return to below the marker. With h = 10 and the item at 50, a gap up
    // to 3.5 and a left edge from 46 are enough.
    if (gap <= 0.35 * h && line.Left() >= itemLeft - 0.4 * h)
        return true;
    // A looser line must sit near the item's text: with text at 68 and h = 10, a left edge of 60
    // passes the limit of 59.5 and 55 does not. After a finished sentence it must also open in
    // lower case.
    if (line.Left() >= textStart - 0.85 * h)
        return !lastEndsSentence || PdfLexoraLineText::FirstLetterIsLowercase(line.Text());
    return false;
}

} // namespace qzo
