/*
 * Swaps Qt's message handler for one that keeps the texts of category qzo.pdf.parser; messages of
 * other categories are dropped meanwhile, until the destructor puts the former handler back.
 */
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

namespace qzo::test {

// The PDF parser's warnings while it lives, in the order they are logged.
class ParserWarnings
{
public:
    ParserWarnings() { m_previous = qInstallMessageHandler(&Record); }
    ~ParserWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_recorded.clear();
    }
    ParserWarnings(const ParserWarnings&) = delete;
    ParserWarnings& operator=(const ParserWarnings&) = delete;

    QStringList Containing(const QString& part) const { return s_recorded.filter(part); }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (QLatin1String(context.category) == QLatin1String("qzo.pdf.parser"))
            s_recorded << message;
    }
    // Static because the handler is a plain function without an object, so instances alive
    // together share it.
    static inline QStringList s_recorded;
    QtMessageHandler m_previous = nullptr;
};

} // namespace qzo::test
