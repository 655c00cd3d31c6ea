/*
 * Translates keys to text and back through two hash tables, filled once from kKeyNames on first
 * use and only read afterwards. Both directions fall back to plain decimal numbers, so a key
 * without a name survives a round trip.
 */
#include "core/KeyNames.h"

#include "core/KeyNameTable.h"

#include <QHash>

namespace qzo {

namespace {

struct Lookup
{
    QHash<QString, Key> ByLowerName;
    QHash<int, QString> NameByValue;

    Lookup()
    {
        for (const auto& entry : detail::kKeyNames) {
            const QString name = QString::fromLatin1(entry.Name);
            ByLowerName.insert(name.toLower(), entry.Value);
            // When several names share a value, the first in the table is the one written;
            // ByLowerName still accepts the others.
            if (!NameByValue.contains(int(entry.Value)))
                NameByValue.insert(int(entry.Value), name);
        }
    }
};

const Lookup& TheLookup()
{
    static const Lookup lookup;
    return lookup;
}

bool IsNumberText(const QString& text)
{
    // A sign alone is not a number: "+" has start 1 and size 1 and fails.
    int start = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (start >= text.size())
        return false;
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

}  // namespace

QString KeyNames::ToName(Key key)
{
    const auto& byValue = TheLookup().NameByValue;
    const auto it = byValue.constFind(int(key));
    return it == byValue.constEnd() ? QString::number(int(key)) : it.value();
}

bool KeyNames::TryParse(const QString& text, Key& key)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (IsNumberText(trimmed)) {
        bool ok = false;
        const int value = trimmed.toInt(&ok);
        // Number text too large for an int, such as "99999999999", ends here with key untouched;
        // it is not tried as a name.
        if (!ok)
            return false;
        key = Key(value);
        return true;
    }
    const auto& byName = TheLookup().ByLowerName;
    const auto it = byName.constFind(trimmed.toLower());
    if (it == byName.constEnd())
        return false;
    key = it.value();
    return true;
}

}  // namespace qzo
