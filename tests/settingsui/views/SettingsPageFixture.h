/*
 * Builds the stage for tests of the settings pages: SetUp points the shared data at a temporary
 * directory, then puts a real panel into a shown window and initializes it. A test goes to a
 * section with Show, which lets the event queue settle, and picks its cards out with CardsOf. The
 * callback is a strict mock, so a report the test did not expect fails it.
 */
#pragma once

#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/views/SettingsControl.h"
#include "support/FakeSettingsPanelOwner.h"
#include "support/MockSettingsUpdatedCallback.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qzo {

// A settings panel inside a main window, with a callback that sees every report and scripted
// system dialogs.
class SettingsPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp and skips the test body, so no test runs with an invalid
        // directory.
        ASSERT_TRUE(m_data.isValid());
        SharedDataPaths::SetDataDirectory(m_data.path());
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_panel = new SettingsControl(nullptr, &m_window);
        layout->addWidget(m_panel);
        m_panel->SetCommonDialogs(m_dialogs);
        m_window.resize(1800, 1000);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_panel->Initialize(m_config, m_callback, [] {}, 3.0, &m_window);
        Settle();
    }

    // Runs the posted focus and scroll steps of every priority and deletes the old page.
    static void Settle()
    {
        // Handling one event can post another, hence several rounds. processEvents does not by
        // itself deliver pending deleteLater calls here, so those are sent explicitly.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void Show(SettingsSectionKind section)
    {
        m_panel->UpdateActiveSection(section, true, false);
        Settle();
    }

    template <typename Card>
    QList<Card*> CardsOf() const
    {
        QList<Card*> cards;
        for (QWidget* element : m_panel->ContentList()) {
            if (auto* card = qobject_cast<Card*>(element))
                cards.append(card);
        }
        return cards;
    }

    // Members are destroyed in reverse order, so the window and its panel go before the dialogs,
    // callback and configuration that the panel was given.
    QTemporaryDir m_data;
    AppConfig m_config;
    ::testing::StrictMock<MockSettingsUpdatedCallback> m_callback;
    FakeCommonDialogBackend m_backend;
    NativeCommonDialogUtilities m_dialogs{m_backend};
    FakeSettingsPanelOwner m_window;
    SettingsControl* m_panel = nullptr;
};

} // namespace qzo
