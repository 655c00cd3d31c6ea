/*
 * Edits a text, caret and selection by relayed events. Apply sorts an event by kind and command
 * name, changes the state through ReplaceSelection and Collapse, and tells the caller whether to
 * submit, cancel, redraw or do nothing. Collapse clamps the caret to the text, so the movement
 * commands need no range checks of their own.
 */
#include "browser/chrome/AddressBarPipedText.h"

#include <algorithm>

namespace qzo {

void AddressBarPipedText::BeginSession(const QString& text)
{
    m_text = text;
    m_caret = int(text.size());
    m_selectionStart = 0;
    // With everything selected, the first typed character replaces the whole text.
    m_selectionEnd = int(text.size());
}

void AddressBarPipedText::ResetTo(const QString& text)
{
    m_text = text;
    Collapse(int(text.size()));
}

void AddressBarPipedText::Collapse(int position)
{
    m_caret = std::clamp(position, 0, int(m_text.size()));
    m_selectionStart = m_caret;
    m_selectionEnd = m_caret;
}

void AddressBarPipedText::ReplaceSelection(const QString& text)
{
    // With "abcd", a selection from 1 to 3 and "X" the text becomes "aXd" and the caret 2. Without
    // a selection the text goes in at the caret.
    const int start = std::clamp(std::min(m_selectionStart, m_selectionEnd), 0, int(m_text.size()));
    const int end = std::clamp(std::max(m_selectionStart, m_selectionEnd), start, int(m_text.size()));
    if (end > start) {
        m_text.replace(start, end - start, text);
        Collapse(start + int(text.size()));
    } else {
        const int at = std::clamp(m_caret, 0, int(m_text.size()));
        m_text.insert(at, text);
        Collapse(at + int(text.size()));
    }
}

AddressBarPipedText::Outcome AddressBarPipedText::Apply(const QString& type, const QString& text,
                                                        const QString& command, bool typingSession)
{
    const QString kind = type.trimmed().toLower();
    const QString name = command.trimmed().toLower();
    if (kind == QLatin1String("command") && name == QLatin1String("enter"))
        return Outcome::Submit;
    if (kind == QLatin1String("command") && name == QLatin1String("escape"))
        return Outcome::Cancel;
    // Submit and cancel are answered above this check, so they work without a session.
    if (!typingSession)
        return Outcome::Ignored;

    if (kind == QLatin1String("paste") || kind == QLatin1String("text")) {
        if (text.isEmpty())
            return Outcome::Ignored;
        // A pasted line break would end the address: the text stays on one line.
        QString single = text;
        // Each character is replaced on its own, so a CR LF pair becomes two spaces.
        single.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        ReplaceSelection(single);
        return Outcome::Edited;
    }
    if (kind != QLatin1String("command"))
        return Outcome::Ignored;
    if (name == QLatin1String("home")) {
        Collapse(0);
    } else if (name == QLatin1String("end")) {
        Collapse(int(m_text.size()));
    } else if (name == QLatin1String("left")) {
        // With a selection, the arrow keys drop it and go to its near edge instead of moving one
        // step.
        Collapse(HasSelection() ? m_selectionStart : m_caret - 1);
    } else if (name == QLatin1String("right")) {
        Collapse(HasSelection() ? m_selectionEnd : m_caret + 1);
    } else if (name == QLatin1String("backspace") || name == QLatin1String("delete")) {
        if (HasSelection()) {
            ReplaceSelection(QString());
        } else {
            const bool back = name == QLatin1String("backspace");
            // Backspace takes the character before the caret, delete the one after it. In "abc"
            // with the caret at 1 they remove index 0 and 1; at the start or the end there may be
            // nothing to remove.
            const int at = back ? m_caret - 1 : m_caret;
            if (at < 0 || at >= m_text.size())
                return Outcome::Ignored;
            m_text.remove(at, 1);
            Collapse(at);
        }
    } else {
        return Outcome::Ignored;
    }
    // Caret moves count as edits too, even when the caret was already at the edge.
    return Outcome::Edited;
}

} // namespace qzo
