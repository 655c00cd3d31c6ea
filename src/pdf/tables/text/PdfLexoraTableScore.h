#pragma once

#include <QStringList>

namespace qzo {

// The verdict on one candidate table: its score, whether it is kept, and the texts that explain
// the verdict (one on a rejection, the measures otherwise). The reasons are for diagnostics only.
struct PdfLexoraTableScore
{
    double Score = 0.0;
    bool IsAccepted = false;
    QStringList Reasons;
};

} // namespace qzo
