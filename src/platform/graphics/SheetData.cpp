#include "platform/graphics/SheetData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/Fatal.h"
#include "framework/Resources.h"
#include "framework/StartupTrace.h"
#include "framework/Time.h"
#include "platform/graphics/Cover.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GLTexture.h"
#include "platform/graphics/Texture.h"

namespace {

constexpr const char* kCaption = "Glimmerfall";
constexpr size_t kFrameRecordSize = 32;  // spriteCount, a, b, c, d, e, f, texture
static_assert(kMostSheets == 65536 - kFirstSheetResource, "a wanted mark for every sheet resource");
constexpr float kMaxPictureSize = 65536.0f;

// Ends the workers still decoding sheets, dropping what they made, and lets
// no more start until OpenJobs (below).
void DropJobs();
void OpenJobs();

[[noreturn]] void AnimationDataInvalid() { FatalError("Animation data is invalid!", kCaption); }
[[noreturn]] void SheetFailed() { FatalError("A texture failed to load properly.", kCaption); }

// What loading a sheet on demand needs: the uploader given with the sheet
// data, and how many of TextureList's records the sheet data's texture
// section made (the font letters after them keep their whole rectangles).
// Set while the tables are loaded; read by the render thread afterwards.
SheetUploader sheetUploader;
size_t sheetRecordCount = 0;
// The sheets' texture records, which SheetList and the tables point at.
std::vector<std::unique_ptr<GLTexture>> sheetRecords;

// The region of a picture on a decoded sheet whose alpha is above zero: the
// renderer draws a picture's quad only over that part (and a margin for
// filtering), so its transparent border costs nothing.
struct VisiblePart {
    Texture* record = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

// The visible parts of the pictures on a decoded sheet (any thread: the
// records' places are not changed while the tables stand).
std::vector<VisiblePart> FindVisibleParts(int sheet, const SheetImage& image) {
    std::vector<VisiblePart> parts;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return parts;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const size_t count = std::min(sheetRecordCount, TextureList.size());
    for (size_t k = 0; k < count; ++k) {
        Texture* t = TextureList[k];
        if (t->sheet != sheet) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(t->u * w)));
        const int y0 = std::max(0, static_cast<int>(std::floor(t->v * h)));
        const int x1 = std::min(image.width, static_cast<int>(std::ceil((t->u + t->du) * w)));
        const int y1 = std::min(image.height, static_cast<int>(std::ceil((t->v + t->dv) * h)));
        int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y) {
            const unsigned char* row = image.rgba.data() + (static_cast<size_t>(y) * image.width) * 4;
            for (int x = x0; x < x1; ++x)
                if (row[x * 4 + 3] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
        }
        parts.push_back({t, static_cast<float>(left) / w, static_cast<float>(top) / h,
                         static_cast<float>(right + 1) / w, static_cast<float>(bottom + 1) / h});
    }
    return parts;
}

// Every sheet gets its record now, at the size its image's header gives, so
// that what is drawn can point at it from the start; its pixels come later.
void LoadSpriteSheets(const SheetUploader& upload) {
    SheetList.assign(static_cast<size_t>(Texture::sheetCount), nullptr);
    sheetUploader = upload;
    if (!upload) return;
    OpenJobs();
    for (int i = 0; i < Texture::sheetCount; ++i) {
        const unsigned short id = static_cast<unsigned short>(kFirstSheetResource + i);
        int width = 0, height = 0;
        unsigned long size = 0;
        const void* bytes = HasInternalResource(id) ? LoadInternalResource(id, &size) : nullptr;
        if (!bytes || !SheetImageSize(bytes, size, width, height) || width <= 0 || height <= 0) SheetFailed();
        auto record = std::make_unique<GLTexture>();
        record->width = width;
        record->height = height;
        record->sheet = i;
        record->pending = true;
        SheetList[static_cast<size_t>(i)] = record.get();
        sheetRecords.push_back(std::move(record));
    }
}

// The size the picture is sampled at: the whole sheet, or for a picture at
// the sheet's left edge (alone on its sheet) the power of two that holds it.
void PowerOfTwoFor(float width, float height, float& w, float& h) {
    while (w < width) w *= 2.0f;
    while (h < height) h *= 2.0f;
    while (width < w / 2.0f) w /= 2.0f;
    while (height < h / 2.0f) h /= 2.0f;
}

Texture* LoadTextureData(SheetReader& in) {
    std::string name = in.Name();
    Texture t;
    t.sheet = in.Int();
    const std::int32_t x = in.Int();
    const std::int32_t y = in.Int();
    const float width = in.Float();
    const float height = in.Float();
    if (t.sheet < 0 || t.sheet >= Texture::sheetCount || x < 0 || y < 0 || !(width > 0.0f) || !(height > 0.0f) ||
        !(width <= kMaxPictureSize) || !(height <= kMaxPictureSize)) {
        SheetDataInvalid();
    }
    t.u = static_cast<float>(x) / static_cast<float>(Texture::sheetWidth);
    t.v = static_cast<float>(y) / static_cast<float>(Texture::sheetHeight);
    float w = static_cast<float>(Texture::sheetWidth);
    float h = static_cast<float>(Texture::sheetHeight);
    if (t.u == 0.0f) PowerOfTwoFor(width, height, w, h);
    t.texelU = 1.0f / w;
    t.texelV = 1.0f / h;
    t.du = width / w;
    t.dv = height / h;
    Texture* record = AppendTexture(t);
    TextureStringMap[name] = record;
    return record;
}

void LoadAnimationData(SheetReader& in, size_t textureCount) {
    AnimationSet set;
    set.name = in.Name();
    set.loopLength = in.Int();
    const std::int32_t animationCount = in.Int();
    set.framesPerAnimation = in.Int();
    // A loop longer than the animation would wrap to negative frames.
    if (AnimationSetMap.count(set.name) || set.loopLength < 1 || animationCount < 1 || set.framesPerAnimation < 1 ||
        set.loopLength > set.framesPerAnimation) {
        AnimationDataInvalid();
    }
    const size_t frames = static_cast<size_t>(animationCount) * static_cast<size_t>(set.framesPerAnimation);
    if (frames > in.Remaining() / kFrameRecordSize) SheetDataInvalid();
    set.animations.assign(static_cast<size_t>(animationCount), Animation(static_cast<size_t>(set.framesPerAnimation)));
    for (Animation& animation : set.animations) {
        for (Frame& frame : animation) {
            if (in.Int() != 1) {
                const std::string text =
                    "Somehow, a frame has multiple sprites!  Noooooo!\nOh, the name is " + set.name;
                FatalError(text.c_str(), "Sprite load failure!");
            }
            frame.a = in.Float();
            frame.b = in.Float();
            frame.c = in.Float();
            frame.d = in.Float();
            frame.e = in.Int();
            frame.f = in.Float();
            frame.texture = in.Int();
            if (frame.texture < 0 || static_cast<size_t>(frame.texture) >= textureCount) AnimationDataInvalid();
        }
    }
    EnterAnimationSet(std::move(set));
}

void LoadTiledTextureData(SheetReader& in) {
    const std::int32_t count = in.Int();
    const std::int32_t firstSheet = in.Int();
    if (count < 0) SheetDataInvalid();
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = in.Name();
        const std::int64_t sheet = static_cast<std::int64_t>(firstSheet) + i;
        if (sheet < 0 || sheet >= Texture::sheetCount) SheetDataInvalid();
        TiledTexMap[name] = SheetList[static_cast<size_t>(sheet)];
        TiledSheetMap[name] = static_cast<int>(sheet);
    }
}

}  // namespace

void SheetDataInvalid() { FatalError("Texture data is invalid!", kCaption); }

std::int32_t SheetReader::Int() {
    if (Remaining() < 4) SheetDataInvalid();
    std::uint32_t v = static_cast<std::uint32_t>(cursor[0]) | static_cast<std::uint32_t>(cursor[1]) << 8 |
                      static_cast<std::uint32_t>(cursor[2]) << 16 | static_cast<std::uint32_t>(cursor[3]) << 24;
    cursor += 4;
    return static_cast<std::int32_t>(v);
}

float SheetReader::Float() {
    std::uint32_t bits = static_cast<std::uint32_t>(Int());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string SheetReader::Name(size_t maxLength) {
    const void* nul = std::memchr(cursor, 0, Remaining());
    if (!nul) SheetDataInvalid();
    const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(nul) - cursor);
    if (length > maxLength) SheetDataInvalid();
    std::string name(reinterpret_cast<const char*>(cursor), length);
    cursor += length + 1;
    return name;
}

void FreeSheetData() {
    DropJobs();
    for (const std::unique_ptr<GLTexture>& record : sheetRecords) ReleaseGLName(*record);
    ClearTextureTables();
    FontMap.clear();
    sheetRecords.clear();
    sheetUploader = nullptr;
    sheetRecordCount = 0;
}

void LoadSheetData(const void* bytes, size_t size, const SheetUploader& upload) {
    FreeSheetData();
    const unsigned char* cursor = static_cast<const unsigned char*>(bytes);
    const unsigned char* end = cursor + size;
    SheetReader in(cursor, end);

    Texture::sheetWidth = in.Int();
    Texture::sheetHeight = in.Int();
    Texture::sheetCount = in.Int();
    const std::int32_t textureCount = in.Int();
    if (Texture::sheetWidth <= 0 || Texture::sheetHeight <= 0 || Texture::sheetCount < 0 ||
        Texture::sheetCount > kMostSheets || textureCount < 0) {
        SheetDataInvalid();
    }

    // The records first: each sheet, once decoded, tells its pictures where
    // they can show anything.
    for (std::int32_t i = 0; i < textureCount; ++i) LoadTextureData(in);
    sheetRecordCount = TextureList.size();

    LoadSpriteSheets(upload);

    const std::int32_t setCount = in.Int();
    if (setCount < 0) SheetDataInvalid();
    for (std::int32_t i = 0; i < setCount; ++i) LoadAnimationData(in, static_cast<size_t>(textureCount));

    LoadTiledTextureData(in);
    LoadFontData(cursor, end);

    for (Texture* t : TextureList) t->texture = SheetList[static_cast<size_t>(t->sheet)];

    if (cursor != end) SheetDataInvalid();
}

void LoadSheetData(const SheetUploader& upload) {
    unsigned long size = 0;
    const void* bytes = LoadInternalResource(kSheetDataResource, &size);
    LoadSheetData(bytes, size, upload);
}

void SetWhiteFrame() {
    if (AnimationSetMap.count("white")) Frame::white = FrameMap("white", 0, 0);
}

void WantEverydaySheets() {
    SetWhiteFrame();
    for (const auto& [name, font] : FontMap) MarkSheetWanted(font.sheet);
}
namespace {

// One sheet on its way up: decoded and prepared on any thread, then handed
// to the uploader on the render thread.
struct SheetLoad {
    int sheet = -1;
    bool decoded = false;
    SheetImage image;
    std::vector<VisiblePart> parts;
};

void Prepare(SheetLoad& load) {
    const GLTexture* record = SheetList[static_cast<size_t>(load.sheet)];
    // The record was sized from the header: pixels of another size are as
    // damaged as pixels that do not decode.
    load.decoded = DecodeSpriteSheet(load.sheet, load.image) && load.image.width == record->width &&
                   load.image.height == record->height;
    if (!load.decoded) return;
    PrepareSheetImage(load.image);
    load.parts = FindVisibleParts(load.sheet, load.image);
}

// A sheet decoded and prepared on a worker thread of its own, which ends
// when the sheet is ready; the worker writes its load alone until it is
// done, and the render thread joins it before the sheet goes up.
struct SheetJob {
    explicit SheetJob(int sheet) : load{sheet} {}
    SheetLoad load;
    std::uint32_t began = 0;
    std::atomic<bool> done{false};
    std::thread worker;
};
// The sheets being decoded. A worker is started when a sheet is first marked
// wanted, on the thread that marks it, or by the render thread's next look
// at the wanted sheets; the render thread takes the jobs out to finish them.
// Guarded by jobsLock, which is taken alone.
std::mutex jobsLock;
std::vector<std::unique_ptr<SheetJob>> jobs;
// Whether a worker may start: from the tables' reading until the sheets'
// textures are released with the device. A sheet marked wanted after that
// (the game thread's last frame while the render thread ends) starts none,
// since no one would be left to join it.
bool jobsOpen = false;
std::uint64_t uploadedSheets = 0;

// As many workers at once as the processors, less the render thread's.
size_t MostJobs() { return std::max(1u, std::thread::hardware_concurrency() - 1); }

// Under jobsLock.
bool DecodingLocked(int sheet) {
    return std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) { return job->load.sheet == sheet; });
}

bool Decoding(int sheet) {
    const std::lock_guard<std::mutex> hold(jobsLock);
    return DecodingLocked(sheet);
}

// Under jobsLock: a worker for the sheet, unless one decodes it already or
// every processor has one (the render thread starts it later then).
void StartJobLocked(int sheet) {
    if (!jobsOpen || DecodingLocked(sheet) || jobs.size() >= MostJobs()) return;
    auto job = std::make_unique<SheetJob>(sheet);
    job->began = TimeGetTime();
    SheetJob* running = job.get();
    try {
        job->worker = std::thread([running] {
            Prepare(running->load);
            running->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had now: the render thread decodes it
    }
    jobs.push_back(std::move(job));
    TraceStartup(("sheet " + std::to_string(sheet) + " decoding").c_str());
}

// Hands a prepared sheet to the uploader (50 tries, 10 ms apart, decoding
// again while the pixels do not decode), then lets its pictures know their
// visible parts; false when the sheet was up already. A sheet that will not
// go up ends the program.
bool Finish(SheetLoad& load, std::uint32_t began) {
    GLTexture* record = SheetList[static_cast<size_t>(load.sheet)];
    // Up already: a thread that marked it wanted started a second worker
    // after the render thread had taken out the first.
    if (!record->pending) return false;
    bool uploaded = false;
    for (int attempt = 0; attempt < 50 && !uploaded; ++attempt) {
        if (attempt > 0) {
            SleepMs(10);
            if (!load.decoded) Prepare(load);
        }
        if (load.decoded) uploaded = sheetUploader(load.sheet, load.image, *record);
    }
    if (!uploaded) SheetFailed();
    for (const VisiblePart& part : load.parts) {
        part.record->visibleKnown = true;
        part.record->visibleU0 = part.u0;
        part.record->visibleV0 = part.v0;
        part.record->visibleU1 = part.u1;
        part.record->visibleV1 = part.v1;
    }
    record->pending = false;
    ++uploadedSheets;
    // The decoded pixels go here: the device holds the only copy.
    load = SheetLoad{load.sheet};
    const std::string trace = "render thread: sheet " + std::to_string(load.sheet) + " up in " +
                              std::to_string(TimeGetTime() - began) + " ms";
    TraceStartup(trace.c_str());
    return true;
}

bool Pending(int sheet) {
    if (!sheetUploader || sheet < 0 || static_cast<size_t>(sheet) >= SheetList.size()) return false;
    const GLTexture* record = SheetList[static_cast<size_t>(sheet)];
    return record && record->pending;
}

// Starts a worker for each wanted sheet that is not up or on its way, as
// long as there are processors for them, largest sheets first.
void StartWanted() {
    std::vector<int> wanted;
    for (size_t i = 0; i < SheetList.size(); ++i)
        if (Pending(static_cast<int>(i)) && SheetWanted(static_cast<int>(i))) wanted.push_back(static_cast<int>(i));
    auto pixels = [](int sheet) {
        const GLTexture* record = SheetList[static_cast<size_t>(sheet)];
        return static_cast<long>(record->width) * record->height;
    };
    std::stable_sort(wanted.begin(), wanted.end(), [&](int a, int b) { return pixels(a) > pixels(b); });
    const std::lock_guard<std::mutex> hold(jobsLock);
    for (const int sheet : wanted) StartJobLocked(sheet);
}

struct Finished {
    int jobs = 0;      // workers joined
    int uploaded = 0;  // sheets that went up
};

// Uploads the sheets whose workers are done (or, waiting, every one's; or
// only one sheet's).
Finished FinishJobs(bool wait, int onlySheet = -1) {
    std::vector<std::unique_ptr<SheetJob>> taken;
    {
        const std::lock_guard<std::mutex> hold(jobsLock);
        for (auto it = jobs.begin(); it != jobs.end();) {
            const SheetJob& job = **it;
            const bool chosen = onlySheet < 0 || job.load.sheet == onlySheet;
            if (chosen && (wait || job.done.load(std::memory_order_acquire))) {
                taken.push_back(std::move(*it));
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    Finished finished;
    for (const std::unique_ptr<SheetJob>& job : taken) {
        job->worker.join();
        ++finished.jobs;
        if (Finish(job->load, job->began)) ++finished.uploaded;
    }
    return finished;
}

// Ends every worker without uploading what it made (the tables go).
void DropJobs() {
    std::vector<std::unique_ptr<SheetJob>> taken;
    {
        const std::lock_guard<std::mutex> hold(jobsLock);
        taken.swap(jobs);
        jobsOpen = false;
    }
    for (const std::unique_ptr<SheetJob>& job : taken) job->worker.join();
}

void OpenJobs() {
    const std::lock_guard<std::mutex> hold(jobsLock);
    jobsOpen = true;
}

}  // namespace

void PrepareSheetImage(SheetImage& image) {
    const auto* pixels = image.rgba.data();
    if (pixels == nullptr || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return;
    image.mipLevels = MakeMipLevels(image.width, image.height, pixels);
    VisibleRows(image.width, image.height, pixels, image.visibleV0, image.visibleV1);
    image.opaqueParts = std::make_shared<const OpaqueBlocks>(image.width, image.height, pixels);
    image.prepared = true;
}

void LoadSheet(int sheet) {
    if (!Pending(sheet)) return;
    // A frame marks every sheet it shows before it is handed over: the first
    // one a draw meets sets all of them decoding.
    if (!Decoding(sheet)) StartWanted();
    if (Decoding(sheet)) {
        FinishJobs(true, sheet);
        return;
    }
    const std::uint32_t began = TimeGetTime();
    SheetLoad load{sheet};
    Prepare(load);
    Finish(load, began);
}

int LoadWantedSheets() {
    int loaded = 0;
    for (;;) {
        StartWanted();
        const Finished finished = FinishJobs(true);
        if (finished.jobs == 0) return loaded;
        loaded += finished.uploaded;
    }
}

void DecodeWhenWanted(int sheet) {
    // Tables read without a loader keep their sheets off the device.
    if (!sheetUploader || sheet < 0 || static_cast<size_t>(sheet) >= SheetList.size()) return;
    const std::lock_guard<std::mutex> hold(jobsLock);
    StartJobLocked(sheet);
}

std::uint64_t SheetsUploaded() { return uploadedSheets; }

size_t SheetDecoders() {
    const std::lock_guard<std::mutex> hold(jobsLock);
    return jobs.size();
}

bool SheetDecodersDone() {
    const std::lock_guard<std::mutex> hold(jobsLock);
    return std::all_of(jobs.begin(), jobs.end(),
                       [](const auto& job) { return job->done.load(std::memory_order_acquire); });
}

void EndSheetDecoders() { DropJobs(); }

void LeaveSheetDecoders() {
    std::vector<std::unique_ptr<SheetJob>> taken;
    {
        const std::lock_guard<std::mutex> hold(jobsLock);
        taken.swap(jobs);
        jobsOpen = false;
    }
    // Each worker keeps its job until it ends: what it writes outlives this.
    for (std::unique_ptr<SheetJob>& job : taken) {
        job->worker.detach();
        (void)job.release();
    }
}

int LoadReadySheets() {
    StartWanted();
    return FinishJobs(false).uploaded;
}

bool SheetLoaded(int sheet) {
    if (sheet < 0 || static_cast<size_t>(sheet) >= SheetList.size()) return false;
    const GLTexture* record = SheetList[static_cast<size_t>(sheet)];
    return record && !record->pending;
}

void ReleaseSheetTextures() {
    DropJobs();
    for (const std::unique_ptr<GLTexture>& record : sheetRecords) {
        ReleaseGLName(*record);
        record->pending = true;
    }
}

bool DecodeSpriteSheet(int sheet, SheetImage& out) {
    if (sheet < 0 || sheet >= kMostSheets) return false;
    const unsigned short id = static_cast<unsigned short>(kFirstSheetResource + sheet);
    if (!HasInternalResource(id)) return false;
    unsigned long size = 0;
    const void* bytes = LoadInternalResource(id, &size);
    return DecodeSheetImage(bytes, size, out);
}
