// The address box's colours: the global accent for its selection and its focused border.

#include "browser/LexoraWindow.h"
#include "browser/chrome/AddressBarTheme.h"
#include "core/AppConfig.h"

namespace qzo {

void LexoraWindow::ApplyAddressBarLexoraTheme()
{
    if (m_addressBarTheme)
        m_addressBarTheme->Apply(m_config->GlobalAccentColor);
}

void LexoraWindow::UpdateAddressBarBorderForFocus()
{
    if (m_addressBarTheme)
        m_addressBarTheme->UpdateBorderForFocus();
}

} // namespace qzo
