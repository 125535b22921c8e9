#include "platform/graphics/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/graphics/SheetData.h"

int Texture::sheetWidth = 0;
int Texture::sheetHeight = 0;
int Texture::sheetCount = 0;

Frame Frame::white;

namespace {
// Starts at 1: a kept look-up of generation 0 was never made.
std::atomic<std::uint32_t> tablesGeneration{1};
std::vector<std::unique_ptr<Texture>> ownedTextures;
std::vector<std::unique_ptr<AnimationSet>> ownedSets;
// One flag per possible sheet, so that a mark never races with the table
// that holds it being made or resized.
std::atomic<bool> wantedSheets[kMostSheets];
// One past the highest sheet ever marked since the tables were last cleared:
// a sheet may be marked while no tables (or smaller ones) are loaded, and
// its mark must not outlive them.
std::atomic<int> markedSheetsEnd{0};
}  // namespace

void MarkSheetWanted(int sheet) {
    if (sheet < 0 || sheet >= kMostSheets) return;
    std::atomic<bool>& flag = wantedSheets[sheet];
    for (int end = markedSheetsEnd.load(std::memory_order_relaxed);
         end <= sheet && !markedSheetsEnd.compare_exchange_weak(end, sheet + 1, std::memory_order_acq_rel);) {}
    // Marked once: a frame queued every frame only reads the flag. The first
    // mark sets the sheet decoding.
    if (!flag.load(std::memory_order_relaxed) && !flag.exchange(true, std::memory_order_acq_rel))
        DecodeWhenWanted(sheet);
}

bool SheetWanted(int sheet) {
    return sheet >= 0 && sheet < kMostSheets && wantedSheets[sheet].load(std::memory_order_acquire);
}

std::vector<GLTexture*> SheetList;
std::vector<Texture*> TextureList;
std::unordered_map<std::string, Texture*> TextureStringMap;
std::unordered_map<std::string, AnimationSet*> AnimationSetMap;
std::unordered_map<std::string, GLTexture*> TiledTexMap;
std::unordered_map<std::string, int> TiledSheetMap;

const AnimationSet* FindAnimationSet(const std::string& name) {
    auto it = AnimationSetMap.find(name);
    return it == AnimationSetMap.end() ? nullptr : it->second;
}

const Frame& FrameIn(const AnimationSet* set, int animation, int frame) {
    if (set == nullptr || animation < 0 || static_cast<size_t>(animation) >= set->animations.size())
        return Frame::white;
    const Animation& a = set->animations[static_cast<size_t>(animation)];
    if (frame < 0 || static_cast<size_t>(frame) >= a.size()) return Frame::white;
    const Frame& found = a[static_cast<size_t>(frame)];
    if (const Texture* t = FrameTexture(found)) MarkSheetWanted(t->sheet);
    return found;
}

const Frame& FrameMap(const std::string& set, int animation, int frame) {
    return FrameIn(FindAnimationSet(set), animation, frame);
}

std::uint32_t TablesGeneration() { return tablesGeneration.load(std::memory_order_acquire); }

const Frame& FrameOf(const char* set) {
    if (set == nullptr) set = "";
    // A text is known by its address and, as an address may be used again
    // for another text, by its letters (a name too long to keep is looked up
    // every time).
    struct Kept {
        const char* text = nullptr;
        char letters[32] = {};
        const Frame* frame = nullptr;
        std::uint32_t generation = 0;
    };
    // Two texts to a bucket: two texts drawn every frame whose addresses
    // fall in one bucket do not put each other out at every look-up.
    constexpr std::size_t kBuckets = 64;
    thread_local Kept kept[kBuckets][2];
    const auto address = reinterpret_cast<std::uintptr_t>(set);
    Kept* bucket = kept[(address * 0x9E3779B97F4A7C15ull >> 40) % kBuckets];
    Kept* k = bucket[0].text == set ? &bucket[0] : bucket[1].text == set ? &bucket[1] : nullptr;
    const std::uint32_t generation = TablesGeneration();
    if (k != nullptr && k->generation == generation && std::strncmp(k->letters, set, sizeof(Kept::letters)) == 0)
        return *k->frame;
    const Frame& found = FrameMap(set, 0, 0);
    if (std::strlen(set) < sizeof(Kept::letters)) {
        // A new address takes the bucket's first place; the older of the two goes.
        if (k == nullptr) {
            bucket[1] = bucket[0];
            k = &bucket[0];
        }
        k->text = set;
        std::strncpy(k->letters, set, sizeof k->letters);
        k->frame = &found;
        k->generation = generation;
    }
    return found;
}

const Texture* FrameTexture(const Frame& frame) {
    if (frame.texture < 0 || static_cast<size_t>(frame.texture) >= TextureList.size()) return nullptr;
    return TextureList[static_cast<size_t>(frame.texture)];
}

GLTexture* FindTiledTexture(const std::string& name) {
    auto it = TiledTexMap.find(name);
    if (it == TiledTexMap.end()) return nullptr;
    if (auto sheet = TiledSheetMap.find(name); sheet != TiledSheetMap.end()) MarkSheetWanted(sheet->second);
    return it->second;
}

Texture* AppendTexture(const Texture& record) {
    ownedTextures.push_back(std::make_unique<Texture>(record));
    TextureList.push_back(ownedTextures.back().get());
    return ownedTextures.back().get();
}

AnimationSet* EnterAnimationSet(AnimationSet&& set) {
    ownedSets.push_back(std::make_unique<AnimationSet>(std::move(set)));
    AnimationSet* s = ownedSets.back().get();
    AnimationSetMap[s->name] = s;
    tablesGeneration.fetch_add(1, std::memory_order_acq_rel);
    return s;
}

void ClearTextureTables() {
    SheetList.clear();
    TextureList.clear();
    TextureStringMap.clear();
    AnimationSetMap.clear();
    TiledTexMap.clear();
    TiledSheetMap.clear();
    ownedTextures.clear();
    ownedSets.clear();
    Frame::white = Frame{};
    const int marked = std::max(Texture::sheetCount, markedSheetsEnd.exchange(0, std::memory_order_acq_rel));
    for (int i = 0; i < marked && i < kMostSheets; ++i) wantedSheets[i].store(false, std::memory_order_relaxed);
    Texture::sheetWidth = Texture::sheetHeight = Texture::sheetCount = 0;
    tablesGeneration.fetch_add(1, std::memory_order_acq_rel);
}
