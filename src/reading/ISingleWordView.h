#pragma once

#include <QString>

namespace qzo {

// Where the Focus word reader shows its word.
class ISingleWordView
{
public:
    virtual ~ISingleWordView() = default;
    // Only stores the word; UpdateDisplayedWord shows it.
    virtual void SetCurrentWord(const QString& word) = 0;
    virtual void UpdateDisplayedWord() = 0;
};

} // namespace qzo
