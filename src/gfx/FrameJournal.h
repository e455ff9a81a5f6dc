#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quendra {

// The drawings of one frame into a surface, each named by a description of
// everything its pixels depend on (what it is, where, from which surface in
// which version, in which colours, with which text).
//
// Every repeatable drawing either sets a pixel to a value of its own (a copy
// from another surface, a plain fill, hard-edged text) or leaves it alone, so
// drawing a frame's list over what that same list drew gives what it drew
// already. A frame that draws exactly what the previous frame drew, over the
// pixels that frame left, therefore changes nothing: its drawings wait and are
// never run. The first drawing that departs from the previous frame runs every
// waiting one, in order, and from then on drawings run as they come.
class FrameJournal {
  public:
    using Drawing = std::function<void()>;

    bool recording() const { return recording_; }

    // Starts a frame; `pixelsAsLeft` tells whether the surface holds exactly
    // what the previous frame left.
    void begin(bool pixelsAsLeft);
    // A drawing of the open frame. One that is not `repeatable` (it blends
    // with what it draws over, or reads the surface it draws on) always runs.
    void draw(std::string description, Drawing drawing, bool repeatable);
    // Ends the frame, running what still waits when the frame departed from
    // the previous one at its end.
    void end();
    // Ends a frame cut short: what waits runs, and the next frame is not
    // compared with this one.
    void abandon();

  private:
    void depart();

    std::vector<std::string> previous_, current_;
    std::vector<Drawing> waiting_;
    bool previousKnown_ = false;
    bool recording_ = false;
    bool departed_ = false;
    bool repeatable_ = true;
};

// Appends the bytes of plain values and the characters of texts to a drawing's
// description.
class Description {
  public:
    explicit Description(char kind) : text_(1, kind) {}

    template <typename T> Description& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        text_.append(bytes, sizeof(T));
        return *this;
    }
    Description& operator<<(std::string_view text) {
        *this << text.size();
        text_.append(text);
        return *this;
    }

    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

} // namespace quendra
