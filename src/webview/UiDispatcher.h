#pragma once

// The dispatcher moved to the core library, which the settings interface shares.
#include "core/UiDispatcher.h"
