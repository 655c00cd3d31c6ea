#pragma once

// The scale and zoom maths moved to the core library, which the settings interface shares.
#include "core/zoom/ZoomLevelUtilities.h"
