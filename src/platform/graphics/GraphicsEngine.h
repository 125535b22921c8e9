#pragma once
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Buffer.h"
#include "platform/graphics/Cover.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/Matrix.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/SceneFences.h"

struct Frame;
struct GLTexture;
class Object;
class TripleBuffer;

// Where the game image of the current window lies on screen, for the
// coordinate conversions: the displayed image's top-left corner and size in
// screen pixels, its aspect (width / height in game units) and the height of
// the render target.
struct GameArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float aspect = 1.0f;
    int renderHeight = 0;
    bool operator==(const GameArea&) const = default;
};

// The renderer. The game thread queues quads into the current buffer; the
// render thread owns the one GL context (made current on each window in
// turn) and draws every window's newest frame. What it does is a file each:
//
//   RenderLoop.cpp      the render thread: start, the turns (DrawAll), end
//   GraphicsDevice.cpp  the GL context, the effect, the quad geometry
//   DrawTargets.cpp     render targets, a window's surface, viewport, clears
//   SheetTextures.cpp   the sprite sheets' textures, loaded when wanted
//   StartupWindow.cpp   the start-up window and its pictures
//   FramePlan.cpp       the plan of a window's frame: the layer lists worth
//                       drawing, each layer's size, the layers holding nothing
//   FrameDrawing.cpp    a window's frame drawn: its layers, then its lists
//   DrawLists.cpp       one list drawn, quad by quad; parallax strips
//   QuadFitting.cpp     a quad shrunk to what its picture shows
//   CoveredParts.cpp    the parts of large quads that later quads cover or
//                       their pictures leave clear, not drawn
//   QuadBatch.cpp       quads batched per texture and streamed to GL
//   ChromeDrawing.cpp   the windows' chrome: a picture, the title's letters
//   GraphicsEngine.cpp  the engine itself, the pointer's pixels and game units
class GraphicsEngine {
public:
    enum { SHADER_FX = 0, SHADER_COUNT = 1 };
    // Quads of one texture drawn by one call, at most. Every quad's four
    // corners are streamed to GL in one vertex buffer, so a batch breaks only
    // when the texture changes or this many are queued (at least 60 a call).
    static constexpr unsigned QUADS_PER_BATCH = 2048;
    // Parallax strips drawn by one pass, at most (as many as the technique
    // reads).
    static constexpr unsigned kMaxStrips = 4;

    // One corner of a quad as streamed to GL: its place in game units (turned
    // by the quad's rotation), its texture coordinate, its corner of the unit
    // square (for techniques that shade by place in the quad) and the colour.
    struct QuadVertex {
        float x, y;
        float u, v;
        float cornerU, cornerV;
        std::uint8_t r, g, b, a;
    };

    GraphicsEngine() = default;
    ~GraphicsEngine();
    GraphicsEngine(const GraphicsEngine&) = delete;
    GraphicsEngine& operator=(const GraphicsEngine&) = delete;

    // Start-up thread: starts the render thread and waits until the device
    // exists and the textures are loaded. False when the device could not be
    // made (the render thread has then ended).
    bool FirstInit();
    // Waits for the render thread to end (after Quitting is set).
    void JoinRenderThread();
    std::thread& GetRenderThread() { return renderThread; }
    // The render thread's body has returned (or it never got a device).
    bool RenderThreadEnded() const { return renderThreadEnded.load(); }

    // The render thread's body.
    void Execute();
    // How many times a second the render thread draws every window; read
    // when the render thread starts. 60 for the game; test runs of the whole
    // program on software GL draw less often, so that two programs at once
    // leave the machine to their game frames.
    static void SetDrawRate(int perSecond);
    static int DrawRate();

    // Render thread: makes the GL context on the device window, the effect
    // and the quad geometry. False (after a message box) on failure.
    bool InitDX(int width, int height);
    // Render thread: releases every GL object of the engine and the context.
    void ReleaseDevice();
    // Device reset: the windows and triple buffers release and re-create
    // their targets, the effect and geometry are made again. GL never loses
    // its device; this stays callable for tests.
    void Reset();

    // The window the context is first made on (the start-up window).
    void SetDeviceWindow(SDL_Window* window) { deviceWindow = window; }
    SDL_Window* GetDeviceWindow() const { return deviceWindow; }
    SDL_GLContext GetContext() const { return context; }

    // One render turn over all windows; false when no window had a frame to draw.
    bool DrawAll();

    // Draws texture over the whole current viewport.
    void RenderTexture(GLTexture* texture, int width, int height, bool linear);
    void DrawTexture(GLTexture* texture);
    void DrawLinearTexture(GLTexture* texture);

    // Adds one quad to the batch, drawing the batch first when the texture
    // changes or it is full. A quad without texture is never drawn.
    void DrawGameFrame(float x, float y, float width, float height, float rotation, GLTexture* texture, float u,
                       float v, float du, float dv, int colour);
    void DrawFinalGameFrames();
    // Adds a strip's quads (the drawn buffer's corners) to the batch.
    void DrawStrip(const Plane2D& strip);
    // Draws the batched quads with the current technique.
    void DrawQuad(int shader);
    // Binds the quad geometry, sets worldViewProj from the view matrix and
    // resolution, and empties the batch.
    void SetTextures();

    // Draws frame 0 of animation 0 of a named animation set over the whole
    // viewport in a tint (white when the set is not loaded); the resolution
    // is left at 1.
    void DrawChromePicture(const std::string& set, std::uint32_t colour);
    void DrawChromeFrame(const Frame& frame, std::uint32_t colour);
    // The window title in the "default" font, letters height pixels high
    // from (left, top); nothing while that font is not loaded.
    void DrawChromeTitle(const std::string& title, int left, int top, int height);
    // A 1 by 1 white texture, for pictures the sheets do not hold.
    GLTexture* WhiteTexture() const { return whiteTexture; }

    // Render thread: the drawing target. A render target (nothing drawn and
    // false when it has no texture), or a window's own surface.
    bool SetRenderTarget(RenderTarget* target);
    void SetWindowTarget(SDL_Window* window, int width, int height);
    // Shows what was drawn on the window's surface.
    void Present(SDL_Window* window);
    // Viewport in target pixels, y from the top edge.
    void SetViewport(int x, int y, int width, int height);
    // Clears the viewport (only) to an ARGB colour, and the depth when asked.
    void Clear(std::uint32_t colour, bool depth);

    // Reads back the whole of a render target, RGBA, top row first.
    static bool ReadPixels(RenderTarget& target, std::uint8_t* rgba);

    // Coordinate conversion for the current window.
    void ScreenToGame(int px, int py, float& gx, float& gy) const;
    void GameToScreen(float gx, float gy, int& px, int& py) const;
    static void ScreenToGame(const GameArea& area, int px, int py, float& gx, float& gy);
    static void GameToScreen(const GameArea& area, float gx, float gy, int& px, int& py);
    // Supplies the current window's game area (set by the window layer).
    static GameArea (*currentGameArea)();

    static void ToggleFullscreen(Object* ignored);
    static bool FileIsType(const std::string& path, std::string& base, const char* extension);

    // Texture loading (render thread, once after the device exists): the
    // sheet data and a record for every sheet; a sheet's pixels go up when it
    // is first wanted (the start of a render turn), or at the latest when it
    // is first drawn.
    void LoadTextures();
    // Takes every sheet's pixels off the device (render thread, with the
    // device); the records and tables stay for whoever still reads them, and
    // a sheet drawn again loads again.
    void FreeTextures();
    // Render thread: uploads the sheets marked wanted that are not up yet;
    // how many. LoadWanted waits for all of them; LoadReady starts their
    // decoding and uploads only those already decoded (LoadWantedSheets,
    // LoadReadySheets).
    int LoadWanted();
    int LoadReady();
    // Render thread: a sheet's texture that is still waiting for its pixels
    // gets them now (at worst a one-time pause, never a wrong picture).
    void Upload(GLTexture* texture) {
        if (texture && texture->pending) LoadPending(texture);
    }
    static GLTexture* CreateTexture(int width, int height, const void* rgba, bool mipmaps);
    // Notes where a texture's picture (width x height RGBA8, top row first)
    // is wholly opaque and where it is clear, so that its quads may hide what
    // lies under them and are drawn only where they can show; the sheets are
    // noted as they load.
    static void KnowOpaqueParts(GLTexture* texture, int width, int height, const void* rgba);
    GLTexture* LoadATexture(const std::string&) { return nullptr; }

    // Queueing into the current buffer (game thread).
    void AddFrame(float x, float y, float z, float w, float h, float r, Frame const& frame, int colour) {
        currentBuffer->AddFrame(x, y, z, w, h, r, frame, colour);
    }
    void AddFrame(float x, float y, float z, float w, float h, float r, unsigned int layer, int colour) {
        currentBuffer->AddFrame(x, y, z, w, h, r, layer, colour);
    }
    void AddFrame(float x, float y, float z, float w, float h, float r, GLTexture* texture, float u, float v, float du,
                  float dv, int colour) {
        currentBuffer->AddFrame(x, y, z, w, h, r, texture, u, v, du, dv, colour);
    }
    void AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r, Frame const& frame,
                         int colour) {
        currentBuffer->AddFrameToLayer(layer, x, y, z, w, h, r, frame, colour);
    }
    void AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r,
                         unsigned int sourceLayer, int colour) {
        currentBuffer->AddFrameToLayer(layer, x, y, z, w, h, r, sourceLayer, colour);
    }
    void AddFrameToLayer(unsigned int layer, float x, float y, float z, float w, float h, float r, GLTexture* texture,
                         float u, float v, float du, float dv, int colour) {
        currentBuffer->AddFrameToLayer(layer, x, y, z, w, h, r, texture, u, v, du, dv, colour);
    }
    void AddBackground(float x, float y, float z, float w, float h, float r, Frame const& frame, int colour) {
        currentBuffer->AddBackground(x, y, z, w, h, r, frame, colour);
    }
    void AddBackground(float x, float y, float z, float w, float h, float r, unsigned int layer, int colour) {
        currentBuffer->AddBackground(x, y, z, w, h, r, layer, colour);
    }
    void AddBackground(float x, float y, float z, float w, float h, float r, GLTexture* texture, float u, float v,
                       float du, float dv, int colour) {
        currentBuffer->AddBackground(x, y, z, w, h, r, texture, u, v, du, dv, colour);
    }
    void AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, Frame const& frame,
                 int colour) {
        currentBuffer->AddTile(index, x, y, z, w, h, r, frame, colour);
    }
    void AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, unsigned int layer,
                 int colour) {
        currentBuffer->AddTile(index, x, y, z, w, h, r, layer, colour);
    }
    void AddTile(unsigned int index, float x, float y, float z, float w, float h, float r, GLTexture* texture, float u,
                 float v, float du, float dv, int colour) {
        currentBuffer->AddTile(index, x, y, z, w, h, r, texture, u, v, du, dv, colour);
    }

    Buffer* GetCurrentBuffer() const { return currentBuffer; }
    void SetCurrentBuffer(Buffer* buffer) { currentBuffer = buffer; }
    Effect& GetShader(int index = SHADER_FX) { return pShader[index]; }

    bool IsReady() const { return ready.load(); }
    void ReplaceInitialWindowFlag() { initialWindowReplaced.store(true); }
    bool InitialWindowReplaced() const { return initialWindowReplaced.load(); }

    // The start-up window (main thread): a window of the given size centred
    // on the primary screen showing the start-up pictures, and the hidden
    // window the render thread makes its context on. False after a message
    // box when either cannot be made.
    bool InitWindow(int width, int height);
    bool InitInitialWindow() { return InitWindow(400, 300); }
    bool ShowInitialWindow();
    // Main thread, every 100 ms during start-up: events, and the picture of
    // the moment (a new one every half second).
    void HandleInitialWindow();
    // Game thread, before its first state: closes the start-up window
    // (through the window thread) and lets the render thread draw.
    void ReplaceInitialWindow();
    SDL_Window* GetInitialWindow() const { return initialWindow; }
    // Which start-up picture shows at a time in milliseconds.
    static int InitialPictureAt(std::uint32_t ms) { return static_cast<int>((ms / 500) % 3); }

    // Draw calls issued since the counter was last reset (render thread).
    std::uint64_t drawCalls = 0;
    // Times drawing moved to another target (a render target or a window)
    // since the counter was last reset, the first target of a turn
    // included. On software GL each move ends the scene being drawn, and
    // the render thread waits while the rasteriser's threads draw it.
    std::uint64_t targetSwitches = 0;

    // The savings that leave the picture as it is; the benchmarks turn each
    // over alone to show what it saves. Those that measured as a gain are on
    // by default. Drawing a backdrop's strips in one pass is off: on software
    // GL it measured as no gain (a few percent more processor time in the
    // play level and the first built-in level), as the strips, cut to their
    // visible rows, overlap little and the pass that reads several costs
    // about what the passes it replaces do.
    struct Savings {
        bool fitQuads = true;           // quads shrunk to what their pictures show
        bool smallLight = true;         // a layer only light is drawn into at a fraction of the window's size
        bool skipUnreadLayers = true;   // layer lists nothing reads are not drawn
        bool stackStrips = false;       // parallax strips over the same columns drawn in one pass
        bool skipBlankLayers = true;    // quads showing a layer that holds nothing are not drawn
        bool skipCovered = true;        // large quads are not drawn where later opaque quads cover them
        bool skipClear = true;          // nor where their own pictures are clear
        bool drawnPartOnly = true;      // a layer is cleared, and shown, only where it was drawn into
        bool waitForLayers = true;      // the window's drawing waits for its layers alone, see WaitForLayers
        bool depthOnlyWhenRead = true;  // depth is cleared and written only in a frame where a list reads it
        // The window's width and height over those a small light layer is
        // drawn at (4: a sixteenth of the pixels).
        int lightDivisor = 4;
        // The side of the cells covers are found in, in pixels.
        int coverCell = CoverGrid::kCell;
    } savings;

    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float cameraScale = 1.0f;
    D3DXMATRIX view;
    float resolution = 1.0f;

private:
    // Draws one window's newest frame into its render target; false when the
    // window had nothing to draw or its targets are missing.
    bool DrawTripleBuffer(TripleBuffer& tripleBuffer);
    // What a window's frame draws, worked out before anything of it is drawn:
    // the layers the frame reads, the layer lists worth drawing (those whose
    // layer something reads, or that use depth), and whether any of those
    // uses depth (which the window's target shares); whether any list reads
    // depth at all.
    struct FramePlan {
        bool read[Buffer::layer_count] = {};
        bool drawLayerList[Buffer::layer_count] = {};
        bool layerDepth = false;
        bool depthRead = true;
    };
    FramePlan PlanLayers(const Buffer& buffer) const;
    // Each drawn layer's target at the window's size, or half of it for a
    // layer only light is drawn into.
    void SizeLayerTargets(TripleBuffer& tb, const Buffer& buffer, const FramePlan& plan,
                          const RenderTarget& target) const;
    // The layers nothing draws into whose clear colour is wholly transparent.
    void MarkBlankLayers(const Buffer& buffer, const FramePlan& plan);
    // The layer targets and the window's target made ready (none of them
    // bound); false when one of them is missing.
    bool PrepareTargets(TripleBuffer& tb, RenderTarget* target);
    // The frame's camera, the batch emptied, every layer's clear put off;
    // the window's target cleared first when a layer list uses depth.
    void BeginFrame(const Buffer& buffer, const FramePlan& plan, RenderTarget& target);
    // The planned layer lists drawn into their layers, then the layers the
    // window's lists read cleared.
    void DrawLayerLists(TripleBuffer& tb, const Buffer& buffer, const FramePlan& plan);
    // Binds layer `index` for drawing, clearing it first if it still needs it.
    void BindLayer(TripleBuffer& tb, const Buffer& buffer, int index);
    // A layer about to be read is cleared first if it still needs it.
    void ReadLayer(TripleBuffer& tb, const Buffer& buffer, int index);
    // Layer `index`'s clear for this frame, if it still needs it: only the
    // part drawn into since its last clear, when it holds the same colour
    // everywhere else (bound only when there is something to clear).
    void ClearLayer(TripleBuffer& tb, const Buffer& buffer, int index);
    // The pixels of the bound target that the quads pushed since
    // StartBounds lie on (with a pixel to spare all round).
    void StartBounds();
    RenderTarget::PixelRect DrawnBounds() const;
    // The region of the bound target where a quad showing `layer` can change
    // anything: where it reads what was drawn into the layer (the rest of
    // the layer holds its clear colour, wholly transparent, which the
    // technique's alpha test drops). False when the whole quad is to be drawn.
    bool ShownPart(const Plane2D& quad, const RenderTarget& layer, RenderTarget::PixelRect& shown) const;
    // Only the rectangle of the bound target is drawn into (the whole of it
    // again with an empty rectangle).
    void Scissor(const RenderTarget::PixelRect& rect);
    void ReadLayersOf(TripleBuffer& tb, const Buffer& buffer, const std::vector<Plane2D>& list,
                      const std::string& technique);
    // A layer's texture for the window's lists to read: the first one read
    // after the layers were drawn waits for them (WaitForLayers).
    GLTexture* LayerTexture(TripleBuffer& tb, int index);
    // A software rasteriser that is asked to read a texture some unfinished
    // drawing writes finishes everything queued, the window's own drawing so
    // far included, while this thread waits, and only then goes on taking
    // the window's quads: its threads and this one take turns. Instead, once
    // the layers are drawn a fence marks their end; the first read of a
    // layer sends what the window has so far on its way and waits for the
    // fence alone, so the rasteriser works on the window's first lists while
    // this thread hands it the rest.
    void MarkLayersDrawn();
    void WaitForLayers();
    void ForgetLayersDrawn();
    bool layersMarked = false;
    std::uint64_t layersDrawn = 0;  // the fence's ticket among sceneFences
    // Every scene the render thread ends, at a change of target, a wait or a
    // presentation, has its fence held here until it is safe to let it go.
    SceneFences sceneFences;
    // The window's own lists into its target, in their order.
    void DrawWindowLists(TripleBuffer& tb, const Buffer& buffer);
    void DrawTileLists(TripleBuffer& tb, const Buffer& buffer, unsigned first, unsigned last);
    // Draws a list with the current technique. With a rank (the list's place
    // among the window's lists), large quads are drawn only where no later
    // quad of the window covers them.
    void DrawList(const std::vector<Plane2D>& list, TripleBuffer& tripleBuffer, int rank = -1);
    // Finds, for the window's lists of a frame, which cells of the window
    // each later opaque quad covers (into `cover`).
    void FindCovers(const Buffer& buffer);
    void CoverWith(const Plane2D& quad, const OpaqueBlocks& opaque, bool wrapsAcross, std::int64_t order);
    // Draws the parts of a quad that no later quad covers; false when it is
    // to be drawn whole.
    bool DrawShowing(const Plane2D& quad, GLTexture* texture, std::int64_t order, bool dropsClear, bool wrapsAcross);
    // Per column of cells [c0, c1), the rows of the picture that can show
    // anything there (into showingRows), and the rows each row of cells reads
    // kept within the picture.
    void ShowingRows(const OpaqueBlocks& parts, bool wrapsAcross, int c0, int r0, int c1, int r1);
    // The spans of cells in `showing` drawn as parts of the quad, each keeping
    // the quad's edges where it reaches them.
    void DrawSpans(const Plane2D& quad, GLTexture* texture, int c0, int r0, int c1, int r1);
    // The texels of the picture that each column and each row of cells of
    // [c0, c1) x [r0, r1) reads (into coverColumns, coverRows); false when
    // the quad is read too small to tell.
    bool Footprints(const Plane2D& quad, const OpaqueBlocks& opaque, float left, float right, float top, float bottom,
                    int c0, int r0, int c1, int r1);
    // Whether a quad is large enough to be drawn in parts.
    bool Large(const Plane2D& quad) const;
    // Window pixels (from the left, from the top) of a game place in the
    // frame being drawn, and back.
    float PixelX(float x) const;
    float PixelY(float y) const;
    float GameX(float px) const;
    float GameY(float py) const;
    // Shrinks a quad to the region of its picture that can show anything, with
    // a margin for filtering at the mip level it is drawn at. False when the
    // quad stays as it is; hidden is set when nothing of it can show.
    bool FitToVisible(Plane2D& quad, const GLTexture& texture, bool& hidden) const;
    // Draws a list of the parallax technique: a run of strips of one picture
    // across the same columns (a backdrop's layers) is drawn as one quad
    // over all of them that reads each, so the target is blended once for
    // the run instead of once a strip.
    void DrawStrips(const std::vector<Plane2D>& list, TripleBuffer& tripleBuffer);
    void DrawStripRun(const std::vector<Plane2D>& run);
    bool SelectTechnique(const std::string& name);
    void LoadPending(GLTexture* texture);
    void InitTextures();
    void ReleaseTextures();
    void EnsureDepthStencil(int width, int height);
    static GameArea NoGameArea();

    Buffer* currentBuffer = nullptr;
    Buffer* drawnBuffer = nullptr;
    // The sheets uploaded when the allocator last gave its free memory back.
    std::uint64_t sheetsAtLastTrim = 0;
    std::atomic<bool> initialWindowReplaced{false};
    std::atomic<bool> ready{false};
    std::atomic<bool> renderThreadEnded{false};
    std::thread renderThread;

    SDL_Window* deviceWindow = nullptr;
    SDL_Window* initialWindow = nullptr;
    SDL_Surface* initialPictures[3] = {};
    SDL_GLContext context = nullptr;
    Effect pShader[SHADER_COUNT];
    // Draws the batch first when a quad of texture cannot join it (another
    // texture, or the batch is full).
    void StartQuadOf(GLTexture* texture);
    // Widens the bounds tracked since StartBounds by a quad's four corners.
    void NoteCorners(const QuadVertex* corners);
    // Appends one quad's four corners to the batch.
    void PushQuad(float x, float y, float width, float height, float rotation, float u, float v, float du, float dv,
                  std::uint32_t colour);
    // The batch's corners, and the stream buffer they are copied into: each
    // batch into the next free part, the buffer orphaned when it is full.
    std::vector<QuadVertex> batchVertices;
    std::vector<Plane2D> stripRun;
    // Layers of the frame being drawn that nothing draws into and whose clear
    // colour is wholly transparent.
    bool blankLayer[Buffer::layer_count] = {};
    // Layers of the frame being drawn not yet cleared.
    bool layerClearPending[Buffer::layer_count] = {};
    // The corners pushed since StartBounds, in game units: the region of a
    // layer its list drew into.
    bool trackBounds = false;
    float boundsLeft = 0.0f, boundsRight = 0.0f, boundsBottom = 0.0f, boundsTop = 0.0f;
    GLuint vertexArray = 0;
    GLuint vertex2DBuffer = 0;
    GLuint index2DBuffer = 0;
    std::size_t streamOffset = 0;
    // The stream buffer starts at what a busy frame streams (about 1.5 MB) and
    // grows, up to about a frame of 14,000 quads' corners, as soon as one
    // render round streams more than it holds, so it is orphaned about once a
    // round at most.
    static constexpr std::size_t kStreamStartBytes = std::size_t{2} << 20;
    static constexpr std::size_t kStreamMostBytes = std::size_t{16} << 20;
    std::size_t streamBytes = kStreamStartBytes;
    std::size_t roundStreamedBytes = 0;  // since the render round began
    // The camera scale of the frame being drawn (fitting quads needs it).
    float frameScale = 1.0f;
    float frameX = 0.0f, frameY = 0.0f;
    // What the window's later quads cover, for the frame being drawn.
    CoverGrid cover;
    std::vector<CoverGrid::Span> showing;
    std::vector<int> coverColumns, coverRows, showingRows;
    GLuint depthStencil = 0;
    int depthWidth = 0;
    int depthHeight = 0;
    GLTexture* batchTexture = nullptr;
    GLTexture* whiteTexture = nullptr;
    unsigned batchCount = 0;

    // The current target: a texture (stored top row first) or a window.
    bool targetIsTexture = true;
    // The framebuffer drawing last moved to (none at the start of a turn).
    GLuint targetFramebuffer = kNoFramebuffer;
    static constexpr GLuint kNoFramebuffer = ~GLuint{0};
    int targetWidth = 0;
    int targetHeight = 0;
    int viewport[4] = {0, 0, 0, 0};
};

extern GraphicsEngine graphicsEngine;

// Free conversions between pixels and game units of the current window's
// render height.
void ConvertFromPixelsToFloat(int px, int py, float& x, float& y);
void ConvertFromFloatToPixels(float x, float y, int& px, int& py);
void ConvertFromPixelsToFloat(int p, float& x);
void ConvertFromFloatToPixels(float x, int& p);
