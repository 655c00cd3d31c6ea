/*
 * Folds the title once at construction and compares it with the first heading met over successive
 * Apply calls, so one instance serves one document.
 */
#include "pdf/kvd/KvdTitleHeadingFilter.h"

#include "pdf/kvd/KvdHeadingBlock.h"

namespace qzo {

namespace {

QString Folded(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified().toCaseFolded();
}

} // namespace

KvdTitleHeadingFilter::KvdTitleHeadingFilter(QString title) : m_title(Folded(title)) {}

void KvdTitleHeadingFilter::Apply(KvdPage& page)
{
    if (m_firstHeadingSeen)
        return;
    for (qsizetype index = 0; index < page.Blocks.size(); ++index) {
        const auto* heading = dynamic_cast<const KvdHeadingBlock*>(page.Blocks[index].get());
        if (heading == nullptr)
            continue;
        // Set before the comparison, so a first heading that differs also ends the search for
        // later pages.
        m_firstHeadingSeen = true;
        if (!m_title.isEmpty() && Folded(heading->Text) == m_title)
            page.Blocks.removeAt(index);
        return;
    }
}

} // namespace qzo
