#pragma once

#include <QString>
#include <QStringView>

namespace qzo {

// Writes JSON tokens into a text. Strings are escaped so that the literal is also a
// safe JavaScript string literal inside an HTML page: it holds no raw quotation mark,
// apostrophe, angle bracket, ampersand, backtick, line separator or non-ASCII
// character, so it can be placed directly into script source.
class JsonTextWriter
{
public:
    static void AppendString(QString& out, QStringView text);
    static void AppendInt(QString& out, int value);
    static void AppendBool(QString& out, bool value);
    // Throws JsonContractError for NaN and the infinities, which JSON cannot hold.
    static void AppendDouble(QString& out, double value);
    static void AppendNull(QString& out);
};

} // namespace qzo
