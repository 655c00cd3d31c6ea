/*
 * Shows a covering widget with the translated title of the active section and a close button.
 * m_section holds the state: Initialize and UpdateActiveSection set it, TryNavigateBack returns it
 * to Common, and ShowSection then brings the title into line. Closing is left to the callback
 * handed to Initialize.
 */
#include "browser/chrome/SettingsPanelStandIn.h"

#include "core/languages/LanguageUtilities.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qzo {

SettingsPanelStandIn::SettingsPanelStandIn(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LocalSettingsControl"));
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LocalSettingsControl { background: #FFFFFF; } QLabel { color: #000000; font-size: 16pt; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("SettingsSectionTitle"));
    column->addWidget(m_title);
    column->addStretch(1);
    m_closeButton = new QPushButton(LanguageUtilities::GetTranslation(QStringLiteral("ReadingTabClose")), this);
    m_closeButton->setObjectName(QStringLiteral("SettingsCloseButton"));
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        // The action is empty until Initialize has run, and calling an empty std::function throws.
        if (m_closeAction)
            m_closeAction();
    });
    column->addWidget(m_closeButton, 0, Qt::AlignRight);
    hide();
    ShowSection();
}

// May be called again: the new close action replaces the old one and the panel starts over at
// Common. It does not show the widget.
void SettingsPanelStandIn::Initialize(AppConfig&, ISettingsUpdatedCallback&, std::function<void()> closeAction,
                                      double maximumAppScale, QWidget*)
{
    ++m_initializeCount;
    m_closeAction = std::move(closeAction);
    m_maximumAppScale = maximumAppScale;
    m_section = Common;
    ShowSection();
}

void SettingsPanelStandIn::UpdateActiveSection(int section, bool, bool)
{
    // ShowSection uses m_section as an array index, so a number outside Colors to Common is
    // replaced by Common here.
    m_section = section >= Colors && section <= Common ? section : Common;
    ShowSection();
}

bool SettingsPanelStandIn::TryNavigateBack()
{
    // Common is the top level; false tells the caller that there was nothing to go back to.
    if (m_section == Common)
        return false;
    m_section = Common;
    ShowSection();
    return true;
}

void SettingsPanelStandIn::FocusInitialElement()
{
    m_closeButton->setFocus(Qt::OtherFocusReason);
}

void SettingsPanelStandIn::FocusPreservingContentViewport()
{
    // Nothing in this panel scrolls, so there is no viewport to preserve and the target is the
    // same as for the initial focus.
    m_closeButton->setFocus(Qt::OtherFocusReason);
}

void SettingsPanelStandIn::RefreshAppearance()
{
    update();
}

void SettingsPanelStandIn::ApplyApplicationCursor(bool on)
{
    // On hides the mouse pointer over the panel, and off sets the arrow explicitly.
    setCursor(on ? Qt::BlankCursor : Qt::ArrowCursor);
}

void SettingsPanelStandIn::ShowSection()
{
    // The order has to follow the section constants, with Common last.
    static const char* const keys[] = {"Color", "Font", "Mode", "Weight", "PropertyCommon"};
    m_title->setText(LanguageUtilities::GetTranslation(QString::fromLatin1(keys[m_section])));
}

} // namespace qzo
