// Animated GIFs made at test time by ImageMagick and gifsicle (installed by
// scripts/install-deps), played by the control through two passes and
// compared pixel by pixel with ImageMagick's own coalesced frames; frame
// delays, disposal methods and repeat counts against identify's reading.

#include "gif/GifImage.h"

#include "common/VirtualClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace quendra;

namespace {

const std::string kConvert = "/usr/bin/convert-im6.q16";
const std::string kIdentify = "/usr/bin/identify-im6.q16";
const std::string kGifsicle = "/usr/bin/gifsicle";

// Frames drawn by ImageMagick on a 60 x 40 canvas. Each source is a set of
// arguments for convert ahead of the output name.
struct Source {
    const char* name;
    const char* frames;
};

const Source kSources[] = {
    // Shapes on transparent frames that stay (disposal none): the second pass
    // must start from a cleared picture again.
    {"stay", "-size 60x40 -dispose none -delay 10 "
             "xc:none -fill red -draw 'rectangle 5,5 25,25' "
             "\\( xc:none -fill blue -draw 'rectangle 30,10 50,30' \\) "
             "-delay 25 \\( xc:none -fill lime -draw 'circle 30,20 40,20' \\) "
             "-delay 4 \\( -size 20x10 xc:yellow -repage +35+25 \\) -loop 0"},
    // Sprites cleared to the background after their frame.
    {"cleared", "-size 60x40 -dispose background -delay 12 "
                "xc:none -fill red -draw 'circle 15,15 25,15' "
                "\\( -size 24x16 xc:none -fill blue -draw 'rectangle 2,2 20,12' -repage +30+20 \\) "
                "\\( -size 60x40 xc:none -fill magenta -draw 'polygon 5,35 30,5 55,35' \\) "
                "-loop 0"},
    // An opaque backdrop that stays, then sprites that restore what they covered.
    {"restored",
     "-size 60x40 -dispose none -delay 20 gradient:navy-orange "
     "-dispose previous -delay 8 "
     "\\( -size 20x20 xc:none -fill white -draw 'circle 10,10 18,10' -repage +5+10 \\) "
     "\\( -size 20x20 xc:none -fill white -draw 'circle 10,10 18,10' -repage +20+12 \\) "
     "\\( -size 20x20 xc:none -fill red -draw 'rectangle 0,0 19,19' -repage +38+15 \\) "
     "-loop 0"},
    // Opaque frames of many colours (a table of their own each), partly
    // covering, with a repeat count.
    {"colourful", "-size 60x40 -delay 7 gradient:red-blue "
                  "\\( -size 30x40 gradient:yellow-green -rotate 90 -repage +10+5 \\) "
                  "\\( -size 60x40 radial-gradient:white-black \\) "
                  "\\( -seed 7 -size 30x20 plasma:fractal -repage +25+15 \\) -loop 3"},
    // Every disposal in one file, on frames of varying transparency.
    {"mixed", "-size 60x40 -delay 6 -dispose none xc:none -fill teal "
              "-draw 'rectangle 0,0 59,39' -fill none -draw 'rectangle 10,10 49,29' "
              "-dispose background \\( -size 30x30 xc:none -fill red -draw 'circle 15,15 25,15' "
              "-repage +2+2 \\) "
              "-dispose previous \\( -size 30x20 xc:orange -repage +25+15 \\) "
              "-dispose none \\( -size 10x40 xc:none -fill white -draw 'line 5,0 5,39' "
              "-repage +50+0 \\) -loop 0"},
};

// A variant: how the tested file is made from a source's file.
struct Variant {
    const char* name;
    std::string command; // %in and %out stand for the files
};

std::vector<Variant> variants() {
    return {
        {"as ImageMagick writes it", "cp %in %out"},
        {"gifsicle -O1", kGifsicle + " -O1 %in -o %out"},
        {"gifsicle -O2", kGifsicle + " -O2 %in -o %out"},
        {"gifsicle -O3", kGifsicle + " -O3 %in -o %out"},
        {"gifsicle --interlace", kGifsicle + " --interlace %in -o %out"},
        {"gifsicle -O3 --interlace", kGifsicle + " -O3 --interlace %in -o %out"},
        {"ImageMagick -layers optimize", kConvert + " %in -coalesce -layers optimize -loop 0 %out"},
        {"ImageMagick -interlace line", kConvert + " %in -interlace line %out"},
    };
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

struct Output {
    int status;
    std::string output;
};

Output run(const std::string& command) {
    Output result{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, count);
    result.status = ::pclose(pipe);
    return result;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What ImageMagick makes of a file: the logical screen, each frame's delay in
// centiseconds and disposal name, its count of plays (0 for ever, 1 without a
// repeat block) and the coalesced frames as 8-bit RGBA.
struct Reference {
    int width = 0, height = 0;
    std::vector<int> delays;
    std::vector<std::string> disposals;
    int plays = 1;
    std::vector<std::string> frames;
};

// `transparentScreen` reads every frame with an alpha channel, so that the
// part of the logical screen no frame has covered yet stays transparent, as
// browsers and the control show it; without it ImageMagick fills that part
// with the file's background colour when frame 1 is opaque.
Reference imageMagickReading(const std::filesystem::path& gif, bool transparentScreen = true) {
    Reference r;
    const Output identify = run(kIdentify + " -format '%W %H %T %D\\n' '" + gif.string() + "'");
    EXPECT_EQ(identify.status, 0) << identify.output;
    std::istringstream lines(identify.output);
    std::string disposal;
    int delay;
    while (lines >> r.width >> r.height >> delay >> disposal) {
        r.delays.push_back(delay);
        r.disposals.push_back(disposal);
    }
    const Output verbose = run(kIdentify + " -verbose '" + gif.string() + "[0]'");
    if (const size_t at = verbose.output.find("Iterations: "); at != std::string::npos)
        r.plays = std::stoi(verbose.output.substr(at + 12));

    const auto raw = gif.parent_path() / (gif.stem().string() + ".rgba");
    const Output coalesce =
        run(kConvert + " '" + gif.string() + "'" + (transparentScreen ? " -alpha set" : "") +
            " -coalesce -depth 8 'RGBA:" + raw.string() + "'");
    EXPECT_EQ(coalesce.status, 0) << coalesce.output;
    const std::string bytes = readFile(raw);
    const size_t frameBytes = size_t(r.width) * size_t(r.height) * 4;
    for (size_t at = 0; frameBytes > 0 && at + frameBytes <= bytes.size(); at += frameBytes)
        r.frames.push_back(bytes.substr(at, frameBytes));
    return r;
}

// The picture as the control shows it at one frame change.
struct Shown {
    int frame;
    int width;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask;
};

// Plays a file in a looping control until `count` frames have been shown.
std::vector<Shown> play(const std::filesystem::path& gif, size_t count) {
    VirtualClock clock;
    TGIFImage control(clock);
    control.Animate = true;
    control.Loop = true;
    std::vector<Shown> shown;
    control.OnRepaint = [&](GifRepaint) {
        if (control.HasPicture()) {
            const GifComposite& c = *control.Composite();
            shown.push_back({control.ShownFrame(), c.width(), c.pixels(), c.mask()});
        }
        control.paintHappened();
    };
    if (!control.LoadGif(gif))
        return {};
    for (int step = 0; step < 100000 && shown.size() < count; ++step)
        clock.advance(10);
    return shown;
}

// Pixels of the picture that differ from ImageMagick's frame, in the part
// both cover. A pixel ImageMagick leaves transparent must be transparent;
// a picture without transparent frames keeps no mask, and there it must be
// black, as the control's cleared picture is.
int differingPixels(const Shown& ours, const std::string& theirs, int width, int height,
                    std::string& first) {
    if (ours.width < width || ours.pixels.size() < size_t(ours.width) * size_t(height)) {
        first = "a picture smaller than ImageMagick's";
        return width * height;
    }
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(theirs.data()) +
                            (size_t(y) * size_t(width) + size_t(x)) * 4;
            const size_t at = size_t(y) * size_t(ours.width) + size_t(x);
            const bool oursOpaque = ours.mask.empty() || ours.mask[at] != 0;
            const uint32_t oursColour = ours.pixels[at] & 0xFFFFFF;
            const uint32_t theirsColour = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            bool same;
            if (p[3] == 0)
                same = ours.mask.empty() ? oursColour == 0 : !oursOpaque;
            else
                same = p[3] == 255 && oursOpaque && oursColour == theirsColour;
            if (!same && differing++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "(%d,%d): ImageMagick %02x%02x%02x alpha %d, ours %06x %s", x, y,
                              p[0], p[1], p[2], p[3], oursColour,
                              oursOpaque ? "opaque" : "transparent");
                first = text;
            }
        }
    }
    return differing;
}

std::string disposalName(int disposal) {
    static const char* const names[] = {"Undefined", "None", "Background", "Previous"};
    return disposal < 4 ? names[disposal] : "Unrecognized";
}

class ForeignGifs : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("foreign-gifs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const char* tool : {kConvert.c_str(), kIdentify.c_str(), kGifsicle.c_str()}) {
            if (::access(tool, X_OK) != 0)
                missingTool_ = std::string(tool) + " is missing: run scripts/install-deps";
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    void SetUp() override { ASSERT_TRUE(missingTool_.empty()) << missingTool_; }

    // Makes a source with ImageMagick; its path.
    static std::filesystem::path source(const Source& s) {
        const auto path = folder_ / (std::string(s.name) + ".gif");
        if (!std::filesystem::exists(path)) {
            const Output made = run(kConvert + " " + s.frames + " '" + path.string() + "'");
            EXPECT_EQ(made.status, 0) << s.name << ": " << made.output;
        }
        return path;
    }

    // Makes a variant of a source; its path.
    static std::filesystem::path variant(const Source& s, size_t index, const Variant& v) {
        const auto in = source(s);
        const auto out = folder_ / (std::string(s.name) + "-" + std::to_string(index) + ".gif");
        const Output made = run(replaced(replaced(v.command, "%in", "'" + in.string() + "'"),
                                         "%out", "'" + out.string() + "'"));
        EXPECT_EQ(made.status, 0) << v.name << ": " << made.output;
        return out;
    }

    // Plays the file through two passes and a third frame 1, and compares each
    // frame with ImageMagick's.
    static void expectFramesLikeImageMagick(const std::filesystem::path& gif) {
        const Reference r = imageMagickReading(gif);
        ASSERT_FALSE(r.frames.empty()) << "ImageMagick read no frames";
        const size_t n = r.frames.size();
        // A frame count other than ImageMagick's shows as frames out of turn.
        const std::vector<Shown> shown = play(gif, 2 * n + 1);
        ASSERT_EQ(shown.size(), 2 * n + 1);
        for (size_t i = 0; i < shown.size(); ++i) {
            const size_t frame = i % n;
            EXPECT_EQ(shown[i].frame, int(frame + 1));
            std::string first;
            const int differing =
                differingPixels(shown[i], r.frames[frame], r.width, r.height, first);
            EXPECT_EQ(differing, 0) << "pass " << i / n + 1 << ", frame " << frame + 1 << ": "
                                    << differing << " pixels differ, first at " << first;
        }
    }

    static inline std::filesystem::path folder_;
    static inline std::string missingTool_;
};

} // namespace

TEST_F(ForeignGifs, EveryPassShowsTheFramesImageMagickCoalesces) {
    for (const Source& s : kSources) {
        const std::vector<Variant> all = variants();
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(std::string(s.name) + ", " + all[i].name);
            expectFramesLikeImageMagick(variant(s, i, all[i]));
        }
    }
}

TEST_F(ForeignGifs, SizeDelaysDisposalsAndRepeatCountReadAsImageMagickReadsThem) {
    for (const Source& s : kSources) {
        const std::vector<Variant> all = variants();
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(std::string(s.name) + ", " + all[i].name);
            const auto gif = variant(s, i, all[i]);
            const Reference r = imageMagickReading(gif);
            const auto picture = decodeGif(readFile(gif));
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->width, r.width);
            EXPECT_EQ(picture->height, r.height);
            // ImageMagick counts plays: the repeat block's value and one more,
            // 0 staying "for ever"; a file without the block plays once.
            EXPECT_EQ(picture->repeatCount, r.plays <= 1 ? r.plays : r.plays - 1);
            ASSERT_EQ(picture->frames.size(), r.delays.size());
            for (size_t f = 0; f < r.delays.size(); ++f) {
                EXPECT_EQ(picture->frames[f].delay, r.delays[f] * 10) << "frame " << f + 1;
                EXPECT_EQ(disposalName(picture->frames[f].disposal), r.disposals[f])
                    << "frame " << f + 1;
            }
        }
    }
}

// Where the control deliberately shows a file otherwise than ImageMagick does.
TEST_F(ForeignGifs, DeliberateDifferencesFromImageMagick) {
    const std::vector<Variant> all = variants();
    const auto byName = [&](const Source& s, const std::string& name) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (name == all[i].name)
                return variant(s, i, all[i]);
        }
        throw std::runtime_error("no variant " + name);
    };
    const Source& stay = kSources[0];
    const Source& cleared = kSources[1];
    const Source& colourful = kSources[3];

    {
        SCOPED_TRACE("the logical screen before any frame covers it");
        // ImageMagick's plain coalescing fills it with the file's background
        // colour when frame 1 is opaque; the control starts from the cleared
        // picture (transparent, black) as browsers do, so the banner's black
        // panel shows there. Its frame 1 here covers 5..25 x 5..25 only, on a
        // background colour of red.
        const auto gif = byName(stay, "ImageMagick -layers optimize");
        const Reference plain = imageMagickReading(gif, false);
        ASSERT_FALSE(plain.frames.empty());
        EXPECT_EQ(plain.frames[0].substr(0, 4), std::string("\xff\x00\x00\xff", 4));
        const std::vector<Shown> shown = play(gif, 1);
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_FALSE(shown[0].mask.empty());
        EXPECT_EQ(shown[0].mask[0], 0);
    }
    {
        SCOPED_TRACE("a frame beyond the logical screen");
        // ImageMagick cuts frames to the logical screen; the control enlarges
        // the picture to hold every frame whole. Within the screen both agree.
        std::string bytes = readFile(source(stay));
        bytes.replace(6, 4, std::string("\x28\x00\x1e\x00", 4)); // 40 x 30
        const auto gif = folder_ / "stay-small-screen.gif";
        std::ofstream(gif, std::ios::binary) << bytes;
        const Reference r = imageMagickReading(gif);
        EXPECT_EQ(r.width, 40);
        EXPECT_EQ(r.height, 30);
        const auto picture = decodeGif(bytes);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 60);
        EXPECT_EQ(picture->height, 40);
        expectFramesLikeImageMagick(gif);
    }
    {
        SCOPED_TRACE("disposal methods 4 to 7");
        // Undefined in the format. ImageMagick leaves such a frame standing;
        // the control's rule clears it like disposal 2. So such a file plays
        // as ImageMagick plays it with disposal 2.
        for (int disposal = 4; disposal <= 7; ++disposal) {
            const Variant undefined{"undefined disposal", kGifsicle + " --disposal " +
                                                              std::to_string(disposal) +
                                                              " %in -o %out"};
            const auto gif = variant(cleared, 100 + size_t(disposal), undefined);
            const Reference r = imageMagickReading(gif);
            EXPECT_EQ(r.disposals.front(), "Unrecognized");
            const Variant background{"disposal 2",
                                     kGifsicle + " --disposal background %in -o %out"};
            const auto asBackground = variant(cleared, 99, background);
            const Reference expected = imageMagickReading(asBackground);
            EXPECT_NE(r.frames, expected.frames);
            const std::vector<Shown> shown = play(gif, 2 * expected.frames.size());
            ASSERT_EQ(shown.size(), 2 * expected.frames.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                std::string first;
                EXPECT_EQ(differingPixels(shown[i], expected.frames[i % expected.frames.size()],
                                          expected.width, expected.height, first),
                          0)
                    << "disposal " << disposal << ", frame " << i + 1 << ": " << first;
            }
        }
    }
    {
        SCOPED_TRACE("the count of plays");
        // A repeat block's value N plays N + 1 times in ImageMagick and in
        // browsers; the control's rule counts N as the number of plays.
        const auto gif = byName(colourful, "as ImageMagick writes it");
        const Reference r = imageMagickReading(gif);
        EXPECT_EQ(r.plays, 3);
        VirtualClock clock;
        TGIFImage control(clock);
        control.Animate = true;
        control.OnRepaint = [&](GifRepaint) { control.paintHappened(); };
        int wraps = 0;
        control.OnWrapAnimation = [&] { ++wraps; };
        ASSERT_TRUE(control.LoadGif(gif));
        EXPECT_EQ(control.RepeatCount(), 2);
        clock.advance(60000);
        EXPECT_TRUE(control.AnimationEnded());
        EXPECT_EQ(wraps, 2);
    }
}
