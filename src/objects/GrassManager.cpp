/*
 * Keeps two spatial indexes of grass blades for the "GrassManager" template. Each blade, passed in
 * through currentGrass and "AddGrass", goes into the hash tables of the one-unit cells around it
 * and into a flat array of coarse blocks near it. Behavior looks up each player's cell and runs
 * "Flatten" once per blade found there. GraphicsDraw runs "XGraphicsDraw" on the blades listed for
 * the camera's block. Load must build the four tables before anything is added: until Ready holds,
 * every handler and query does nothing or returns zero or null. Copy and Release keep each manager
 * the only owner of its tables.
 */
#include "objects/GrassManager.h"

#include <algorithm>

#include "objects/GameplayHooks.h"
#include "objects/PickupSupport.h"

namespace ObjectData::GrassManager {

namespace {

// Maps each bound variable id to its field in this template's Variables.
VariableOffsetTable table;

// The manager's copy gets the five words and then builds fresh tables in its "Load".
void Copy(Entity* copy, const Entity* source) {
    // The copied Variables still point at the source's tables. They are nulled before "Load"
    // because Load's Release would otherwise delete tables the source still uses.
    ConstructVariables<Variables>(copy, source);
    Variables& v = VariablesOf<Variables>(copy);
    v.grassBladeCount = nullptr;
    v.grassBlade = nullptr;
    v.grassBladeCountGraphics = nullptr;
    v.grassBladeGraphics = nullptr;
    copy->DoEvent("Load");
}

// Nulling after delete lets Release run twice, as Load then Unload do, without freeing anything
// twice.
void Release(Variables& v) {
    delete v.grassBladeCount;
    delete v.grassBlade;
    delete[] v.grassBladeCountGraphics;
    delete[] v.grassBladeGraphics;
    v.grassBladeCount = nullptr;
    v.grassBlade = nullptr;
    v.grassBladeCountGraphics = nullptr;
    v.grassBladeGraphics = nullptr;
}

// All four tables exist only between Load and Unload.
bool Ready(const Variables& v) {
    return v.grassBladeCount != nullptr && v.grassBlade != nullptr && v.grassBladeCountGraphics != nullptr &&
           v.grassBladeGraphics != nullptr;
}

// Writes blade into slot `count` of a table and counts it while below the limit.
void Put(std::vector<Entity*>& slots, std::uint32_t& count, std::uint32_t limit, Entity* blade) {
    // Grows the vector so that index count exists. Once count reaches limit, the count stops
    // rising and every later blade overwrites the same slot at index limit, which lies past the
    // range that Behavior and GraphicsDraw walk.
    if (slots.size() <= count) slots.resize(count + 1, nullptr);
    slots[count] = blade;
    if (count < limit) ++count;
}

// Clamps to [0, high].
int Clamp(int value, int high) { return std::clamp(value, 0, high); }

// Turns a unit coordinate into a block index. Units past either edge of the map fall into the edge
// blocks.
int BlockOf(int unit) { return Clamp(unit / kBlockUnits, kBlocks - 1); }

}  // namespace

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // Frees any tables left from an earlier Load, so a reload does not leak them.
    Release(v);
    v.grassBladeCount = new CellCounts();
    v.grassBlade = new CellSlots();
    // The trailing () zero-fills every block count. The BlockSlots start as empty vectors.
    v.grassBladeCountGraphics = new std::uint32_t[kBlocks * kBlocks]();
    v.grassBladeGraphics = new BlockSlots[kBlocks * kBlocks];
}

void Unload(Entity* self, Entity*) { Release(VariablesOf<Variables>(self)); }

void AddGrass(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    Entity* blade = v.currentGrass;
    if (blade == nullptr || !Ready(v)) return;
    const auto* at = FindVariable<D3DXVECTOR2>(blade, enum_position);
    if (at == nullptr) return;
    // Truncates toward zero, so both 0.5 and -0.5 become 0.
    const int px = static_cast<int>(at->x), py = static_cast<int>(at->y);

    // Registers the blade in its own cell and the eight around it, skipping those off the map. A
    // blade at (0.5, 7.9) gets px 0 and py 7, so column -1 is dropped and six cells remain.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = px + dx, y = py + dy;
            if (x < 0 || x >= kCells || y < 0 || y >= kCells) continue;
            const auto cell = static_cast<std::uint32_t>(y * kCells + x);
            Put((*v.grassBlade)[cell], (*v.grassBladeCount)[cell], kCellLimit, blade);
        }
    }

    // Registers the blade in every block met within 20 units left or right and 12 up or down.
    // BlockOf never decreases as its argument grows, so equal blocks come in runs, and comparing
    // each step with the previous one adds each block only once. A camera in any of those blocks
    // then draws the blade.
    for (int dx = -20; dx <= 20; ++dx) {
        const int column = BlockOf(px + dx);
        if (dx != -20 && column == BlockOf(px + dx - 1)) continue;
        for (int dy = -12; dy <= 12; ++dy) {
            const int row = BlockOf(py + dy);
            if (dy != -12 && row == BlockOf(py + dy - 1)) continue;
            const int block = row * kBlocks + column;
            Put(v.grassBladeGraphics[block], v.grassBladeCountGraphics[block], kBlockLimit, blade);
        }
    }
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (!Ready(v)) return;
    // A blade's "Flatten" weighs every player that touches it, so it runs
    // once a frame however many players stand in its cells: run once for
    // each of them, a blade among a crowd would bend as many times harder,
    // and the work would grow with the square of the players.
    std::vector<Entity*> flattened;
    // Looks up the sixteen player names, Player_0 to Player_15. A player without a position counts
    // as standing in cell (0, 0).
    for (int n = 0; n < 16; ++n) {
        Entity* player = self->GetMyObject(PlayerObjectName(n).c_str());
        if (player == nullptr) continue;
        const auto* at = FindVariable<D3DXVECTOR2>(player, enum_position);
        const int x = Clamp(at != nullptr ? static_cast<int>(at->x) : 0, kCells - 1);
        const int y = Clamp(at != nullptr ? static_cast<int>(at->y) : 0, kCells - 1);
        const auto cell = static_cast<std::uint32_t>(y * kCells + x);
        // A cell that has never had a blade has no count entry, and the player is skipped.
        const auto count = v.grassBladeCount->find(cell);
        if (count == v.grassBladeCount->end()) continue;
        const std::vector<Entity*>& slots = (*v.grassBlade)[cell];
        // Walks only the counted slots. flattened holds every blade already run this frame, so a
        // blade under two players still gets a single "Flatten".
        for (std::uint32_t i = 0; i < count->second; ++i) {
            Entity* blade = slots[i];
            if (std::find(flattened.begin(), flattened.end(), blade) != flattened.end()) continue;
            flattened.push_back(blade);
            Entity::_DoEvent("Flatten", blade, blade);
        }
    }
}

void GraphicsDraw(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    if (!Ready(v)) return;
    Entity* camera = self->GetMyObject("Camera");
    if (camera == nullptr) return;
    const auto* at = FindVariable<D3DXVECTOR2>(camera, enum_position);
    // Only the block holding the camera position is drawn. The wide window used in AddGrass is
    // what lets that block include blades around it.
    const int bx = BlockOf(at != nullptr ? static_cast<int>(at->x) : 0);
    const int by = BlockOf(at != nullptr ? static_cast<int>(at->y) : 0);
    const int block = by * kBlocks + bx;
    const std::vector<Entity*>& slots = v.grassBladeGraphics[block];
    for (std::uint32_t i = 0; i < v.grassBladeCountGraphics[block]; ++i)
        Entity::_DoEvent("XGraphicsDraw", slots[i], slots[i]);
}

std::uint32_t CellCount(Entity* manager, int x, int y) {
    const Variables& v = VariablesOf<Variables>(manager);
    // Off-map cells and an unloaded manager give 0.
    if (!Ready(v) || x < 0 || x >= kCells || y < 0 || y >= kCells) return 0;
    const auto found = v.grassBladeCount->find(static_cast<std::uint32_t>(y * kCells + x));
    return found != v.grassBladeCount->end() ? found->second : 0;
}

const Entity* CellSlot(Entity* manager, int x, int y, std::uint32_t slot) {
    const Variables& v = VariablesOf<Variables>(manager);
    if (!Ready(v) || x < 0 || x >= kCells || y < 0 || y >= kCells) return nullptr;
    const auto found = v.grassBlade->find(static_cast<std::uint32_t>(y * kCells + x));
    // Checks the slot against the vector's size, not the count, so the slot at index limit that
    // Put keeps overwriting can still be read here.
    if (found == v.grassBlade->end() || slot >= found->second.size()) return nullptr;
    return found->second[slot];
}

std::uint32_t BlockCount(Entity* manager, int bx, int by) {
    const Variables& v = VariablesOf<Variables>(manager);
    if (!Ready(v) || bx < 0 || bx >= kBlocks || by < 0 || by >= kBlocks) return 0;
    return v.grassBladeCountGraphics[by * kBlocks + bx];
}

const Entity* BlockSlot(Entity* manager, int bx, int by, std::uint32_t slot) {
    const Variables& v = VariablesOf<Variables>(manager);
    if (!Ready(v) || bx < 0 || bx >= kBlocks || by < 0 || by >= kBlocks) return nullptr;
    const BlockSlots& slots = v.grassBladeGraphics[by * kBlocks + bx];
    return slot < slots.size() ? slots[slot] : nullptr;
}

// Estimates the heap used by the tables. Each hash node is counted as its value, one link and one
// stored size_t, each bucket as one pointer, and every slot vector by its capacity times
// kSlotBytes. An unloaded manager gives 0.
std::size_t MemoryBytes(Entity* manager) {
    const Variables& v = VariablesOf<Variables>(manager);
    if (!Ready(v)) return 0;
    // A hash node holds its key and value and a link; each bucket is one pointer.
    constexpr std::size_t kNodeLink = sizeof(void*);
    std::size_t bytes = sizeof(CellCounts) + sizeof(CellSlots);
    bytes += v.grassBladeCount->bucket_count() * sizeof(void*) +
             v.grassBladeCount->size() * (sizeof(CellCounts::value_type) + kNodeLink + sizeof(std::size_t));
    bytes += v.grassBlade->bucket_count() * sizeof(void*) +
             v.grassBlade->size() * (sizeof(CellSlots::value_type) + kNodeLink + sizeof(std::size_t));
    for (const auto& [cell, slots] : *v.grassBlade) bytes += slots.capacity() * kSlotBytes;
    bytes += std::size_t{kBlocks} * kBlocks * (sizeof(std::uint32_t) + sizeof(BlockSlots));
    for (int block = 0; block < kBlocks * kBlocks; ++block)
        bytes += v.grassBladeGraphics[block].capacity() * kSlotBytes;
    return bytes;
}

void _Init(Object*& slot) {
    // Passing &Copy makes copies of a manager go through Copy, which gives each copy its own
    // tables.
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "GrassManager", table, &Copy);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Unload", &Unload);
    prototype->_AddEvent("AddGrass", &AddGrass);
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    const _DATA& p = *prototype;
    BindVariable(table, p, enum_grassBladeCount, v.grassBladeCount);
    BindVariable(table, p, enum_grassBlade, v.grassBlade);
    BindVariable(table, p, enum_grassBladeCountGraphics, v.grassBladeCountGraphics);
    BindVariable(table, p, enum_grassBladeGraphics, v.grassBladeGraphics);
    BindVariable(table, p, enum_currentGrass, v.currentGrass);
}

}  // namespace ObjectData::GrassManager
