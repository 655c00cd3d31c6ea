#pragma once

#include "pdf/kvd/KvdDocument.h"
#include "pdf/kvd/KvdImageSourceMap.h"

namespace qzo::test {

// A document with every block kind: headings, paragraphs with links, both list kinds, an image with
// a written file and one without, a table with two header rows, spans and row headers, and texts
// with markup, non-ASCII letters and a control character.
KvdDocument SampleDocument();
KvdImageSourceMap SampleImageSources();

// The text of a fixture file (kept byte-exact in the test executable's resources).
QString ReadFixture(const QString& name);

} // namespace qzo::test
