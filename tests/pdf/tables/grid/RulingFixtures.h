#pragma once

// Rulings and paths for the grid tests: H(y, x1, x2) and V(x, y1, y2) build one ruling;
// Lattice draws full-length rulings at the given positions; Describe prints rulings as
// "h 100 0..90" / "v 50 0..40", one per line, for one assertion.

#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/parser/PdfParserPath.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace qzo::test {

inline PdfLexoraTableRuling H(double y, double x1, double x2)
{
    return PdfLexoraTableRuling::FromPoints(x1, y, x2, y);
}

inline PdfLexoraTableRuling V(double x, double y1, double y2)
{
    return PdfLexoraTableRuling::FromPoints(x, y1, x, y2);
}

// Horizontal rulings at every y from the first to the last x, vertical ones at every x from the
// lowest to the highest y.
inline std::vector<PdfLexoraTableRuling> Lattice(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::vector<PdfLexoraTableRuling> rulings;
    for (double y : ys)
        rulings.push_back(H(y, xs.front(), xs.back()));
    const auto [low, high] = std::minmax_element(ys.begin(), ys.end());
    for (double x : xs)
        rulings.push_back(V(x, *low, *high));
    return rulings;
}

inline PdfParserPath Path(double left, double bottom, double width, double height, bool stroked)
{
    PdfParserPath path;
    path.Bounds = PdfParserRect{left, bottom, left + width, bottom + height};
    path.IsStroked = stroked;
    path.IsFilled = !stroked;
    return path;
}

inline std::string Describe(const std::vector<PdfLexoraTableRuling>& rulings)
{
    QStringList parts;
    for (const PdfLexoraTableRuling& r : rulings) {
        const bool horizontal = r.X2 - r.X1 >= r.Y2 - r.Y1;
        parts << (horizontal ? QStringLiteral("h %1 %2..%3").arg(r.Y1).arg(r.X1).arg(r.X2)
                             : QStringLiteral("v %1 %2..%3").arg(r.X1).arg(r.Y1).arg(r.Y2));
    }
    return parts.join(QLatin1Char('\n')).toStdString();
}

inline std::string Describe(const std::vector<double>& values)
{
    QStringList parts;
    for (double value : values)
        parts << QString::number(value);
    return parts.join(QLatin1Char(' ')).toStdString();
}

} // namespace qzo::test
