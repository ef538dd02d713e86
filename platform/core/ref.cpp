/*
 * Turns a mangled type name into a short readable one for error messages.
 */
#include "platform/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace sl {

std::string demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : mangled;
    std::free(out);
    // Game classes read better without their namespace.
    if (auto colon = name.rfind("::");
        colon != std::string::npos && name.find('<') == std::string::npos) {
        // Template names stay whole, since their last "::" may sit inside an argument.
        name = name.substr(colon + 2);
    }
    return name;
}

}  // namespace sl
