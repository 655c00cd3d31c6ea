#pragma once

// Generated hostile PDFs for the conversion benchmark: small files that ask for much work or
// memory (a huge declared image, a page of 400,000 words, a page of 50 million letters, thousands
// of pages sharing one content stream). Each stays a few kilobytes to a few megabytes on disk.

#include <QDir>
#include <QStringList>

namespace qzo::bench {

// Writes the hostile files into the folder and returns their paths; `sharedStreamPages` is the page
// count of the file whose pages share one content stream.
QStringList GenerateHostile(const QDir& folder, int sharedStreamPages);

} // namespace qzo::bench
