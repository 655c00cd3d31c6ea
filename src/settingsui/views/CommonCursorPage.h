#pragma once

#include "core/Color.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

namespace qzo {

class AppConfig;
class CursorIconSettingCard;
class SettingsControl;

// The cursor page of the common settings: the switch of the application-drawn cursor and, while
// it is on, the accent colour, scale, frame and icon of the standard, link and selection cursors.
// Every change is stored at once and reported with UpdatedCursor.
class CommonCursorPage
{
public:
    // The settings of one of the three cursors.
    struct CursorGroup
    {
        const char* HeaderKey;
        QString AppConfig::*Icon;
        Color AppConfig::*Accent;
        double AppConfig::*Scale;
        bool AppConfig::*Frame;
        bool ScaleIconInGlobalAccent;
    };

    explicit CommonCursorPage(SettingsControl& panel) : m_panel(panel) {}

    // Builds nothing without a settings record; stops after the switch while the application
    // cursor is off.
    void Build();

    static const CursorGroup StandardCursor;
    static const CursorGroup LinkCursor;
    static const CursorGroup SelectionCursor;

    // Opens the icon picker over the main window and stores a chosen icon.
    static QCoro::Task<> ChooseCursorIconAsync(QPointer<SettingsControl> panel, CursorGroup group,
                                               QPointer<CursorIconSettingCard> iconCard);

private:
    void BuildGeneralCursorSettings();
    void BuildCursorGroup(const CursorGroup& group);

    SettingsControl& m_panel;
};

} // namespace qzo
