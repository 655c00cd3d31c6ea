#pragma once

#include <QString>

namespace qzo {

// The optional data-folder file "kx_config.json" beside the executable, whose "dataPath" moves the
// data folder (not the local folder) for the whole run. The program only reads it.
class DataFolderFile
{
public:
    static constexpr const char* FileName = "kx_config.json";

    // Reads the file in the given folder and, when it names a folder, makes that the data folder.
    // A relative "dataPath" is taken relative to that folder. A missing or unusable file, or a
    // missing, null or empty "dataPath", changes nothing. True when the data folder moved.
    static bool TryApply(const QString& executableFolder);

    // TryApply with the folder of the running executable.
    static bool TryApplyBesideExecutable();
};

}  // namespace qzo
