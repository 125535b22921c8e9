/*
 * Builds one GL program per row of a fixed technique table from a single shader source, picking
 * each program's stages with preprocessor defines, and records each row's depth, blend, sampler
 * and alpha-test choices. The static queries answer questions about techniques by name from that
 * table alone, without any GL objects. Load compiles every row, caches uniform locations, ties the
 * texture uniforms to units and creates six sampler objects. The setters only store values;
 * CommitChanges pushes them to GL and reapplies program, depth and blend state only when the
 * current technique differs from the one last bound. InvalidateState and SetDepthRead drop that
 * memory so the next commit reapplies everything.
 */
#include "platform/graphics/Effect.h"

#include <cstring>

#include "platform/graphics/GLTexture.h"

namespace {

// AlwaysWrite passes every fragment (GL_ALWAYS) and writes depth; EqualNoWrite draws only where
// depth equals the stored value and leaves it unchanged.
enum class Depth { Off, AlwaysWrite, EqualNoWrite };
enum class Blend { Alpha, Splatter, Add };
// These values index samplers directly, and adding 3 selects the variant without mip filtering;
// WrapClamp repeats across and clamps down.
enum Sampler { PointClamp = 0, LinearClamp = 1, WrapClamp = 2 };

struct TechniqueInfo {
    const char* name;
    const char* vertex;
    const char* pixel;
    Depth depth;
    Blend blend;
    Sampler sampler0;
    bool alphaTest;
};

// Every technique is one pass with culling off.
const TechniqueInfo techniqueTable[] = {
    {"Technique2D", "VS_2D", "PS_2D", Depth::Off, Blend::Alpha, PointClamp, true},
    {"TechniqueLinear2D", "VS_2D", "PS_2D", Depth::Off, Blend::Alpha, LinearClamp, true},
    {"TechniqueWrap2D", "VS_2D", "PS_2D", Depth::Off, Blend::Alpha, WrapClamp, true},
    {"TechniqueTileSplatter2D", "VS_TILE", "PS_TILE_SPLATTER", Depth::EqualNoWrite, Blend::Splatter, LinearClamp, true},
    {"TechniqueTilePara2D", "VS_TILE", "PS_TILE_PARALLAX", Depth::Off, Blend::Alpha, WrapClamp, true},
    {"TechniqueTileStrips2D", "VS_TILE", "PS_TILE_STRIPS", Depth::Off, Blend::Alpha, WrapClamp, true},
    {"TechniqueTileGroup2DDepth", "VS_TILE", "PS_TILE_GROUP", Depth::AlwaysWrite, Blend::Alpha, LinearClamp, true},
    {"TechniqueTileGroup2D", "VS_TILE", "PS_TILE_GROUP", Depth::Off, Blend::Alpha, LinearClamp, true},
    {"TechniqueTile2D", "VS_TILE", "PS_TILE", Depth::AlwaysWrite, Blend::Alpha, LinearClamp, true},
    {"TechniqueTileColor2D", "VS_TILE", "PS_TILE_COLOUR", Depth::Off, Blend::Alpha, WrapClamp, true},
    {"TechniqueAdd", "VS_2D", "PS_2D", Depth::Off, Blend::Add, LinearClamp, false},
    {"TechniqueLight", "VS_LIGHT", "PS_LIGHT", Depth::Off, Blend::Add, LinearClamp, false},
};

// A name's position is its texture unit: Load points each sampler uniform at that unit, and
// CommitChanges binds textures[unit] to GL_TEXTURE0 + unit.
const char* const textureNames[4] = {"texture0", "texture1", "tileTex", "maskTex"};

// Returns 0 on failure, with the compiler log appended to errors.
GLuint CompileStage(GLenum stage, const std::string& text, std::string& errors) {
    GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that data() is writable and c_str() yields an empty string when the
    // driver reports no log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    errors += log.c_str();  // NOLINT(readability-redundant-string-cstr): up to the log's NUL, not its padding
    glDeleteShader(shader);
    return 0;
}

GLuint LinkProgram(const TechniqueInfo& info, const std::string& source, std::string& errors) {
    std::string head = "#version 330 core\n";
    std::string vertexText = head + "#define VERTEX\n#define " + info.vertex + "\n#line 1\n" + source;
    std::string pixelText = head + "#define FRAGMENT\n#define " + info.pixel + "\n" +
                            (info.alphaTest ? "#define ALPHA_TEST\n" : "") + "#line 1\n" + source;
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexText, errors);
    GLuint pixel = CompileStage(GL_FRAGMENT_SHADER, pixelText, errors);
    // Both stages are compiled before this check, so errors can hold both logs; a stage that did
    // compile is deleted here.
    if (!vertex || !pixel) {
        if (vertex) glDeleteShader(vertex);
        if (pixel) glDeleteShader(pixel);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    // Attribute locations bound before glLinkProgram take effect at that link.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "texcoord0");
    glBindAttribLocation(program, 2, "corner");
    glBindAttribLocation(program, 3, "tint");
    glLinkProgram(program);
    // Shaders attached to a program are only flagged for deletion here and are freed together with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    // NOLINTNEXTLINE(readability-redundant-string-cstr): up to the log's NUL, not its padding
    errors += std::string(info.name) + ": " + log.c_str();
    // The link log is prefixed with the technique name, unlike the compile logs.
    glDeleteProgram(program);
    return 0;
}

// Mesa's renderers that run on the processor.
bool SoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // No renderer string is treated as a hardware renderer.
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

}  // namespace

// A location stays -1 when the program lacks that uniform, and GL ignores uploads to -1.
struct Effect::Technique {
    const TechniqueInfo* info = nullptr;
    std::string name;
    GLuint program = 0;
    GLint worldViewProj = -1;
    GLint instancedata = -1;
    GLint targetFlipY = -1;
};

Effect::~Effect() { Release(); }

const std::vector<std::string>& Effect::TechniqueNames() {
    // Built once on the first call, in table order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const TechniqueInfo& info : techniqueTable) list.emplace_back(info.name);
        return list;
    }();
    return names;
}

bool Effect::TechniqueUsesDepth(const std::string& name) {
    for (const TechniqueInfo& info : techniqueTable)
        if (name == info.name) return info.depth != Depth::Off;
    return false;
}

bool Effect::TechniqueAlphaTests(const std::string& name) {
    for (const TechniqueInfo& info : techniqueTable)
        if (name == info.name) return info.alphaTest;
    return false;
}

// False while nothing is loaded.
bool Effect::TechniqueAlphaTests() const { return current && current->info->alphaTest; }

namespace {
const TechniqueInfo* FindTechnique(const std::string& name) {
    for (const TechniqueInfo& info : techniqueTable)
        if (name == info.name) return &info;
    return nullptr;
}
}  // namespace

bool Effect::TechniqueHides(const std::string& name) {
    const TechniqueInfo* info = FindTechnique(name);
    // Splatter and additive blending never replace what lies under them, and an equal depth test
    // can refuse pixels; AlwaysWrite rows still pass because GL_ALWAYS refuses nothing.
    if (!info || info->blend != Blend::Alpha || info->depth == Depth::EqualNoWrite) return false;
    // The pixel programs whose alpha is texture0's alpha times the tint.
    for (const char* pixel : {"PS_2D", "PS_TILE", "PS_TILE_GROUP", "PS_TILE_PARALLAX", "PS_TILE_COLOUR"})
        if (std::strcmp(info->pixel, pixel) == 0) return true;
    return false;
}

bool Effect::TechniqueDropsClear(const std::string& name) {
    const TechniqueInfo* info = FindTechnique(name);
    // TechniqueAdd and TechniqueLight have no alpha test, so they give false; the splatter row
    // gives true.
    if (!info || !info->alphaTest) return false;
    for (const char* pixel :
         {"PS_2D", "PS_TILE", "PS_TILE_GROUP", "PS_TILE_PARALLAX", "PS_TILE_COLOUR", "PS_TILE_SPLATTER"})
        if (std::strcmp(info->pixel, pixel) == 0) return true;
    return false;
}

bool Effect::TechniqueReadsDepth(const std::string& name) {
    const TechniqueInfo* info = FindTechnique(name);
    return info && info->depth == Depth::EqualNoWrite;
}

void Effect::SetDepthRead(bool read) {
    if (read == depthRead) return;
    depthRead = read;
    // Clearing bound makes the next CommitChanges reapply depth state even for the same technique.
    bound = nullptr;
}

bool Effect::TechniqueCuts(const std::string& name) {
    const TechniqueInfo* info = FindTechnique(name);
    // The depth-writing, light and strips rows fail this test; for example, TechniqueTileGroup2D
    // gives false and TechniqueTileGroup2D's undepthed twin TechniqueTileGroup2D... without Depth
    // gives true.
    return info && info->depth == Depth::Off && std::strcmp(info->vertex, "VS_LIGHT") != 0 &&
           std::strcmp(info->pixel, "PS_TILE_STRIPS") != 0;
}

bool Effect::TechniqueWrapsAcross(const std::string& name) {
    const TechniqueInfo* info = FindTechnique(name);
    // True for TechniqueWrap2D, TechniqueTilePara2D, TechniqueTileStrips2D and
    // TechniqueTileColor2D.
    return info && info->sampler0 == WrapClamp;
}

bool Effect::Load(const std::string& source, std::string& errors) {
    // Releasing first lets a second Load replace everything; a failing row releases the programs
    // already built, so nothing is kept.
    Release();
    errors.clear();
    for (const TechniqueInfo& info : techniqueTable) {
        GLuint program = LinkProgram(info, source, errors);
        if (!program) {
            Release();
            return false;
        }
        auto* technique = new Technique;
        technique->info = &info;
        technique->name = info.name;
        technique->program = program;
        technique->worldViewProj = glGetUniformLocation(program, "worldViewProj");
        technique->instancedata = glGetUniformLocation(program, "instancedata");
        technique->targetFlipY = glGetUniformLocation(program, "targetFlipY");
        // glUniform1i writes to the program in use, so the program must be current;
        // glUseProgram(0) afterwards leaves none, and bound is null, so the first commit binds
        // again.
        glUseProgram(program);
        for (int unit = 0; unit < 4; ++unit) {
            GLint location = glGetUniformLocation(program, textureNames[unit]);
            if (location >= 0) glUniform1i(location, unit);
        }
        techniques.push_back(technique);
    }
    glUseProgram(0);

    // Entries 0 to 2 filter mip levels, and entries 3 to 5 are the same kinds without mip
    // filtering, matching Sampler + 3.
    glGenSamplers(6, samplers);
    // Blending between two mip levels doubles the texture reads of every
    // scaled-down picture. A graphics card does that for free; a renderer
    // running on the processor spends a fifth of a play level's frame on it,
    // so there the nearest mip level is read instead.
    const bool blendMips = !SoftwareRenderer();
    const GLint pointMips = blendMips ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    const GLint linearMips = blendMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    // A mipmap minification filter on a texture without a complete mip chain makes GL treat it as
    // incomplete, so one-level textures get plain GL_NEAREST or GL_LINEAR.
    const GLint minFilter[6] = {pointMips, linearMips, linearMips, GL_NEAREST, GL_LINEAR, GL_LINEAR};
    const GLint magFilter[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
    const GLint wrapU[3] = {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
    for (int i = 0; i < 6; ++i) {
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, minFilter[i]);
        // i % 3 makes entries i and i + 3 share magnification and wrapping; for example, entry 5
        // is linear with GL_REPEAT.
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, magFilter[i % 3]);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, wrapU[i % 3]);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The first table row, Technique2D, is current after a load.
    current = techniques.front();
    bound = nullptr;
    // 240 vectors of four floats, so 960 zeros. Until the first Load this stays empty, and
    // SetVectorArray refuses.
    instanceData.assign(MAX_VECTORS * 4, 0.0f);
    return true;
}

void Effect::Release() {
    for (Technique* technique : techniques) {
        glDeleteProgram(technique->program);
        delete technique;
    }
    techniques.clear();
    // A nonzero first name means Load created the samplers; zeroing them afterwards makes a second
    // Release, such as the destructor's, harmless.
    if (samplers[0]) glDeleteSamplers(6, samplers);
    std::memset(samplers, 0, sizeof samplers);
    current = nullptr;
    bound = nullptr;
    // Forgetting the bound samplers stops newly generated names from being taken for ones already
    // bound.
    for (GLuint& sampler : boundSamplers) sampler = 0;
}

// A linear search by name; on a miss, current keeps its value.
bool Effect::SetTechnique(const std::string& name) {
    for (Technique* technique : techniques)
        if (technique->name == name) {
            current = technique;
            return true;
        }
    return false;
}

// Only TechniqueLight uses VS_LIGHT; with no current technique the answer is true.
bool Effect::TechniqueTurnsQuads() const { return !current || std::strcmp(current->info->vertex, "VS_LIGHT") != 0; }

const std::string& Effect::GetTechnique() const {
    // A static empty string keeps the returned reference valid when nothing is current.
    static const std::string none;
    return current ? current->name : none;
}

bool Effect::SetTexture(const char* name, GLTexture* texture) {
    for (int unit = 0; unit < 4; ++unit)
        if (std::strcmp(name, textureNames[unit]) == 0) {
            // Stores the GL texture name; a null texture stores 0, which unbinds the unit at
            // commit. The mipmapped flag chooses the sampler variant.
            textures[unit] = texture ? texture->name : 0;
            texturesMipmapped[unit] = texture && texture->mipmapped;
            return true;
        }
    return false;
}

bool Effect::SetMatrix(const char* name, const D3DXMATRIX& matrix) {
    if (std::strcmp(name, "worldViewProj") != 0) return false;
    // Copies 16 floats in matrix.m's order; they are uploaded untransposed.
    std::memcpy(worldViewProj, matrix.m, sizeof worldViewProj);
    return true;
}

bool Effect::SetVectorArray(const char* name, const float* vectors, unsigned count) {
    if (std::strcmp(name, "instancedata") != 0 || count > MAX_VECTORS || instanceData.empty()) return false;
    // Copies count * 4 floats; a count of 0 is accepted, and the commit then uploads nothing.
    std::memcpy(instanceData.data(), vectors, count * 4 * sizeof(float));
    instanceCount = count;
    return true;
}

void Effect::InvalidateState() {
    // Textures are not forgotten here because CommitChanges binds every unit on each call anyway.
    bound = nullptr;
    for (GLuint& sampler : boundSamplers) sampler = 0;
}

void Effect::ClearTextures() {
    for (GLuint& texture : textures) texture = 0;
    for (bool& mipmapped : texturesMipmapped) mipmapped = false;
}

void Effect::CommitChanges() {
    if (!current) return;
    const TechniqueInfo& info = *current->info;
    // Program, depth, blend and culling state are applied only when the technique changed or the
    // memory was cleared.
    if (bound != current) {
        glUseProgram(current->program);
        // Depth written in a frame where nothing reads it changes nothing
        // that is seen.
        switch (!depthRead && info.depth == Depth::AlwaysWrite ? Depth::Off : info.depth) {
            case Depth::Off: glDisable(GL_DEPTH_TEST); break;
            case Depth::AlwaysWrite:
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_ALWAYS);
                glDepthMask(GL_TRUE);
                break;
            case Depth::EqualNoWrite:
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_EQUAL);
                glDepthMask(GL_FALSE);
                break;
        }
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        switch (info.blend) {
            // Colour blends by source alpha, and destination alpha gains source alpha squared.
            case Blend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE); break;
            case Blend::Splatter:
                // Destination alpha gains source alpha times destination alpha.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE);
                break;
            // Colour is added, scaled by source alpha, and destination alpha becomes 0.
            case Blend::Add: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ZERO); break;
        }
        glDisable(GL_CULL_FACE);
        bound = current;
    }
    // Only unit 0 follows the technique: texture1 and maskTex use linear clamping, and tileTex
    // uses wrapping. For Technique2D, a mipmapped texture0 uses samplers[0], otherwise samplers[3]
    // (GL_NEAREST, clamped).
    const int kinds[4] = {info.sampler0, LinearClamp, WrapClamp, LinearClamp};
    for (int unit = 0; unit < 4; ++unit) {
        // Textures are rebound on every commit, since they may change without a change of
        // technique; only samplers are cached.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
        const GLuint sampler = samplers[kinds[unit] + (texturesMipmapped[unit] ? 0 : 3)];
        if (boundSamplers[unit] != sampler) {
            glBindSampler(static_cast<GLuint>(unit), sampler);
            boundSamplers[unit] = sampler;
        }
    }
    // Uniforms belong to each program, so they are sent to the current one on every commit.
    glUniformMatrix4fv(current->worldViewProj, 1, GL_FALSE, worldViewProj);
    glUniform1f(current->targetFlipY, targetFlipY);
    if (instanceCount) glUniform4fv(current->instancedata, static_cast<GLsizei>(instanceCount), instanceData.data());
}
