#pragma once

#include "core/AppConfig.h"
#include "core/DataPathJson.h"

#include <QByteArray>

#include <optional>

namespace qzo {

// The serialiser of the settings file and the data-folder file: keys in lower camel case in a fixed
// order, matched exactly when reading; enumerations as numbers; none as null; indented by two
// spaces. Reading is strict JSON; unknown keys are passed over, missing keys keep the defaults.
class AppConfigJsonContext
{
public:
    // UTF-8 JSON text without a byte-order mark.
    static QByteArray Serialize(const AppConfig& config);

    // Throws FormatError for text that is not JSON, a root that is not an object, a value of the
    // wrong kind, or a colour text that is no colour. A leading byte-order mark is accepted.
    static AppConfig Deserialize(const QByteArray& utf8);

    // None when the document is null. Throws FormatError like Deserialize.
    static std::optional<DataPathJson> DeserializeDataPath(const QByteArray& utf8);
};

}  // namespace qzo
