#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace qzo {

class SettingsControl;

// The font section of the settings panel: three font slots A, B and C that the font shortcut
// cycles through. A click on a filled slot makes its family the reading font (or, on the current
// one, the default font again); the pen asks the system font dialog for a family, the trash
// empties the slot.
class FontSectionPage : public QObject
{
    Q_OBJECT

public:
    explicit FontSectionPage(SettingsControl& panel);

    void BuildFontSection();
    // Shows the font dialog for the slot, starting at the initial family name.
    void OpenFontPicker(int slot, const QString& initialName);

    // The stored slots (three empty ones when there are none), padded to three.
    QStringList PaddedSlots() const;

private:
    void StoreSlots(const QStringList& slots);
    void Rebuild();

    SettingsControl& m_panel;
};

} // namespace qzo
