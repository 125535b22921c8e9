// The render thread: started at start-up, it loads the sheet data, makes
// the device, then draws every window's newest frame a turn at a time (a
// turn a period at most, drawn the moment a frame is handed over) until the
// program ends, and releases the device.
#include <malloc.h>

#include <atomic>
#include <mutex>

#include "framework/Framerate.h"
#include "framework/Quit.h"
#include "framework/StartupTrace.h"
#include "framework/Time.h"
#include "platform/graphics/FrameSignal.h"
#include "platform/graphics/GraphicsEngine.h"
#include "platform/graphics/RenderThread.h"
#include "platform/graphics/SheetData.h"
#include "platform/graphics/TripleBuffer.h"
#include "platform/window/GuiManager.h"

namespace {
std::atomic<int> drawRate{60};
}  // namespace

bool GraphicsEngine::FirstInit() {
    ready.store(false);
    renderThreadEnded.store(false);
    renderThread = std::thread([this] { Execute(); });
    // The start-up thread waits for the device and the textures; a render
    // thread that ended without them means the device could not be made.
    while (!ready.load()) {
        if (renderThreadEnded.load()) return ready.load();
        SleepMs(10);
    }
    return true;
}

void GraphicsEngine::JoinRenderThread() {
    if (renderThread.joinable()) renderThread.join();
}

void GraphicsEngine::Execute() {
    SDL_Rect screen{0, 0, 1280, 720};
    SDL_GetDisplayBounds(0, &screen);
    // The tables first: the sheets every screen shows decode on their
    // workers while the device is made and the effect compiled.
    LoadTextures();
    if (!InitDX(screen.w, screen.h)) {
        FreeTextures();
        renderThreadEnded.store(true);
        return;
    }
    TraceStartup("render thread: device, effect and sheet data ready");
    ready.store(true);
    // While the game thread registers and builds its first screen, the
    // sheets it asks for are decoded as soon as it asks, and go up.
    while (!initialWindowReplaced.load() && !Quitting.load()) {
        LoadReady();
        SleepMs(2);
    }
    {
        Framerate limiter("Graphics Loop", DrawRate());
        // A turn a period. A turn that found no window with a frame to draw
        // (before the first screen's first frame) waits for the hand-over
        // instead, so that the first picture shows the moment it is made.
        while (!Quitting.load()) {
            limiter.StartFRC();
            if (DrawAll())
                limiter.EndFRC();
            else
                FrameSignal::WaitForAFrame(static_cast<std::uint32_t>(1000 / DrawRate()));
        }
    }
    ReleaseDevice();
    renderThreadEnded.store(true);
}

void GraphicsEngine::SetDrawRate(int perSecond) { drawRate.store(perSecond > 0 ? perSecond : 60); }

int GraphicsEngine::DrawRate() { return drawRate.load(); }

bool GraphicsEngine::DrawAll() {
    CollectReleasedObjects();
    // The sheets the game has asked for since the last turn are decoded on
    // workers while the game goes on; those ready go up before anything is
    // drawn, outside the locks. A draw that reaches a sheet still on its way
    // waits for that one alone.
    LoadReady();
    roundStreamedBytes = 0;
    targetFramebuffer = kNoFramebuffer;
    // Window geometry, the window list and the draw lists stay as they are
    // for the whole turn.
    std::lock_guard<WatchedMutex> listLock(TripleBuffer::ListCritical);
    std::lock_guard<WatchedMutex> freeLock(GUI::GuiManager::FreeCritical);
    guiManager.HandleFullscreen();
    bool drawn = false;
    for (TripleBuffer& tb : TripleBuffer::tripleBuffers) drawn = DrawTripleBuffer(tb) || drawn;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetFramebuffer = kNoFramebuffer;
    guiManager.Render();
    // Sheets go up after a screen has been built (its level, its sounds):
    // the end of a burst of loading. What the allocator still holds free
    // from it goes back to the system once the frame is shown.
    const std::uint64_t uploaded = SheetsUploaded();
    if (uploaded != sheetsAtLastTrim) malloc_trim(0);
    sheetsAtLastTrim = uploaded;
    return drawn;
}
