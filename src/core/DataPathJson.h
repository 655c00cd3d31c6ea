#pragma once

#include <QString>

#include <optional>

namespace qzo {

// The data-folder file "kx_config.json": {"dataPath": "<folder>"}.
struct DataPathJson
{
    std::optional<QString> DataPath;
};

}  // namespace qzo
