#pragma once

#include <QLabel>

namespace qzo {

// A hidden text (1 x 1, transparent, not hit-testable) whose changes screen readers speak at
// once (`StatusText`). An announcement first empties it and then, after pending input, gives it
// the new text, so that a repeated message is spoken again.
class LiveRegionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LiveRegionLabel(QWidget* parent = nullptr);

    void Announce(const QString& text);
};

} // namespace qzo
