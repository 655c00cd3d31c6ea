#pragma once

#include "core/dialogs/ICommonDialogBackend.h"

#include <QList>

#include <functional>
#include <stdexcept>

namespace qzo {

// A stand-in for the system dialogs in tests: answers from a script instead of a modal loop,
// records what each dialog was shown with, and can run code "while the dialog is open".
class FakeCommonDialogBackend : public ICommonDialogBackend
{
public:
    struct ColorCall
    {
        QWidget* Owner = nullptr;
        QColor Initial;
    };
    struct FontCall
    {
        QWidget* Owner = nullptr;
        QString InitialFamily;
    };

    std::optional<QColor> ColorAnswer;     // nothing = the user cancels
    std::optional<QString> FontAnswer;     // nothing = the user cancels
    bool Fail = false;                     // the dialog call throws
    std::function<void()> WhileOpen;       // runs inside the dialog, before it answers

    QList<ColorCall> ColorCalls;
    QList<FontCall> FontCalls;

    std::optional<QColor> ShowColorDialog(QWidget* owner, const QColor& initial) override
    {
        ColorCalls.append({owner, initial});
        RunWhileOpen();
        return ColorAnswer;
    }

    std::optional<QString> ShowFontDialog(QWidget* owner, const QString& initialFamily) override
    {
        FontCalls.append({owner, initialFamily});
        RunWhileOpen();
        return FontAnswer;
    }

private:
    void RunWhileOpen()
    {
        if (WhileOpen)
            WhileOpen();
        if (Fail)
            throw std::runtime_error("dialog failed");
    }
};

} // namespace qzo
