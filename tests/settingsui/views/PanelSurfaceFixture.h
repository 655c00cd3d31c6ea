#pragma once

#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/views/SettingsControl.h"
#include "support/FakeIconCatalog.h"
#include "support/FakeSettingsPanelOwner.h"
#include "support/MockSettingsUpdatedCallback.h"
#include "support/Settle.h"
#include "views/PanelPages.h"

#include <QApplication>
#include <QFont>
#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qzo::test {

// The settings panel as the browser window holds it: inside a container that carries a style
// sheet (the window's magnifier has one), which changes how the toolkit hands colours down to
// widgets; with stand-ins for the dialogs, the icon list and the favicons.
class PanelSurfaceFixture
{
protected:
    // The interface font the browser gives the whole application at start-up.
    PanelSurfaceFixture() { QApplication::setFont(QFont(QStringLiteral("Inter"))); }
    ~PanelSurfaceFixture() { QApplication::setFont(m_applicationFont); }

    void OpenPanel(QSize windowSize)
    {
        ASSERT_TRUE(m_data.isValid());
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_icons.Catalog().GetFullIconOptionsAsync().waitForFinished();
        SettingsPanelServices services;
        services.Dialogs = &m_dialogs;
        services.Icons = &m_icons.Catalog();
        services.FetchFavicon = [](const QString&) {
            QPromise<std::optional<QImage>> promise;
            promise.start();
            promise.addResult(std::optional<QImage>());
            promise.finish();
            return promise.future();
        };
        auto* windowLayout = new QVBoxLayout(&m_window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        auto* root = new QWidget(&m_window);
        root->setObjectName(QStringLiteral("RootScrollViewer"));
        root->setStyleSheet(QStringLiteral("#RootScrollViewer { background: #000000; }"));
        windowLayout->addWidget(root);
        auto* rootLayout = new QVBoxLayout(root);
        rootLayout->setContentsMargins(0, 0, 0, 0);
        m_panel = new SettingsControl(&m_window, root);
        m_panel->SetServices(services);
        rootLayout->addWidget(m_panel);
        m_window.resize(windowSize);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Opens the panel afresh and goes to the page.
    void ShowPage(const PanelPage& page)
    {
        m_panel->Initialize(m_config, m_callback, [] {}, 3.0, &m_window);
        Settle(4);
        page.Show(*m_panel);
        Settle(4);
    }

    const QFont m_applicationFont = QApplication::font();
    QTemporaryDir m_data;
    AppConfig m_config;
    ::testing::NiceMock<MockSettingsUpdatedCallback> m_callback;
    FakeCommonDialogBackend m_backend;
    NativeCommonDialogUtilities m_dialogs{m_backend};
    FakeIconCatalog m_icons{40};
    FakeSettingsPanelOwner m_window;
    SettingsControl* m_panel = nullptr;
};

} // namespace qzo::test
