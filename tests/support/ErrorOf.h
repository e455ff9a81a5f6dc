#pragma once

#include "common/Error.h"

#include <functional>
#include <string>

namespace quendra::test {

// The message of the error `action` throws, or "(no error)".
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace quendra::test
