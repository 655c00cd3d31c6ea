#pragma once

#include <QCoreApplication>

namespace qzo::test {

// Runs the posted focus, layout and scroll steps of the settings widgets: a few rounds, since a
// step may post the next.
inline void Settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace qzo::test
