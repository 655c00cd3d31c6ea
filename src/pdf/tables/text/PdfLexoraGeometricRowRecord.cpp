/*
 * Answers questions about a whole record by adding up its slices, whose visual rows are only
 * pointed to and must outlive it. The group label widens the record's line range, but its words,
 * values, text and columns are left out of the other results.
 */
#include "pdf/tables/text/PdfLexoraGeometricRowRecord.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace qzo {

// The result refers either to the record itself or to the caller's storage, so it holds only while
// both live and storage is not reused.
const std::vector<int>& PdfLexoraGeometricRowRecord::OccupiedColumnIndexes(
    std::vector<int>& storage) const
{
    if (Slices.size() == 1)
        return Slices.front().Columns;
    storage.clear();
    for (const Slice& slice : Slices)
        storage.insert(storage.end(), slice.Columns.begin(), slice.Columns.end());
    std::sort(storage.begin(), storage.end());
    storage.erase(std::unique(storage.begin(), storage.end()), storage.end());
    return storage;
}

int PdfLexoraGeometricRowRecord::ValueLikeWordCount() const
{
    int count = 0;
    for (const Slice& slice : Slices)
        count += slice.Row->ValueLikeWordCount;
    return count;
}

int PdfLexoraGeometricRowRecord::WordCount() const
{
    int count = 0;
    for (const Slice& slice : Slices)
        count += int(slice.Row->Words.size());
    return count;
}

QString PdfLexoraGeometricRowRecord::Text() const
{
    QStringList texts;
    for (const Slice& slice : Slices)
        texts.push_back(slice.Row->Text);
    return texts.join(QLatin1Char(' '));
}

qint32 PdfLexoraGeometricRowRecord::StartLineIndex() const
{
    // The extreme start value loses against any slice, so it comes back only for a record with
    // neither slices nor a label.
    qint32 start = GroupLabel ? GroupLabel->StartLineIndex() : std::numeric_limits<qint32>::max();
    for (const Slice& slice : Slices)
        start = std::min(start, slice.Row->StartLineIndex);
    return start;
}

qint32 PdfLexoraGeometricRowRecord::EndLineIndex() const
{
    qint32 end = GroupLabel ? GroupLabel->EndLineIndex() : std::numeric_limits<qint32>::min();
    for (const Slice& slice : Slices)
        end = std::max(end, slice.Row->EndLineIndex);
    return end;
}

} // namespace qzo
