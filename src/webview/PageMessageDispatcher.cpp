#include "webview/PageMessageDispatcher.h"

namespace qzo {

void PageMessageDispatcher::DropReceivers()
{
    m_selection.reset();
    m_pageText.reset();
    m_cursor.reset();
}

void PageMessageDispatcher::Dispatch(const QString& message) const
{
    // Copies keep a receiver alive even if it is replaced while it handles the message.
    for (const std::shared_ptr<IPageMessageReceiver>& receiver : {m_selection, m_pageText, m_cursor}) {
        if (receiver)
            receiver->OnJavascriptMessage(message);
    }
}

} // namespace qzo
