#pragma once

#include <string>

namespace Externals {

// A component that outside plug-ins answer by name: they send a method name and one string
// to a named scene object, and each of its components that is a receiver gets the chance.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // False when `method` is not one of this receiver's.
    virtual bool ReceiveMessage(const std::string& method, const std::string& argument) = 0;
};

// Delivers to the first active scene object named `objectName`. False, with a warning,
// when there is no such object or none of its components takes the method.
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);

} // namespace Externals
