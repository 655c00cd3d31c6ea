#pragma once

#include <QString>

namespace qzo {

// The window's own copy of the address-bar text while the page relays the keys typed into it:
// the text, the caret and the selection, edited by relayed characters, pastes and editing
// commands ("backspace", "delete", "left", "right", "home", "end", "enter", "escape").
class AddressBarPipedText
{
public:
    enum class Outcome
    {
        Ignored,
        Edited,
        Submit,
        Cancel,
    };

    // A new typing session: the whole text selected, the caret at its end.
    void BeginSession(const QString& text);
    // After a cancel: the text with the caret and both selection ends at its end.
    void ResetTo(const QString& text);

    // Typing and editing count only during a typing session; "enter" and "escape" always.
    Outcome Apply(const QString& type, const QString& text, const QString& command, bool typingSession);

    const QString& Text() const { return m_text; }
    int Caret() const { return m_caret; }
    int SelectionStart() const { return m_selectionStart; }
    int SelectionEnd() const { return m_selectionEnd; }

private:
    void ReplaceSelection(const QString& text);
    void Collapse(int position);
    bool HasSelection() const { return m_selectionEnd > m_selectionStart; }

    QString m_text;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};

} // namespace qzo
