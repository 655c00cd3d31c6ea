#include "browser/keyboard/ShortcutKeyConversion.h"

#include "core/KeyNames.h"

#include <Qt>

namespace qzo {

namespace {

bool SameText(const std::optional<QString>& text, QLatin1String expected)
{
    return text && text->compare(expected, Qt::CaseInsensitive) == 0;
}

Key ParsedKey(const QString& name)
{
    Key key = Key::None;
    return KeyNames::TryParse(name, key) ? key : Key::None;
}

} // namespace

Key ShortcutKeyConversion::ConvertCapturedKey(Key key)
{
    if (key >= Key::A && key <= Key::Z)
        return key;
    switch (key) {
    case Key::Back:
    case Key::Enter:
    case Key::Space:
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
    case Key::Add:
    case Key::Subtract:
    case Key::F5:
    case Key::F6:
    case Key::F11:
    case Key::OemPlus:
    case Key::OemMinus:
        return key;
    default:
        return Key::None;
    }
}

Key ShortcutKeyConversion::ConvertWebShortcutKey(const WebKeyboardShortcutPayload& payload)
{
    if (SameText(payload.Code, QLatin1String("NumpadAdd")))
        return Key::Add;
    if (SameText(payload.Code, QLatin1String("NumpadSubtract")))
        return Key::Subtract;
    if (payload.Code && payload.Code->size() == 4 && payload.Code->startsWith(QLatin1String("Key"), Qt::CaseInsensitive))
        return ParsedKey(payload.Code->mid(3).toUpper());
    const QString key = payload.Key.value_or(QString());
    if (key.size() == 1) {
        const QChar c = key.at(0);
        if (c == QLatin1Char(' '))
            return Key::Space;
        if (c == QLatin1Char('+') || c == QLatin1Char('='))
            return Key::OemPlus;
        if (c == QLatin1Char('-'))
            return Key::OemMinus;
        if (c == QLatin1Char('['))
            return Key::OemOpenBrackets;
        if (c == QLatin1Char(']'))
            return Key::OemCloseBrackets;
        const QString upper = key.toUpper();
        // A digit typed in the page is its digit key, not the key numbered like the digit.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return Key(int(Key::D0) + (c.unicode() - '0'));
        if (!upper.at(0).isLetter())
            return Key::None;
        return ParsedKey(upper);
    }
    static const struct { const char* text; Key key; } named[] = {
        {"F5", Key::F5}, {"F6", Key::F6}, {"F11", Key::F11}, {"Enter", Key::Enter},
        {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
    };
    for (const auto& entry : named) {
        if (key == QLatin1String(entry.text))
            return entry.key;
    }
    if (key.isEmpty())
        return Key::None;
    // Only names: a number in the text would otherwise name the key with that number.
    for (QChar c : key) {
        if (!c.isLetterOrNumber())
            return Key::None;
    }
    if (key.at(0).isDigit())
        return Key::None;
    return ParsedKey(key);
}

int ShortcutKeyConversion::ConvertWebNavigationKey(const WebKeyboardShortcutPayload& payload)
{
    const QString key = payload.Key.value_or(QString());
    if (key == QLatin1String(" "))
        return Qt::Key_Space;
    if (key == QLatin1String("PageUp"))
        return Qt::Key_PageUp;
    if (key == QLatin1String("PageDown"))
        return Qt::Key_PageDown;
    if (key == QLatin1String("Home"))
        return Qt::Key_Home;
    if (key == QLatin1String("End"))
        return Qt::Key_End;
    if (key == QLatin1String("ArrowUp"))
        return Qt::Key_Up;
    if (key == QLatin1String("ArrowDown"))
        return Qt::Key_Down;
    if (key == QLatin1String("ArrowLeft"))
        return Qt::Key_Left;
    if (key == QLatin1String("ArrowRight"))
        return Qt::Key_Right;
    return 0;
}

bool ShortcutKeyConversion::IsWebAltKey(const WebKeyboardShortcutPayload& payload)
{
    return SameText(payload.Key, QLatin1String("Alt")) || SameText(payload.Code, QLatin1String("AltLeft"))
        || SameText(payload.Code, QLatin1String("AltRight"));
}

} // namespace qzo
