#pragma once

#include "core/AppConfig.h"

#include <QLocale>
#include <QStringList>

namespace qzo {

// The browser's command-line options, applied to the settings record in the order
// given. Options match exactly, letter case included; each takes the argument after
// it as its value without consuming it, so a value that is itself an option acts as
// one too. A later occurrence overrides an earlier one. Values that do not parse,
// and indices outside their lists, change nothing.
class CommandLineOptions
{
public:
    // `systemFontFamilies` are the families "--typeface" indexes, in the toolkit's
    // order; `locale` is the user's culture, which numbers are read in.
    static void Apply(AppConfig& config, const QStringList& arguments, const QStringList& systemFontFamilies,
                      const QLocale& locale = QLocale::system());

    // The arguments after "--source" up to the next one of two or more characters
    // that begins with two hyphens.
    static QStringList SourceList(const QStringList& arguments, qsizetype sourceIndex);
};

} // namespace qzo
