#pragma once

#include <string>

/// One entry of the portable save: a named value in text form with the name of its type.
/// The fields are set at construction; the portable store may later rewrite the value (and with
/// it as_string) in place.
class KeyValueType {
public:
    KeyValueType(std::string key_str, std::string value_str, std::string type_str);

    std::string key;
    std::string value;
    std::string type;
    /// The entry as it is written into the save text: key ":" type "_" value.
    std::string as_string;
};
