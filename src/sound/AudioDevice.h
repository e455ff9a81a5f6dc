#pragma once

#include <cstdint>

namespace quendra {

class Mixer;

// The sound output the core plays through: a device that pulls signed 16-bit
// samples from a mixer on its own thread.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Opens the output for 16-bit samples at exactly this rate and channel
    // count; false when there is no usable device.
    virtual bool open(uint32_t rate, uint16_t channels) = 0;
    // Begins pulling output from the mixer, which must outlive the device's
    // open period.
    virtual void start(Mixer& mixer) = 0;
    // Stops pulling and releases the device; once it returns the mixer is no
    // longer touched. Closing a device that is not open does nothing.
    virtual void close() = 0;
};

} // namespace quendra
