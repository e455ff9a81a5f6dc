/*
 * Constants for image-list files: the type byte before each value in a TPF0 component stream, the
 * resource marker and type, and the class names that error messages use.
 */
#pragma once

#include <cstdint>

namespace quendra {

// Type bytes of the values in a component stream ("TPF0").
enum ValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaLString = 12,
    vaCollection = 14,
};

constexpr uint8_t kResourceMarker = 0xFF;
constexpr uint16_t kRawDataResourceType = 10;
constexpr uint16_t kResourceMemoryFlags = 0x1030;
constexpr const char* kStreamSignature = "TPF0";
constexpr const char* kCollectionComponentClass = "TPictureCollectionComponent";
constexpr const char* kCollectionItemClass = "TPictureCollectionItem";

} // namespace quendra
