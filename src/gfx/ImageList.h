#pragma once

#include "formats/Color.h"
#include "formats/Picture.h"
#include "gfx/PaletteTable.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

class DiscFileAccess;
class TDXDraw;
class TDXImageList;

// One drawable cut of an item's picture: a rectangle of one of its surfaces.
struct TPattern {
    TDrawSurface* surface = nullptr;
    TRect rect;
};

// A named picture of an image list, cut into patterns of PatternWidth x
// PatternHeight. It draws only once prepared: its list's screen is initialised
// and PrepareItem has turned the picture into a surface.
class TPictureCollectionItem {
  public:
    TPictureCollectionItem(const TPictureCollectionItem&) = delete;
    TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;
    ~TPictureCollectionItem();

    TDXImageList& List() const { return list_; }
    int Index() const;

    const std::string& Name() const { return name_; }
    void setName(std::string_view name);

    const quendra::Picture& Picture() const { return picture_; }
    // Takes a copy; the item goes on drawing its old surfaces until PrepareItem.
    void setPicture(const quendra::Picture& picture) { picture_ = picture; }

    int32_t PatternWidth() const { return patternWidth_; }
    void setPatternWidth(int32_t value) { patternWidth_ = value; }
    int32_t PatternHeight() const { return patternHeight_; }
    void setPatternHeight(int32_t value) { patternHeight_ = value; }
    int32_t SkipWidth() const { return skipWidth_; }
    void setSkipWidth(int32_t value) { skipWidth_ = value; }
    int32_t SkipHeight() const { return skipHeight_; }
    void setSkipHeight(int32_t value) { skipHeight_ = value; }

    bool SystemMemory() const { return systemMemory_; }
    void setSystemMemory(bool value) { systemMemory_ = value; }
    bool Transparent() const { return transparent_; }
    void setTransparent(bool value) { transparent_ = value; }
    TColor TransparentColor() const { return transparentColor_; }
    // A new value re-keys every surface the item has; the same value touches nothing.
    void setTransparentColor(TColor color);

    int32_t ItemWidth() const;
    int32_t ItemHeight() const;

    bool Ready() const { return ready_; }
    bool Prepared() const { return ready_ && surface_ != nullptr; }
    int PatternCount() const;
    std::optional<TPattern> PatternAt(int index) const;

    void PrepareItem();
    // Draws one pattern with its top-left at (x, y); nothing when the item is
    // not prepared or the pattern does not exist.
    void DrawItem(TDrawSurface& dest, int32_t x, int32_t y, int patternIndex) const;

    // The screen's side: ready without surfaces, and back to unprepared.
    void markReady() { ready_ = true; }
    void releaseSurfaces();

    PictureItemData data() const;

  private:
    friend class TDXImageList;
    TPictureCollectionItem(TDXImageList& list, const PictureItemData& data);
    void discardSurfaces();

    // The pattern grid as it was when the item was last prepared.
    struct Grid {
        int64_t columns = 0;
        int64_t rows = 0;
        int64_t cellWidth = 0;
        int64_t cellHeight = 0;
        int32_t patternWidth = 0;
        int32_t patternHeight = 0;
    };

    TDXImageList& list_;
    std::string name_;
    uint64_t nameStamp_ = 0;
    quendra::Picture picture_;
    int32_t patternWidth_ = 0;
    int32_t patternHeight_ = 0;
    int32_t skipWidth_ = 0;
    int32_t skipHeight_ = 0;
    bool systemMemory_ = false;
    bool transparent_ = true;
    TColor transparentColor_ = 0;

    bool ready_ = false;
    std::unique_ptr<TDrawSurface> surface_;
    Grid grid_;
};

// "<list>:<item name>" for a named item, "<list>[<index>]" for an unnamed one,
// "" for none.
std::string describeItem(const TPictureCollectionItem* item);

// An ordered list of named pictures that draws for one screen.
class TDXImageList {
  public:
    explicit TDXImageList(std::string name, TDXDraw* dxDraw = nullptr);
    ~TDXImageList();
    TDXImageList(const TDXImageList&) = delete;
    TDXImageList& operator=(const TDXImageList&) = delete;

    const std::string& Name() const { return name_; }

    TDXDraw* DXDraw() const { return dxDraw_; }
    void setDXDraw(TDXDraw* dxDraw);

    int Count() const { return int(items_.size()); }
    // "List index out of bounds (%d)" outside 0..Count() - 1.
    TPictureCollectionItem& ItemAt(int index) const;
    // The item bearing the name (case ignored) whose name was assigned last; -1 if none.
    int FindIndex(std::string_view name) const;
    int IndexOf(const TPictureCollectionItem& item) const;

    // A new item with the defaults of a new item, at the end of the list.
    TPictureCollectionItem& Add();
    void Clear();

    // Replaces the items with those of an image-list file on the disc. Items
    // read before an error stay in the list and the error is rethrown; when
    // the screen is initialised the new items are prepared.
    void LoadListFile(const DiscFileAccess& disc, std::string_view fileName);
    // Writes every item to an image-list file, replacing it only once the
    // whole file is written; a disc image cannot be written.
    void SaveListFile(const DiscFileAccess& disc, std::string_view fileName) const;
    void SaveListFile(const std::filesystem::path& file) const;

    void BuildPaletteTable();
    const PaletteTable& ColorTable() const { return colorTable_; }

    // The screen's side of initialisation and tear-down.
    bool screenInitialized() const;
    // Marks every item ready; "TPictureCollection cannot be initialized" when
    // the screen is not initialised.
    void Initialize();
    void Finalize();
    void prepareAllItems();

  private:
    friend class TDXDraw;
    friend class TPictureCollectionItem;

    uint64_t nextNameStamp() { return ++nameStamps_; }
    TPictureCollectionItem& append(const PictureItemData& data);
    std::vector<PictureItemData> itemData() const;

    std::string name_;
    TDXDraw* dxDraw_ = nullptr;
    std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
    uint64_t nameStamps_ = 0;
    PaletteTable colorTable_{};
};

} // namespace quendra
