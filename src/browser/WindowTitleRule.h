#pragma once

#include <QString>

#include <optional>

namespace qzo {

// The window title and the last visited address that follow the page.
class WindowTitleRule
{
public:
    static inline const QString FixedTitle = QStringLiteral("Qzo Lexora");

    // With the page-title option on: the trimmed page title, else the trimmed address unless
    // it is blank or a page the browser wrote itself; in every other case the fixed title.
    static QString ComposeWindowTitle(
        bool usePageTitle, const QString& pageTitle, const QString& address, const QString& dataFolder);

    // The address to remember as the last visited one: a supported absolute address that is
    // not a page the browser wrote itself; none otherwise.
    static std::optional<QString> LastVisitedAddressFor(const QString& address, const QString& dataFolder);
};

} // namespace qzo
