#pragma once

// Generated hostile PDFs for the conversion benchmark: small files that ask for much work or
// memory (a huge declared image, a page of 400,000 words, a page of millions of letters, thousands
// of pages sharing one content stream). Each stays a few kilobytes to a few megabytes on disk.

#include <QDir>
#include <QStringList>

namespace qzo::bench {

// How large the files that scale are: the benchmark's run uses the small sizes (the peers take many
// minutes on the full ones), --generate writes the full ones.
enum class HostileScale { Run, Full };

// Writes the hostile files into the folder and returns their paths: the full scale has 40,000
// pages sharing one content stream and a page of 50 million letters, the run's scale 10,000
// pages and 5 million letters (both past the letter limit).
QStringList GenerateHostile(const QDir& folder, HostileScale scale);

} // namespace qzo::bench
