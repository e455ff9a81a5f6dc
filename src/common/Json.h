#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

// A small writer of one-line JSON, enough for state dumps. Strings given to it
// are the system's 8-bit text and are written as UTF-8.
class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    // Text that is UTF-8 already (a path of this machine), written as it is.
    JsonWriter& utf8Value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(int32_t number) { return value(int64_t(number)); }
    JsonWriter& value(uint32_t number) { return value(int64_t(number)); }
    JsonWriter& value(bool flag);
    JsonWriter& null();

    template <typename T> JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& str() const { return out_; }

  private:
    void separate();
    void quoted(std::string_view utf8);

    std::string out_;
    bool needComma_ = false;
};

} // namespace quendra
