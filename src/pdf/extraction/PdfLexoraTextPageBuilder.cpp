/*
 * Groups a page's words into lines by growing each line from a seed word. The words wait in a pool
 * of buckets keyed by baseline; BuildLines takes a seed near the top, then repeatedly looks up
 * words near the group's median baseline, filters them by height, size and stacking, and moves the
 * ones that fit from the pool to the group. Words turned down stay in the pool and can join or
 * start a later line. A word is found again by its `LineY`, so that value must not change while
 * the word is pooled. The finished lines are sorted from top to bottom at the end.
 */
#include "pdf/extraction/PdfLexoraTextPageBuilder.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/extraction/PdfLexoraTextLineFactory.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <QHash>

namespace qzo {
namespace {

constexpr double kBucketScale = 0.25; // one bucket per 4 points of baseline

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The values a median is taken of (as PdfLexoraTableStatistics::Median keeps them).
bool IsMedianValue(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The median of the ascending values with one more value added (left out unless finite and
// positive); 0 when there is none. The same answer as sorting the values with it.
double MedianWith(const std::vector<double>& sorted, double extra)
{
    // An extra value that does not count leaves the plain median of the sorted values.
    if (!IsMedianValue(extra)) {
        if (sorted.empty())
            return 0.0;
        const std::size_t count = sorted.size();
        return count % 2 == 1 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) * 0.5;
    }
    // Reads the list as if `extra` stood at its sorted place, without copying it: entries behind
    // that place are shifted by one. With 8, 10, 12 and an extra 11, insertAt is 2 and the count
    // 4, so the median is the mean of at(1) = 10 and at(2) = 11, which is 10.5.
    const std::size_t insertAt = std::size_t(std::lower_bound(sorted.begin(), sorted.end(), extra) - sorted.begin());
    const auto at = [&](std::size_t index) {
        return index < insertAt ? sorted[index] : index == insertAt ? extra : sorted[index - 1];
    };
    const std::size_t count = sorted.size() + 1;
    return count % 2 == 1 ? at(count / 2) : (at(count / 2 - 1) + at(count / 2)) * 0.5;
}

} // namespace

// ---- TextPool ----

PdfLexoraTextPageBuilder::TextPool::TextPool(std::vector<PdfLexoraWord> words)
{
    for (PdfLexoraWord& word : words) {
        // The key is read before the word is moved away.
        const qint32 key = KeyOf(word.LineY());
        m_buckets[key].push_back(std::move(word));
    }
    std::vector<PdfLexoraWord>().swap(words);
    // Removal later keeps this order, so a bucket's front stays its leftmost word, which
    // TryTakeSeed relies on.
    for (std::vector<PdfLexoraWord>& bucket : m_buckets) {
        std::stable_sort(bucket.begin(), bucket.end(), CompareWordsInBucket);
    }
}

// Baselines from 700 to just under 704 share key 175, and a higher key lies higher on the page.
// Storing and looking up must both use this function, or words would not be found again.
qint32 PdfLexoraTextPageBuilder::TextPool::KeyOf(double lineY)
{
    return PdfLexoraNumerics::FloorToInt32Saturating(lineY * kBucketScale);
}

bool PdfLexoraTextPageBuilder::TextPool::CompareWordsInBucket(const PdfLexoraWord& a, const PdfLexoraWord& b)
{
    const int byLeft = PdfLexoraNumerics::CompareDoubles(a.Left, b.Left);
    if (byLeft != 0) {
        return byLeft < 0;
    }
    const int byLine = PdfLexoraNumerics::CompareDoubles(a.LineY(), b.LineY());
    if (byLine != 0) {
        return byLine > 0;
    }
    return a.SourceIndex < b.SourceIndex;
}

// The pool hands out copies, so a word is recognised by its values; the small tolerance applies to
// the positions only.
bool PdfLexoraTextPageBuilder::TextPool::IsSameWord(const PdfLexoraWord& a, const PdfLexoraWord& b)
{
    return a.SourceIndex == b.SourceIndex && a.Text == b.Text && std::abs(a.Left - b.Left) <= 0.01
           && std::abs(a.LineY() - b.LineY()) <= 0.01;
}

// Looks at the top bucket and up to three keys below it and takes the leftmost word, so that a
// line spread over several buckets starts from its left end. With top key 175 the keys 172 to 175
// count: a word at Left 72 and baseline 690 (key 172) is taken before one at Left 300 and baseline
// 700. An empty pool gives false, which ends BuildLines.
bool PdfLexoraTextPageBuilder::TextPool::TryTakeSeed(PdfLexoraWord& seed)
{
    while (!m_buckets.isEmpty()) {
        const qint32 top = m_buckets.lastKey();
        // Widened to 64 bits because subtracting 3 from the smallest keys would overflow.
        const qint64 lowest = qint64(top) - 3;
        const PdfLexoraWord* choice = nullptr;
        for (auto it = m_buckets.end(); it != m_buckets.begin();) {
            --it;
            if (qint64(it.key()) < lowest) {
                break;
            }
            if (it->empty()) {
                continue;
            }
            const PdfLexoraWord& first = it->front();
            // Only the front word of a bucket is compared, as it is the leftmost there. The walk
            // goes downwards, so at equal Left the word of the higher bucket stays the choice.
            if (choice == nullptr || first.Left < choice->Left
                || (std::abs(first.Left - choice->Left) <= 0.1 && !(first.Left < choice->Left)
                    && first.LineY() > choice->LineY())) {
                choice = &first;
            }
        }
        if (choice != nullptr) {
            // Copied out before the removal, since `choice` points into the bucket that Remove
            // changes or erases.
            seed = *choice;
            return Remove(seed);
        }
        // Reached only when the buckets looked at are all empty; dropping the top one makes sure
        // that the loop ends.
        m_buckets.remove(top);
    }
    return false;
}

// Returns copies of whole buckets, so words beyond the tolerance can be among them and
// CanShareLine has to filter. For baseline 701 and tolerance 5 the keys run from 174 to 176, which
// covers 696 to just under 708. The words stay in the pool until RemoveEach takes them.
std::vector<PdfLexoraWord> PdfLexoraTextPageBuilder::TextPool::FindNearBaseline(double baseline, double tolerance) const
{
    const qint32 low = KeyOf(baseline - tolerance);
    const qint32 high = KeyOf(baseline + tolerance);
    std::vector<PdfLexoraWord> found;
    for (auto it = m_buckets.lowerBound(low); it != m_buckets.end() && it.key() <= high; ++it) {
        found.insert(found.end(), it->begin(), it->end());
    }
    return found;
}

bool PdfLexoraTextPageBuilder::TextPool::Remove(const PdfLexoraWord& word)
{
    const auto bucket = m_buckets.find(KeyOf(word.LineY()));
    if (bucket == m_buckets.end()) {
        return false;
    }
    const auto removed = std::remove_if(bucket->begin(), bucket->end(),
                                        [&word](const PdfLexoraWord& other) { return IsSameWord(other, word); });
    const bool any = removed != bucket->end();
    bucket->erase(removed, bucket->end());
    // Emptied buckets are erased, so that lastKey leads to words and not to a bare key.
    if (bucket->empty()) {
        m_buckets.erase(bucket);
    }
    return any;
}

// Has the effect of calling Remove for one word after the other, but compacts a bucket only once.
// The answer is given per word: when the list holds the same word twice, the first gets true and
// the second false, as nothing is left for it to remove.
std::vector<bool> PdfLexoraTextPageBuilder::TextPool::RemoveEach(const std::vector<PdfLexoraWord>& words)
{
    std::vector<bool> removed(words.size(), false);
    // The words to remove by bucket, in their order.
    QHash<qint32, std::vector<std::size_t>> byBucket;
    for (std::size_t i = 0; i < words.size(); ++i)
        byBucket[KeyOf(words[i].LineY())].push_back(i);
    for (auto group = byBucket.cbegin(); group != byBucket.cend(); ++group) {
        const auto bucket = m_buckets.find(group.key());
        if (bucket == m_buckets.end())
            continue;
        // The bucket's words by source index: a word removes the ones of its index it matches
        // that no word before it removed, as Remove one word after the other would.
        QHash<int, std::vector<std::size_t>> bySource;
        for (std::size_t j = 0; j < bucket->size(); ++j)
            bySource[(*bucket)[j].SourceIndex].push_back(j);
        // Words are only marked at first, because erasing them now would shift the positions
        // stored in `bySource`.
        std::vector<bool> gone(bucket->size(), false);
        for (const std::size_t i : group.value()) {
            const auto same = bySource.constFind(words[i].SourceIndex);
            if (same == bySource.cend())
                continue;
            for (const std::size_t j : *same) {
                if (!gone[j] && IsSameWord((*bucket)[j], words[i])) {
                    gone[j] = true;
                    removed[i] = true;
                }
            }
        }
        // Closes the gaps while keeping the order, so the bucket stays sorted by Left. The check
        // below avoids moving a word onto itself.
        std::size_t next = 0;
        for (std::size_t j = 0; j < bucket->size(); ++j) {
            if (!gone[j]) {
                if (next != j)
                    (*bucket)[next] = std::move((*bucket)[j]);
                ++next;
            }
        }
        bucket->resize(next);
        if (bucket->empty())
            m_buckets.erase(bucket);
    }
    return removed;
}

// ---- Builder ----

double PdfLexoraTextPageBuilder::Median(const std::vector<double>& values)
{
    return PdfLexoraTableStatistics::Median(values, 0.0);
}

// Same rule as the font size in PdfLexoraTextLineFactory::Create: the median point size, else the
// median height, but at least 1.
double PdfLexoraTextPageBuilder::GetRepresentativePointSize(const std::vector<PdfLexoraWord>& words)
{
    std::vector<double> sizes;
    std::vector<double> heights;
    sizes.reserve(words.size());
    heights.reserve(words.size());
    for (const PdfLexoraWord& word : words) {
        sizes.push_back(word.PointSize);
        heights.push_back(word.Height());
    }
    const double size = Median(sizes);
    return size > 0 ? size : std::max(1.0, Median(heights));
}

// Measures the line's words anew on each call; BuildLines makes one profile per round and uses the
// other overload.
bool PdfLexoraTextPageBuilder::CanShareLine(const std::vector<PdfLexoraWord>& lineWords,
                                            const PdfLexoraWord& candidate, double baseline, double pointSize)
{
    return CanShareLine(ProfileOf(lineWords), candidate, baseline, pointSize);
}

// Collects what CanShareLine needs of the line once, so that testing a candidate does not go
// through its words again. The sizes and heights must be sorted and hold only values that count,
// as MedianWith expects.
PdfLexoraTextPageBuilder::LineProfile PdfLexoraTextPageBuilder::ProfileOf(const std::vector<PdfLexoraWord>& lineWords)
{
    LineProfile profile;
    if (lineWords.empty())
        return profile;
    profile.Empty = false;
    profile.SortedSizes.reserve(lineWords.size());
    profile.SortedHeights.reserve(lineWords.size());
    profile.Top = lineWords.front().Top;
    profile.Bottom = lineWords.front().Bottom;
    for (const PdfLexoraWord& word : lineWords) {
        if (IsMedianValue(word.PointSize))
            profile.SortedSizes.push_back(word.PointSize);
        if (IsMedianValue(word.Height()))
            profile.SortedHeights.push_back(word.Height());
        profile.Top = std::max(profile.Top, word.Top);
        profile.Bottom = std::min(profile.Bottom, word.Bottom);
    }
    std::sort(profile.SortedSizes.begin(), profile.SortedSizes.end());
    std::sort(profile.SortedHeights.begin(), profile.SortedHeights.end());
    return profile;
}

// A candidate needs a baseline close enough to the line's and then either some shared height or a
// near centre. At size 10 the baselines may differ by 5 points, and without shared height the
// centres by 6.
bool PdfLexoraTextPageBuilder::CanShareLine(const LineProfile& line, const PdfLexoraWord& candidate, double baseline,
                                            double pointSize)
{
    if (line.Empty) {
        return false;
    }
    // The representative size of the line with the candidate in it.
    double representative = MedianWith(line.SortedSizes, candidate.PointSize);
    if (!(representative > 0))
        representative = std::max(1.0, MedianWith(line.SortedHeights, candidate.Height()));
    // The larger of both sizes counts, so adding the candidate can widen the allowance but not
    // narrow it.
    const double size = std::max(representative, pointSize);
    // The floor of 1.2 serves very small type: at size 2 half the size would allow only 1 point.
    if (std::abs(candidate.LineY() - baseline) > std::max(1.2, 0.5 * size)) {
        return false;
    }
    const double top = line.Top;
    const double bottom = line.Bottom;
    // Boxes that merely touch share a height of 0 and go on to the centre test.
    if (std::min(top, candidate.Top) - std::max(bottom, candidate.Bottom) > 0) {
        return true;
    }
    return std::abs((top + bottom) / 2.0 - candidate.CenterY()) <= std::max(1.4, 0.6 * size);
}

bool PdfLexoraTextPageBuilder::HasAlikeSize(const PdfLexoraWord& word, double lineSize)
{
    const double size = word.PointSize;
    // A word or line without a usable size counts as alike, so a missing size does not get a word
    // dropped. The negated comparisons catch NaN as well.
    if (!(size > 0) || !(lineSize > 0))
        return true;
    return std::max(size, lineSize) <= OverdrawSizeRatio * std::min(size, lineSize);
}

namespace {

// The words of positive finite width, sorted by Left, with the largest Right of every prefix: tells
// in a logarithmic search whether any of them overlaps a span.
class OverlapIndex
{
public:
    // Words without a positive finite width are left out, as they cannot cover part of a span. The
    // bounds are copied, so the index does not need the words afterwards.
    explicit OverlapIndex(const std::vector<const PdfLexoraWord*>& words)
    {
        for (const PdfLexoraWord* word : words) {
            if (std::isfinite(word->Left) && std::isfinite(word->Right) && word->Right > word->Left)
                m_spans.emplace_back(word->Left, word->Right);
        }
        std::sort(m_spans.begin(), m_spans.end());
        m_largestRight.reserve(m_spans.size());
        // Entry i is the largest Right among the spans 0 to i, not the Right of span i itself.
        for (const auto& [left, right] : m_spans)
            m_largestRight.push_back(m_largestRight.empty() ? right : std::max(m_largestRight.back(), right));
    }

    // Whether some word overlaps the span over more than nothing.
    bool Overlaps(double left, double right) const
    {
        if (!(right > left))
            return false;
        // Spans before `end` start left of `right`, so one of them overlaps exactly when the
        // largest Right among them passes `left`. With the spans 0-50 and 10-20, asking for 30-40
        // finds 50 > 30 and answers true, although the last span before `end` stops at 20.
        const auto end = std::lower_bound(m_spans.begin(), m_spans.end(), right,
                                          [](const std::pair<double, double>& span, double x) { return span.first < x; });
        if (end == m_spans.begin())
            return false;
        return m_largestRight[std::size_t(end - m_spans.begin()) - 1] > left;
    }

private:
    std::vector<std::pair<double, double>> m_spans;
    std::vector<double> m_largestRight;
};

} // namespace

// Decides for all candidates of another size together: if one of them lies over a word of the
// line's size, all of them are dropped from this round; if none does, they all stay, so larger or
// smaller words standing beside the text can join it. The dropped ones are copies, and the words
// themselves remain in the pool.
void PdfLexoraTextPageBuilder::DropOverdrawnWords(const std::vector<PdfLexoraWord>& group, double lineSize,
                                                  std::vector<PdfLexoraWord>& candidates)
{
    if (std::all_of(candidates.begin(), candidates.end(),
                    [lineSize](const PdfLexoraWord& candidate) { return HasAlikeSize(candidate, lineSize); }))
        return;
    std::vector<const PdfLexoraWord*> alike;
    alike.reserve(group.size() + candidates.size());
    for (const PdfLexoraWord& word : group)
        alike.push_back(&word);
    // Candidates of the line's size count as well, so an overlap with a word that has not joined
    // yet is also noticed.
    for (const PdfLexoraWord& candidate : candidates) {
        if (HasAlikeSize(candidate, lineSize))
            alike.push_back(&candidate);
    }
    // One search per candidate of another size: a long line costs no comparison of every pair.
    const OverlapIndex index(alike);
    const bool contested = std::any_of(candidates.begin(), candidates.end(), [&](const PdfLexoraWord& candidate) {
        return !HasAlikeSize(candidate, lineSize) && index.Overlaps(candidate.Left, candidate.Right);
    });
    if (!contested)
        return;
    std::vector<PdfLexoraWord> kept;
    for (const PdfLexoraWord& candidate : candidates) {
        if (HasAlikeSize(candidate, lineSize))
            kept.push_back(candidate);
    }
    candidates = std::move(kept);
}

// Tells words on two rows from words side by side: they must share enough of the narrower one's
// width and have clearly different baselines. Spans 10-50 and 30-60 share 20 of the narrower width
// 30, two thirds of it. Words apart from each other give a negative overlap and are not stacked.
bool PdfLexoraTextPageBuilder::AreStacked(const PdfLexoraWord& a, const PdfLexoraWord& b, double lineSize)
{
    const double overlap = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double narrower = std::min(a.Right - a.Left, b.Right - b.Left);
    return overlap > StackedOverlapRatio * narrower
        && std::abs(a.LineY() - b.LineY()) > std::max(1.2, StackedBaselineRatio * lineSize);
}

// Takes candidates by their distance from the baseline and drops one that is stacked with a word
// already taken. Of two stacked candidates at 701 and 696 around a baseline of 700, the first
// therefore stays and the second is left for another line. Words of the group are taken first and
// are not dropped.
void PdfLexoraTextPageBuilder::DropStackedWords(const std::vector<PdfLexoraWord>& group, double baseline,
                                                double lineSize, std::vector<PdfLexoraWord>& candidates)
{
    // Indexes are sorted instead of the words, so the kept candidates come out in their original
    // order.
    std::vector<std::size_t> byDistance(candidates.size());
    for (std::size_t i = 0; i < byDistance.size(); ++i)
        byDistance[i] = i;
    std::stable_sort(byDistance.begin(), byDistance.end(), [&](std::size_t a, std::size_t b) {
        return PdfLexoraNumerics::IsLess(std::abs(candidates[a].LineY() - baseline),
                                         std::abs(candidates[b].LineY() - baseline));
    });
    // The words taken so far by Left: stacked words overlap, so a candidate is compared only with
    // the taken words that start less than the widest taken word's width before it ends. Words
    // of no finite extent overlap nothing and are compared with all of them, as few as they are.
    std::multimap<double, const PdfLexoraWord*> taken;
    std::vector<const PdfLexoraWord*> unplaced;
    double widest = 0.0;
    const auto take = [&](const PdfLexoraWord& word) {
        if (std::isfinite(word.Left) && std::isfinite(word.Right)) {
            taken.emplace(word.Left, &word);
            widest = std::max(widest, word.Right - word.Left);
        } else {
            unplaced.push_back(&word);
        }
    };
    const auto stackedOverTaken = [&](const PdfLexoraWord& candidate) {
        const auto isStacked = [&](const PdfLexoraWord* other) { return AreStacked(candidate, *other, lineSize); };
        if (std::any_of(unplaced.begin(), unplaced.end(), isStacked))
            return true;
        if (!std::isfinite(candidate.Left) || !std::isfinite(candidate.Right)) {
            return std::any_of(taken.begin(), taken.end(),
                               [&](const auto& entry) { return isStacked(entry.second); });
        }
        const auto end = taken.lower_bound(candidate.Right);
        // A taken word that starts before Left minus `widest` ends before the candidate begins,
        // and one that starts at or after its Right lies behind it. With a widest word of 40 and a
        // candidate at 100-130, only words starting from 60 to below 130 are compared.
        for (auto it = taken.lower_bound(candidate.Left - widest); it != end; ++it) {
            if (isStacked(it->second))
                return true;
        }
        return false;
    };
    for (const PdfLexoraWord& word : group)
        take(word);
    // Dropped words are marked here and removed after the loop, since `taken` points into
    // `candidates` and moving entries earlier would make it point at the wrong words.
    std::vector<bool> dropped(candidates.size(), false);
    bool anyDropped = false;
    for (const std::size_t i : byDistance) {
        if (stackedOverTaken(candidates[i])) {
            dropped[i] = true;
            anyDropped = true;
        } else {
            take(candidates[i]);
        }
    }
    if (!anyDropped)
        return;
    std::vector<PdfLexoraWord> kept;
    kept.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!dropped[i])
            kept.push_back(std::move(candidates[i]));
    }
    candidates = std::move(kept);
}

PdfLexoraTextLineList PdfLexoraTextPageBuilder::BuildLines(const std::vector<PdfLexoraWord>& words) const
{
    std::vector<PdfLexoraWord> usable;
    usable.reserve(words.size());
    for (const PdfLexoraWord& word : words) {
        if (!IsBlank(word.Text)) {
            usable.push_back(word);
        }
    }
    TextPool pool(std::move(usable));

    PdfLexoraTextLineList lines;
    PdfLexoraWord seed;
    while (pool.TryTakeSeed(seed)) {
        std::vector<PdfLexoraWord> group{seed};
        // Each round measures the group again, because the words that joined can shift the median
        // baseline and size and bring others within reach. Every further round needs at least one
        // word taken from the pool, so the loop ends.
        while (true) {
            std::vector<double> baselines;
            baselines.reserve(group.size());
            for (const PdfLexoraWord& word : group) {
                baselines.push_back(word.LineY());
            }
            // Baselines can lie at 0 or below, hence the median for positions and not the one used
            // for sizes.
            const double baseline = PdfLexoraTableStatistics::MedianOfPositions(baselines, 0.0);
            const double size = GetRepresentativePointSize(group);
            // Fixed for the whole round: candidates are measured against the group and not against
            // one another, which is why the two Drop steps follow.
            const LineProfile profile = ProfileOf(group);
            // Filtered where they were found: a long line is not copied once more.
            std::vector<PdfLexoraWord> candidates = pool.FindNearBaseline(baseline, std::max(1.2, 0.5 * size));
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](const PdfLexoraWord& candidate) {
                                                return !CanShareLine(profile, candidate, baseline, size);
                                            }),
                             candidates.end());
            // Runs before the stacking test, where an overdrawn word of another size nearer to the
            // baseline could push out a word that belongs to the line.
            DropOverdrawnWords(group, size, candidates);
            DropStackedWords(group, baseline, size, candidates);
            if (candidates.empty()) {
                break;
            }
            std::stable_sort(candidates.begin(), candidates.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
                const int byLeft = PdfLexoraNumerics::CompareDoubles(a.Left, b.Left);
                return byLeft != 0 ? byLeft < 0 : a.SourceIndex < b.SourceIndex;
            });
            bool grew = false;
            const std::vector<bool> removed = pool.RemoveEach(candidates);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                // Only words that really left the pool join the group, so that one pooled word
                // does not end up in two lines.
                if (removed[i]) {
                    group.push_back(std::move(candidates[i]));
                    grew = true;
                }
            }
            // Without this exit the next round would find the same candidates again and never
            // finish.
            if (!grew) {
                break;
            }
        }
        lines.push_back(PdfLexoraTextLineFactory::Create(group));
    }

    PdfLexoraTextLineList result;
    result.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!IsBlank(line->Text())) {
            result.push_back(line);
        }
    }
    // Needed because seeds are not taken strictly from the top: the leftmost word within four
    // bucket keys goes first, so a lower line can be finished before a higher one. Full ties keep
    // the order in which the lines were made.
    std::stable_sort(result.begin(), result.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        const int byCentre = PdfLexoraNumerics::CompareDoubles(a->CenterY(), b->CenterY());
        if (byCentre != 0) {
            return byCentre > 0;
        }
        return PdfLexoraNumerics::IsLess(a->Left(), b->Left());
    });
    return result;
}

} // namespace qzo
