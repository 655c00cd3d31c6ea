#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>

namespace qzo {

// Joins text lines whose end and start form one web or e-mail address that the layout broke over
// two (or, step by step, more) lines. Stateless.
class PdfLexoraUrlLineRepairer
{
public:
    // A new list; the given lines are not changed.
    PdfLexoraTextLineList Repair(const PdfLexoraTextLineList& lines) const;

    // The merged line when the end of upper and the start of lower form a plausible address.
    static PdfLexoraTextLinePtr TryMerge(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower);

    static double ScoreMergeCandidate(const QString& tail, const QString& head, const QString& candidate);
    static bool LooksLikeUrlStart(const QString& token);
    static bool LooksLikeUrlContinuation(const QString& token);
    static bool LooksLikeDomainToken(const QString& token);
    static bool IsBareScheme(const QString& token);

private:
    // The tail without a trailing hyphen that only marks the break.
    static QString TrimUrlBreak(const QString& tail, const QString& head);
    // The token opens with a scheme or with www.
    static bool StartsAddress(const QString& token);
    // The tail reaches past the host name into the path, query or fragment.
    static bool BreaksAfterHost(const QString& tail);
    static PdfLexoraTextLinePtr MergeLines(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower,
                                           const QString& text);
};

} // namespace qzo
