#pragma once

// Case tables for the table repairs that return their input table object when they change
// nothing: a case builds GridTable(Grid, HeaderCount, 0, Last) and expects either the Dump of
// the repaired table or "same", the very input object.

#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qzo::test {

struct RepairCase
{
    std::string Name;
    std::vector<QStringList> Grid;
    int HeaderCount = 1;
    std::string Expected;
    qint32 Last = 0;
};

inline void PrintTo(const RepairCase& c, std::ostream* os)
{
    *os << c.Name;
}

inline void ExpectRepair(const RepairCase& c, const std::function<PdfLexoraTablePtr(const PdfLexoraTablePtr&)>& repair)
{
    const PdfLexoraTablePtr table = GridTable(c.Grid, c.HeaderCount, 0, c.Last);
    const PdfLexoraTablePtr result = repair(table);
    if (c.Expected == "same") {
        EXPECT_EQ(result, table);
    } else {
        EXPECT_NE(result, table);
        EXPECT_EQ(Dump(result), c.Expected);
    }
}

} // namespace qzo::test
