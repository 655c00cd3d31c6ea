#pragma once

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// Small helpers shared by the text table detectors.
namespace qzo::texttable {

// A collaborator handed to a constructor; a missing one is an argument error naming it.
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> instance, const char* name)
{
    if (!instance)
        throw std::invalid_argument(name);
    return instance;
}

// How many tokens there are, how many are value-like, and the value-like and prose-like shares
// (0 for no tokens).
struct TokenShares
{
    int Count = 0;
    int ValueLike = 0;
    double Value = 0.0;
    double Prose = 0.0;
};

inline TokenShares MeasureTokens(const QStringList& tokens)
{
    using Analyzer = PdfLexoraTextStructureAnalyzer;
    TokenShares shares;
    shares.Count = int(tokens.size());
    shares.ValueLike = int(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
    if (shares.Count > 0) {
        shares.Value = double(shares.ValueLike) / shares.Count;
        shares.Prose = double(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken)) / shares.Count;
    }
    return shares;
}

// The indexes two ascending lists of distinct indexes share.
inline std::size_t CountSharedIndexes(const std::vector<int>& first, const std::vector<int>& second)
{
    std::size_t shared = 0;
    for (auto a = first.begin(), b = second.begin(); a != first.end() && b != second.end();) {
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            ++shared;
            ++a;
            ++b;
        }
    }
    return shared;
}

} // namespace qzo::texttable
