#pragma once

#include "core/Key.h"

#include <QString>

namespace qzo {

// Key names as bindings store them ("S", "F6", "OemPlus").
class KeyNames
{
public:
    // The key's member name; a number that names no member gives its digits.
    static QString ToName(Key key);

    // A member name or a number, letter case ignored, surrounding blanks allowed. An empty or
    // unknown text fails. Any number in range parses, also one that names no member.
    static bool TryParse(const QString& text, Key& key);
};

}  // namespace qzo
