/*
 * Turns a catalogue action into a binding: id and modifiers are copied, the key becomes its name
 * text.
 */
#include "core/AppShortcutDefinition.h"

#include "core/KeyNames.h"

namespace qzo {

AppShortcutBinding AppShortcutDefinition::CreateDefaultBinding() const
{
    AppShortcutBinding binding;
    binding.Id = Id;
    binding.Key = KeyNames::ToName(Key);
    binding.Alt = Alt;
    binding.Control = Control;
    binding.Shift = Shift;
    return binding;
}

}  // namespace qzo
