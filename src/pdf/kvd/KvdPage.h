#pragma once

#include "pdf/kvd/KvdBlock.h"

#include <QString>

namespace qzo {

struct KvdPage
{
    KvdPage() = default;
    KvdPage(QString label, KvdBlockList blocks, double width, double height, int number)
        : Label(std::move(label)), Blocks(std::move(blocks)), Width(width), Height(height), Number(number)
    {
    }

    QString Label;      // accessible page label
    KvdBlockList Blocks; // in reading order
    double Width = 0;   // points
    double Height = 0;  // points
    int Number = 0;     // 1-based
};

} // namespace qzo
