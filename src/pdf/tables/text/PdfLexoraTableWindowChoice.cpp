/*
 * Passes each table's score and end line to the shared score choice and keeps the table only when
 * that accepts.
 */
#include "pdf/tables/text/PdfLexoraTableWindowChoice.h"

namespace qzo {

PdfLexoraTableWindowChoice::PdfLexoraTableWindowChoice(double tieMargin)
    : m_choice(tieMargin)
{
}

bool PdfLexoraTableWindowChoice::Offer(const PdfLexoraTablePtr& table, double score)
{
    if (!table || !m_choice.Offer(score, table->EndLineIndex()))
        return false;
    m_best = table;
    return true;
}

} // namespace qzo
