// Reads an image-list file: the resource header, then a component stream
// whose one property "List" is the collection of picture items.
#include "common/Text.h"
#include "formats/ByteStream.h"
#include "formats/ColorIdents.h"
#include "formats/ComponentStream.h"
#include "formats/Picture.h"

#include <algorithm>
#include <functional>

namespace quendra {

namespace {

// Message texts of the errors raised while reading; readProperty prefixes them with the owner
// class and property name.
constexpr const char* kInvalidStreamFormat = "Invalid stream format";
constexpr const char* kPropertyDoesNotExist = "Property does not exist";
constexpr const char* kInvalidPropertyValue = "Invalid property value";

// The header is read through a buffer of this size; its name must end inside it.
constexpr size_t kHeaderBufferSize = 79;

// An error already named after the property it happened in; the properties
// around it pass it on unchanged.
class PropertyError : public Error {
  public:
    using Error::Error;
};

// Turns a plain Error into a PropertyError reading "Error reading Class.Property: message"; one
// already wrapped by an inner property is rethrown unchanged, so a failure in an item's
// Picture.Data names that item property rather than the component's List.
void readProperty(std::string_view owner, std::string_view name,
                  const std::function<void()>& read) {
    try {
        read();
    } catch (const PropertyError&) {
        throw;
    } catch (const Error& e) {
        throw PropertyError(formatMessage(
            "Error reading %s%s%s: %s", {std::string(owner), ".", std::string(name), e.message()}));
    }
}

// Walks the stream with one ByteReader and appends one item per list in the collection; items
// appended before a failure stay in the caller's vector.
class CollectionReader {
  public:
    CollectionReader(std::string_view stream, std::vector<PictureItemData>& items)
        : r_(stream), items_(items) {}

    void readComponent() {
        std::string_view signature = r_.bytes(4);
        if (signature != kStreamSignature) {
            throw Error(kInvalidStreamFormat);
        }
        readPrefix();
        r_.shortString(); // class name
        r_.shortString(); // object name
        // Properties run until a null byte; any name other than List fails, but List may repeat,
        // each time appending more items.
        while (r_.peekU8() != vaNull) {
            std::string name(r_.shortString());
            readProperty(kCollectionComponentClass, name, [&] {
                if (!sameText(name, "List")) {
                    throw Error(kPropertyDoesNotExist);
                }
                readCollection();
            });
        }
        // Consumes the null that ends the property list.
        r_.u8();
        // The component has no children: its child list is just the end byte.
        if (r_.u8() != vaNull) {
            throw Error(kInvalidStreamFormat);
        }
    }

  private:
    // Only a byte with its high nibble set is a prefix; anything else is the class name's length
    // byte and is left for the caller.
    void readPrefix() {
        uint8_t prefix = r_.peekU8();
        if ((prefix & 0xF0) != 0xF0) {
            return;
        }
        r_.u8();
        // Flag bit 1: the object's position among its siblings follows.
        if (prefix & 0x02) {
            readInteger();
        }
    }

    void readCollection() {
        if (r_.u8() != vaCollection) {
            throw Error(kInvalidPropertyValue);
        }
        // Each item is an optional integer order value, then vaList, then properties ended by a
        // null; the final null ends the collection.
        while (r_.peekU8() != vaNull) {
            uint8_t type = r_.peekU8();
            if (type == vaInt8 || type == vaInt16 || type == vaInt32) {
                readInteger(); // an item order number, not used
            }
            if (r_.u8() != vaList) {
                throw Error(kInvalidPropertyValue);
            }
            PictureItemData item;
            while (r_.peekU8() != vaNull) {
                readItemProperty(item);
            }
            r_.u8();
            items_.push_back(std::move(item));
        }
        r_.u8();
    }

    void readItemProperty(PictureItemData& item) {
        std::string name(r_.shortString());
        readProperty(kCollectionItemClass, name, [&] {
            if (sameText(name, "Name")) {
                item.name = readString();
            } else if (sameText(name, "PatternHeight")) {
                item.patternHeight = readInteger();
            } else if (sameText(name, "PatternWidth")) {
                item.patternWidth = readInteger();
            } else if (sameText(name, "Picture.Data")) {
                item.picture = readPictureData();
            } else if (sameText(name, "SkipHeight")) {
                item.skipHeight = readInteger();
            } else if (sameText(name, "SkipWidth")) {
                item.skipWidth = readInteger();
            } else if (sameText(name, "SystemMemory")) {
                item.systemMemory = readBoolean();
            } else if (sameText(name, "Transparent")) {
                item.transparent = readBoolean();
            } else if (sameText(name, "TransparentColor")) {
                item.transparentColor = readColor();
            } else {
                throw Error(kPropertyDoesNotExist);
            }
        });
    }

    // The type byte has already been consumed; the 8- and 16-bit forms are sign-extended to 32
    // bits.
    int32_t integerOfType(uint8_t type) {
        switch (type) {
        case vaInt8:
            return r_.i8();
        case vaInt16:
            return r_.i16();
        case vaInt32:
            return r_.i32();
        default:
            throw Error(kInvalidPropertyValue);
        }
    }

    int32_t readInteger() { return integerOfType(r_.u8()); }

    std::string readString() {
        switch (r_.u8()) {
        case vaString:
            return std::string(r_.shortString());
        case vaLString:
            return std::string(r_.bytes(r_.u32()));
        default:
            throw Error(kInvalidPropertyValue);
        }
    }

    bool readBoolean() {
        switch (r_.u8()) {
        case vaFalse:
            return false;
        case vaTrue:
            return true;
        default:
            throw Error(kInvalidPropertyValue);
        }
    }

    // A colour is either an integer of any of the three widths, taken as its raw value, or an
    // identifier looked up by name; an unknown identifier fails.
    TColor readColor() {
        uint8_t type = r_.u8();
        if (type != vaIdent) {
            return TColor(integerOfType(type));
        }
        std::optional<TColor> color = colorFromIdent(r_.shortString());
        if (!color) {
            throw Error(kInvalidPropertyValue);
        }
        return *color;
    }

    // The block is a 32-bit length, then a class name and that class's payload; an empty block or
    // an unknown class gives an empty picture, not an error.
    Picture readPictureData() {
        if (r_.u8() != vaBinary) {
            throw Error(kInvalidPropertyValue);
        }
        ByteReader block(r_.bytes(r_.u32()));
        if (block.atEnd()) {
            return Picture();
        }
        std::string_view className = block.shortString();
        if (sameText(className, "TBitmap")) {
            return Picture::readBitmapPayload(block.rest());
        }
        if (sameText(className, "TDIB")) {
            return Picture::readDibPayload(block.rest());
        }
        return Picture();
    }

    ByteReader r_;
    std::vector<PictureItemData>& items_;
};

// Skips the resource header and answers where the component stream starts.
size_t componentStreamStart(std::string_view file) {
    // The header starts with the 0xFF marker and the little-endian resource type 10, followed by a
    // zero-terminated name.
    if (file.size() < 3 || uint8_t(file[0]) != kResourceMarker ||
        (uint8_t(file[1]) | (uint8_t(file[2]) << 8)) != kRawDataResourceType) {
        throw Error(kInvalidStreamFormat);
    }
    std::string_view buffer = file.substr(0, kHeaderBufferSize);
    size_t nameEnd = buffer.find('\0', 3);
    if (nameEnd == std::string_view::npos) {
        // A missing terminator is a short read when the file ends before 79 bytes, otherwise an
        // invalid format.
        throw Error(buffer.size() < kHeaderBufferSize ? kStreamReadError : kInvalidStreamFormat);
    }
    // For example, a name ending at byte 12 puts the stream at 12 + 1 + 6 = 19.
    size_t start = nameEnd + 1 + 6; // memory flags and stream length, not used
    if (start > file.size()) {
        throw Error(kStreamReadError);
    }
    return start;
}

} // namespace

// Items are appended to what the vector already holds; the component stream must begin right after
// the header.
void readPictureCollection(std::string_view fileBytes, std::vector<PictureItemData>& items) {
    size_t start = componentStreamStart(fileBytes);
    CollectionReader(fileBytes.substr(start), items).readComponent();
}

} // namespace quendra
