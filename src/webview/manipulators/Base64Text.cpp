#include "webview/manipulators/Base64Text.h"

#include <QByteArray>
#include <QStringDecoder>

namespace qzo {

QString Base64Text::Decode(const QString& payload)
{
    if (payload.isEmpty())
        return QString();
    // Only the standard alphabet: the Latin-1 conversion below must not turn other characters into it.
    for (const QChar c : payload) {
        if (c.unicode() > 0x7F)
            return QString();
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(*decoded);
    if (utf8.hasError())
        return QString();
    return text;
}

} // namespace qzo
