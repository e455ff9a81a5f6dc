/*
 * Keeps an ordered list of named pictures and turns each one into a drawable surface cut into a
 * grid of patterns. An item becomes ready once its list's screen is initialised, through
 * Initialize, LoadListFile or PrepareItem itself. PrepareItem then loads the picture into a fresh
 * surface and records the grid that PatternAt and DrawItem read, and Finalize drops both the
 * surfaces and the readiness. Items keep a reference to their list, which they use for index
 * lookups and for name stamps taken from the list's counter, so FindIndex can prefer the name
 * given most recently. Loading and saving go through PictureItemData copies of the items.
 */
#include "gfx/ImageList.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "common/Text.h"
#include "gfx/DxDraw.h"
#include "gfx/LoadImage.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace quendra {

// Taking a fresh stamp here means an item added or loaded later wins a name lookup over an earlier
// item with the same name.
TPictureCollectionItem::TPictureCollectionItem(TDXImageList& list, const PictureItemData& data)
    : list_(list), name_(data.name), nameStamp_(list.nextNameStamp()), picture_(data.picture),
      patternWidth_(data.patternWidth), patternHeight_(data.patternHeight),
      skipWidth_(data.skipWidth), skipHeight_(data.skipHeight), systemMemory_(data.systemMemory),
      transparent_(data.transparent), transparentColor_(data.transparentColor) {}

TPictureCollectionItem::~TPictureCollectionItem() = default;

int TPictureCollectionItem::Index() const {
    return list_.IndexOf(*this);
}

void TPictureCollectionItem::setName(std::string_view name) {
    name_ = std::string(name);
    // The new stamp makes this item the one FindIndex returns for the name, even when an older
    // item already carries that name.
    nameStamp_ = list_.nextNameStamp();
}

void TPictureCollectionItem::setTransparentColor(TColor color) {
    if (color == transparentColor_) {
        return;
    }
    transparentColor_ = color;
    // Only an existing surface is re-keyed; without one, the colour is applied at the next
    // PrepareItem.
    if (surface_) {
        surface_->setTransparentKey(ColorMatch(color));
    }
}

int32_t TPictureCollectionItem::ItemWidth() const {
    // A pattern width of zero or less means the whole picture width.
    return patternWidth_ > 0 ? patternWidth_ : picture_.width();
}

int32_t TPictureCollectionItem::ItemHeight() const {
    return patternHeight_ > 0 ? patternHeight_ : picture_.height();
}

int TPictureCollectionItem::PatternCount() const {
    // An unprepared item reports no patterns, so PatternAt rejects every index.
    if (!Prepared()) {
        return 0;
    }
    return int(std::min<int64_t>(grid_.columns * grid_.rows, std::numeric_limits<int>::max()));
}

std::optional<TPattern> TPictureCollectionItem::PatternAt(int index) const {
    if (index < 0 || index >= PatternCount()) {
        return std::nullopt;
    }
    // Patterns run row by row: with 3 columns, index 7 is column 1, row 2, so its rectangle starts
    // at (cellWidth, 2 x cellHeight).
    int64_t column = index % grid_.columns;
    int64_t row = index / grid_.columns;
    // A grid never places a pattern past the picture's edge, so positions fit.
    return TPattern{surface_.get(),
                    Bounds(int32_t(column * grid_.cellWidth), int32_t(row * grid_.cellHeight),
                           grid_.patternWidth, grid_.patternHeight)};
}

namespace {
// Cells that fit along one side of the picture; a cell of no or negative size
// gives none rather than a division by zero or patterns running backwards.
int64_t cellsAlong(int64_t pictureSize, int64_t skip, int64_t cellSize) {
    // The skip is added to the picture size because the last cell needs no trailing gap: a
    // 100-pixel picture with 30-pixel patterns and a skip of 5 has 35-pixel cells, and (100 + 5) /
    // 35 = 3 columns, at 0, 35 and 70, the last ending at 100.
    if (cellSize <= 0) {
        return 0;
    }
    return std::max<int64_t>(0, (pictureSize + skip) / cellSize);
}
} // namespace

void TPictureCollectionItem::PrepareItem() {
    // An empty picture leaves any earlier surface and grid in place.
    if (picture_.empty()) {
        return;
    }
    // An item that is not yet ready becomes ready only when the screen is initialised; otherwise
    // the call returns before anything is discarded.
    if (!ready_) {
        if (!list_.screenInitialized()) {
            return;
        }
        ready_ = true;
    }
    // The old surface and grid go first, so the item stays unprepared if building the new surface
    // throws.
    discardSurfaces();

    int32_t pw = ItemWidth();
    int32_t ph = ItemHeight();
    int32_t w = picture_.width();
    int32_t h = picture_.height();
    // A cell is a pattern plus its skip, computed in 64 bits so that adding a large skip cannot
    // overflow.
    int64_t cw = int64_t(pw) + skipWidth_;
    int64_t ch = int64_t(ph) + skipHeight_;

    auto surface = std::make_unique<TDrawSurface>();
    surface->setSystemMemory(systemMemory_);
    LoadImage(*surface, picture_);
    // The key is set after LoadImage because recreating the surface's storage resets it.
    surface->setTransparentKey(ColorMatch(transparentColor_));

    Grid grid;
    grid.patternWidth = pw;
    grid.patternHeight = ph;
    // A pattern as large as the picture is always one cell, whatever the skips; for example, a
    // skip of -64 on a 64-pixel picture would otherwise give a zero-sized cell and no patterns.
    if (pw == w && ph == h) {
        grid.columns = grid.rows = 1;
        grid.cellWidth = w;
        grid.cellHeight = h;
    } else {
        grid.columns = cellsAlong(w, skipWidth_, cw);
        grid.rows = cellsAlong(h, skipHeight_, ch);
        grid.cellWidth = cw;
        grid.cellHeight = ch;
    }
    // The surface and the grid are replaced together, so PatternAt always reads a grid that
    // matches the surface.
    surface_ = std::move(surface);
    grid_ = grid;
}

void TPictureCollectionItem::DrawItem(TDrawSurface& dest, int32_t x, int32_t y,
                                      int patternIndex) const {
    if (auto pattern = PatternAt(patternIndex)) {
        DrawRect(dest, x, y, pattern->rect, pattern->surface, transparent_);
    }
}

void TPictureCollectionItem::discardSurfaces() {
    surface_.reset();
    grid_ = {};
}

void TPictureCollectionItem::releaseSurfaces() {
    discardSurfaces();
    // Clearing the ready flag makes PrepareItem wait for an initialised screen again.
    ready_ = false;
}

PictureItemData TPictureCollectionItem::data() const {
    PictureItemData data;
    data.name = name_;
    data.picture = picture_;
    data.patternWidth = patternWidth_;
    data.patternHeight = patternHeight_;
    data.skipWidth = skipWidth_;
    data.skipHeight = skipHeight_;
    data.systemMemory = systemMemory_;
    data.transparent = transparent_;
    data.transparentColor = transparentColor_;
    return data;
}

std::string describeItem(const TPictureCollectionItem* item) {
    if (item == nullptr) {
        return {};
    }
    if (!item->Name().empty()) {
        return item->List().Name() + ":" + item->Name();
    }
    return item->List().Name() + "[" + std::to_string(item->Index()) + "]";
}

TDXImageList::TDXImageList(std::string name, TDXDraw* dxDraw) : name_(std::move(name)) {
    setDXDraw(dxDraw);
}

TDXImageList::~TDXImageList() {
    setDXDraw(nullptr);
}

// The old screen is disconnected before the new one is connected; the destructor passes nullptr so
// that it only disconnects.
void TDXImageList::setDXDraw(TDXDraw* dxDraw) {
    if (dxDraw == dxDraw_) {
        return;
    }
    if (dxDraw_ != nullptr) {
        dxDraw_->disconnect(*this);
    }
    dxDraw_ = dxDraw;
    if (dxDraw_ != nullptr) {
        dxDraw_->connect(*this);
    }
}

TPictureCollectionItem& TDXImageList::ItemAt(int index) const {
    if (index < 0 || index >= Count()) {
        throw Error(messages::listIndexOutOfBounds(index));
    }
    return *items_[size_t(index)];
}

int TDXImageList::FindIndex(std::string_view name) const {
    int found = -1;
    uint64_t foundStamp = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TPictureCollectionItem& item = *items_[i];
        // The comparison is strictly greater; since stamps are unique, the most recently named
        // match wins.
        if (sameText(item.Name(), name) && (found < 0 || item.nameStamp_ > foundStamp)) {
            found = int(i);
            foundStamp = item.nameStamp_;
        }
    }
    return found;
}

int TDXImageList::IndexOf(const TPictureCollectionItem& item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &item) {
            return int(i);
        }
    }
    return -1;
}

TPictureCollectionItem& TDXImageList::Add() {
    return append(PictureItemData{});
}

TPictureCollectionItem& TDXImageList::append(const PictureItemData& data) {
    // make_unique cannot be used here because the item's constructor is private and reachable only
    // through friendship.
    items_.push_back(
        std::unique_ptr<TPictureCollectionItem>(new TPictureCollectionItem(*this, data)));
    return *items_.back();
}

void TDXImageList::Clear() {
    items_.clear();
}

void TDXImageList::LoadListFile(const DiscFileAccess& disc, std::string_view fileName) {
    // The file is read before Clear, so a failure to read it leaves the old items untouched.
    std::string bytes = disc.readFile(fileName);
    Clear();
    std::vector<PictureItemData> read;
    std::exception_ptr failure;
    try {
        readPictureCollection(bytes, read);
    } catch (...) {
        failure = std::current_exception();
    }
    for (const PictureItemData& data : read) {
        append(data);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The rethrow above skips this step, so a partly read list is left unprepared.
    if (screenInitialized()) {
        for (auto& item : items_) {
            item->markReady();
            item->PrepareItem();
        }
    }
}

std::vector<PictureItemData> TDXImageList::itemData() const {
    std::vector<PictureItemData> data;
    data.reserve(items_.size());
    for (const auto& item : items_) {
        data.push_back(item->data());
    }
    return data;
}

void TDXImageList::SaveListFile(const DiscFileAccess& disc, std::string_view fileName) const {
    writeDiscFileSafely(disc, fileName, writePictureCollection(itemData()));
}

void TDXImageList::SaveListFile(const std::filesystem::path& file) const {
    writeFileSafely(file, writePictureCollection(itemData()), file.string());
}

void TDXImageList::BuildPaletteTable() {
    std::vector<std::vector<TColor>> palettes;
    palettes.reserve(items_.size());
    // Palettes are gathered in item order, so the colours of earlier items get table entries
    // first.
    for (const auto& item : items_) {
        palettes.push_back(item->Picture().palette());
    }
    colorTable_ = buildPaletteTable(palettes);
}

bool TDXImageList::screenInitialized() const {
    return dxDraw_ != nullptr && dxDraw_->Initialized();
}

void TDXImageList::Initialize() {
    if (!screenInitialized()) {
        throw Error(formatMessage("%s cannot be initialized", {"TPictureCollection"}));
    }
    for (auto& item : items_) {
        item->markReady();
    }
}

void TDXImageList::Finalize() {
    for (auto& item : items_) {
        item->releaseSurfaces();
    }
}

void TDXImageList::prepareAllItems() {
    // Items that are not ready while the screen is uninitialised return from PrepareItem without a
    // surface.
    for (auto& item : items_) {
        item->PrepareItem();
    }
}

} // namespace quendra
