/*
 * Writes the runs of a text in order, as encoded text or links; a run of neither type adds
 * nothing.
 */
#include "pdf/kvd/html/KvdHtmlInlineWriter.h"

#include "pdf/kvd/KvdLinkRun.h"
#include "pdf/kvd/KvdTextRun.h"
#include "pdf/kvd/html/KvdHtmlEncoder.h"

namespace qzo {

bool KvdHtmlInlineWriter::IsSafeHref(const QString& href)
{
    return href.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
           || href.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
           || href.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

void KvdHtmlInlineWriter::AppendInlineRuns(QString& buffer, const KvdInlineRunList& runs) const
{
    for (const auto& run : runs) {
        if (const auto* text = dynamic_cast<const KvdTextRun*>(run.get())) {
            buffer += KvdHtmlEncoder::Encode(text->Text);
        } else if (const auto* link = dynamic_cast<const KvdLinkRun*>(run.get())) {
            // A rejected target keeps the link's visible text, so no content is lost; its Label is
            // dropped.
            if (!IsSafeHref(link->Href)) {
                buffer += KvdHtmlEncoder::Encode(link->Text);
                continue;
            }
            buffer += QStringLiteral("<a");
            buffer += KvdHtmlEncoder::Attribute(QStringLiteral("href"), link->Href);
            buffer += KvdHtmlEncoder::Attribute(QStringLiteral("aria-label"), link->Label);
            buffer += u'>';
            buffer += KvdHtmlEncoder::Encode(link->Text);
            buffer += QStringLiteral("</a>");
        }
    }
}

} // namespace qzo
