#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qzo {

// The cuts the Focus and Marquee readers make in a text.
class ReadingTextSplitter
{
public:
    // The lines of a text, split at "\r\n", "\n" and "\r" (a CR LF pair is one break). Empty
    // lines stay in the list.
    static QStringList SplitLines(QStringView text);
    // The pieces between white-space characters, without empty ones.
    static QStringList SplitAtWhiteSpace(QStringView text);
    // A token of at most maximumLength UTF-16 units whole; a longer one as consecutive pieces of
    // maximumLength, the last one shorter. A surrogate pair is never cut in two.
    static QStringList SplitOversizedToken(const QString& token, int maximumLength);
};

} // namespace qzo
