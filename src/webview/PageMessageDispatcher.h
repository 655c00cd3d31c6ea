#pragma once

#include "webview/IPageMessageReceiver.h"

#include <QString>
#include <memory>

namespace qzo {

// Hands every page message to the per-page receivers in a fixed order: selection,
// page text, cursor. Receivers that do not exist (dropped for a coming page) are skipped.
class PageMessageDispatcher
{
public:
    void SetSelectionReceiver(std::shared_ptr<IPageMessageReceiver> receiver) { m_selection = std::move(receiver); }
    void SetPageTextReceiver(std::shared_ptr<IPageMessageReceiver> receiver) { m_pageText = std::move(receiver); }
    void SetCursorReceiver(std::shared_ptr<IPageMessageReceiver> receiver) { m_cursor = std::move(receiver); }
    void DropReceivers();

    void Dispatch(const QString& message) const;

private:
    std::shared_ptr<IPageMessageReceiver> m_selection;
    std::shared_ptr<IPageMessageReceiver> m_pageText;
    std::shared_ptr<IPageMessageReceiver> m_cursor;
};

} // namespace qzo
