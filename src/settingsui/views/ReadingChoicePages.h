#pragma once

#include "core/SettingsEnums.h"

#include <QObject>
#include <QString>

namespace qzo {

class SettingsControl;

// The mode and weight sections of the settings panel: one card per reading mode or text weight
// (Default left out). A click makes the value current (or, on the current one, Default again);
// the switch decides whether the value takes part in the shortcut's cycle.
class ReadingChoicePages : public QObject
{
    Q_OBJECT

public:
    explicit ReadingChoicePages(SettingsControl& panel);

    void BuildModeSection();
    void BuildWeightSection();

    static QString GetModeName(ReadModes mode);
    static QString GetWeightName(ViewerWeights weight);

private:
    SettingsControl& m_panel;
};

} // namespace qzo
