#pragma once

#include <stdexcept>
#include <string>

namespace qzo {

// A JSON text that does not fit the contract of the type it was read as
// (malformed JSON, a value of the wrong kind, too deep, trailing text).
class JsonContractError : public std::runtime_error
{
public:
    explicit JsonContractError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace qzo
