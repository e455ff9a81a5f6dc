// Writes an image-list file: resource header, then the component stream with
// the items' properties in their fixed order, each value in its smallest form.
#include "formats/ByteStream.h"
#include "formats/ColorIdents.h"
#include "formats/ComponentStream.h"
#include "formats/Picture.h"

namespace quendra {

namespace {

constexpr const char* kResourceName = "QUENDRAPICTURECOLLECTION";

class CollectionWriter {
  public:
    // The length field is written as 0 and then patched. It holds the byte count from the stream
    // signature to the end, so items can be written without knowing their size first.
    std::string write(const std::vector<PictureItemData>& items) {
        w_.u8(kResourceMarker);
        w_.u16(kRawDataResourceType);
        w_.bytes(kResourceName);
        w_.u8(0);
        w_.u16(kResourceMemoryFlags);
        size_t lengthAt = w_.size();
        w_.u32(0);
        size_t streamStart = w_.size();

        w_.bytes(kStreamSignature);
        w_.shortString(kCollectionComponentClass);
        w_.shortString("");
        w_.shortString("List");
        w_.u8(vaCollection);
        // Each item is framed by vaList before its properties and vaNull after them.
        for (const PictureItemData& item : items) {
            w_.u8(vaList);
            writeItem(item);
            w_.u8(vaNull);
        }
        w_.u8(vaNull); // end of the collection
        w_.u8(vaNull); // end of the component's properties
        w_.u8(vaNull); // end of its (empty) child list

        w_.patchU32(lengthAt, uint32_t(w_.size() - streamStart));
        return std::move(w_.str());
    }

  private:
    // Name, Picture.Data, SkipHeight and SkipWidth are left out when empty or 0. Every other
    // property is always written, even at its default.
    void writeItem(const PictureItemData& item) {
        if (!item.name.empty()) {
            w_.shortString("Name");
            writeString(item.name);
        }
        w_.shortString("PatternHeight");
        writeInteger(item.patternHeight);
        w_.shortString("PatternWidth");
        writeInteger(item.patternWidth);
        if (!item.picture.empty()) {
            w_.shortString("Picture.Data");
            writePictureData(item.picture);
        }
        if (item.skipHeight != 0) {
            w_.shortString("SkipHeight");
            writeInteger(item.skipHeight);
        }
        if (item.skipWidth != 0) {
            w_.shortString("SkipWidth");
            writeInteger(item.skipWidth);
        }
        w_.shortString("SystemMemory");
        w_.u8(item.systemMemory ? vaTrue : vaFalse);
        w_.shortString("Transparent");
        w_.u8(item.transparent ? vaTrue : vaFalse);
        w_.shortString("TransparentColor");
        writeColor(item.transparentColor);
    }

    // The smallest signed form that holds the value is chosen: 100 takes vaInt8 plus one byte, 300
    // and -129 take vaInt16, and 70000 takes vaInt32.
    void writeInteger(int32_t value) {
        if (value >= -128 && value <= 127) {
            w_.u8(vaInt8);
            w_.u8(uint8_t(value));
        } else if (value >= -32768 && value <= 32767) {
            w_.u8(vaInt16);
            w_.u16(uint16_t(value));
        } else {
            w_.u8(vaInt32);
            w_.i32(value);
        }
    }

    // Strings under 256 bytes use the short form. Longer ones use vaLString with a 32-bit length
    // and the raw bytes.
    void writeString(const std::string& s) {
        if (s.size() < 256) {
            w_.u8(vaString);
            w_.shortString(s);
        } else {
            w_.u8(vaLString);
            w_.u32(uint32_t(s.size()));
            w_.bytes(s);
        }
    }

    // A colour that has an identifier is written by that name. Any other colour is written as an
    // integer in its smallest form.
    void writeColor(TColor color) {
        if (std::optional<std::string_view> ident = identFromColor(color)) {
            w_.u8(vaIdent);
            w_.shortString(*ident);
        } else {
            writeInteger(int32_t(color));
        }
    }

    void writePictureData(const Picture& picture) {
        std::string className = picture.className();
        std::string payload = picture.writePayload();
        w_.u8(vaBinary);
        // The count covers 1 + name length + payload length, so "TBitmap" with a 1000-byte payload
        // gives 1008.
        w_.u32(uint32_t(1 + className.size() + payload.size()));
        w_.shortString(className);
        w_.bytes(payload);
    }

    ByteWriter w_;
};

} // namespace

// A new writer per call, so no bytes carry over between files.
std::string writePictureCollection(const std::vector<PictureItemData>& items) {
    return CollectionWriter().write(items);
}

} // namespace quendra
