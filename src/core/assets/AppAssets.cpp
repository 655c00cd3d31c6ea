#include "core/assets/AppAssets.h"

#include <mutex>

// The assets live in a static library, so their resources must be registered
// explicitly; this has to happen outside any namespace.
static void InitAppAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace qzo {

void AppAssets::EnsureRegistered()
{
    static std::once_flag once;
    std::call_once(once, InitAppAssetResources);
}

} // namespace qzo
