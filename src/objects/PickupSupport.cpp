/*
 * Provides helpers shared by the pickup objects: sending their network messages, random numbers,
 * finding the local player and camera, view tests, and drawing calls. pickupNetwork holds two
 * function pointers that pickups call to send messages. By default they go through the match's
 * network engine, and ResetPickupNetwork puts those defaults back after they have been replaced.
 * The drawing helpers quietly do nothing when no buffer is current or a list or layer number is
 * out of range. Sprite sets are found by name through FrameOf.
 */
#include "objects/PickupSupport.h"

#include <cstdlib>

#include "framework/Entity.h"
#include "framework/VariableNames.h"
#include "framework/Variables.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "objects/GameplayHooks.h"
#include "platform/graphics/Buffer.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/Texture.h"

namespace {

// The match's network engine: the program's, or one a test gave the
// per-frame network update.
Networking::NetEngine& Net() { return EngineData::NetworkingUpdate::Target(); }

// Sends to every client with the same flags as SendToNewClient.
void SendAll(Networking::BaseNetMessage& message) { Net().PrivateSendNetMessage(message, true, false); }

void SendToNewClient(Networking::BaseNetMessage& message) {
    // Only the client that joined last is sent the message, as OnNewPlayer handlers need.
    Net().PrivateSendNetMessageToClient(Net().GetMostRecentClient(), message, true, false);
}

// constexpr, so the constinit variable below is filled at compile time and is ready before any
// dynamic initialiser uses it.
constexpr PickupNetwork Defaults() { return PickupNetwork{&SendAll, &SendToNewClient}; }

}  // namespace

constinit PickupNetwork pickupNetwork = Defaults();

// Puts both senders back to their defaults, undoing any replacement.
void ResetPickupNetwork() { pickupNetwork = Defaults(); }

namespace Pickups {

// Uses the low 10 bits of rand, so results run from 0 to 1023/1024 and never reach 1.
float RandomFraction() { return static_cast<float>(std::rand() & 1023) / 1024.0f; }

// The lowest bit of rand picks the sign: odd gives -1, even gives 1.
float RandomSign() { return (std::rand() & 1) != 0 ? -1.0f : 1.0f; }

// Looks up the local player's entity by the name LocalPlayerName returns; null when there is none.
Entity* LocalPlayer(const Entity* self) { return self->GetMyObject(LocalPlayerName().c_str()); }

bool CameraView(const Entity* self, float& x, float& y, float& halfWidth, float& halfHeight) {
    Entity* camera = self->GetMyObject("Camera");
    // False only when there is no Camera object. Missing position or scale fall back to the origin
    // and 1.
    if (camera == nullptr) return false;
    // The camera's position may be two or three floats; the first two are x and y.
    const auto* position = FindVariable<D3DXVECTOR2>(camera, enum_position);
    const float* scale = FindVariable<float>(camera, enum_scale);
    x = position != nullptr ? position->x : 0.0f;
    y = position != nullptr ? position->y : 0.0f;
    const float s = scale != nullptr ? *scale : 1.0f;
    halfHeight = 0.5f * s;
    // The view is scale tall and scale times aspect wide. For example, scale 18 with aspect 16/9
    // gives half sizes of 9 and 16.
    halfWidth = 0.5f * s * gameplayHooks.aspect();
    return true;
}

// A box test against the camera's view. halfW extends left and right, up extends above the point
// and down below it. With no camera it returns false, so callers draw nothing.
bool InView(const Entity* self, float x, float y, float halfW, float up, float down) {
    float cx = 0.0f, cy = 0.0f, hw = 0.0f, hh = 0.0f;
    if (!CameraView(self, cx, cy, hw, hh)) return false;
    // Touching edges count as in view, since every test uses >= or <=.
    return x + halfW >= cx - hw && x - halfW <= cx + hw && y + up >= cy - hh && y - down <= cy + hh;
}

const Frame& FirstFrame(const char* set) { return FrameOf(set); }

void AddTile(unsigned list, float x, float y, float z, float w, float h, float rotation, const char* set,
             std::uint32_t colour) {
    // Invalid lists and frames with no current buffer are dropped, not sent to the engine. The
    // colour's bits go through unchanged as an int.
    if (graphicsEngine.GetCurrentBuffer() == nullptr || list >= Buffer::tile_count) return;
    graphicsEngine.AddTile(list, x, y, z, w, h, rotation, FirstFrame(set), static_cast<int>(colour));
}

void AddFrameToLayer(unsigned layer, float x, float y, float z, float w, float h, float rotation, const char* set,
                     std::uint32_t colour) {
    // The same guards as AddTile, with the light layers' own limit.
    if (graphicsEngine.GetCurrentBuffer() == nullptr || layer >= Buffer::layer_count) return;
    graphicsEngine.AddFrameToLayer(layer, x, y, z, w, h, rotation, FirstFrame(set), static_cast<int>(colour));
}

void BindTileList(unsigned list, const char* set, const char* technique) {
    Buffer* buffer = graphicsEngine.GetCurrentBuffer();
    if (buffer == nullptr || list >= Buffer::tile_count) return;
    // A tiled texture of that name, else the sheet that holds the sprite set.
    GLTexture* texture = FindTiledTexture(set != nullptr ? set : "");
    if (texture == nullptr) {
        // When no tiled texture has that name, the texture behind the set's first frame is used.
        const Texture* record = FrameTexture(FirstFrame(set));
        texture = record != nullptr ? record->texture : nullptr;
    }
    // The slot is set even when both lookups fail, which leaves the list with a null texture.
    buffer->tileTexture[list] = texture;
    buffer->tileTechnique[list] = technique;
}

}  // namespace Pickups
