#pragma once

namespace qzo {

class SettingsControl;

// The controls page of the common settings: a card that puts every shortcut back to its default,
// then one recording card per shortcut action, in catalogue order.
class CommonControlsPage
{
public:
    explicit CommonControlsPage(SettingsControl& panel) : m_panel(panel) {}

    // Builds nothing without a settings record.
    void Build();

private:
    SettingsControl& m_panel;
};

} // namespace qzo
