/*
 * Plays the game's sound effects and music through OpenAL. Init opens the default device and one
 * context, then tries to give each music and effect channel its own source; Load empties the sound
 * table, so each sound resource is decoded into a library buffer only when it is first played or
 * asked about. Play takes the first free channel of a group and sets its gain to the channel's
 * volume times the group's Heard master. The other calls ask a channel's state before stopping,
 * pausing, continuing or retuning it, and Free releases everything so that Init can run again.
 */
#include "platform/sound/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/Resources.h"
#include "platform/sound/SoundDecoder.h"

SoundEngine soundEngine;

namespace {

// The oldest library version the engine is written for: ALC 1.1.
constexpr unsigned kRequiredVersion = 0x00010001;

// Reads the TracerPid line of /proc/self/status; when a tracer is attached, SIGTRAP stops the
// program at the point of the report. Without a tracer, or without the file, it does nothing.
void BreakIfDebugged() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // The number starts after the ten characters of "TracerPid:"; atoi skips the
            // whitespace before it.
            if (std::atoi(line.c_str() + 10) != 0) std::raise(SIGTRAP);
            return;
        }
    }
}

// A channel's gain: the library takes 0 to 1, and nothing that is not a number.
float Gain(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

bool InRange(int channel, int count) { return channel >= 0 && channel < count; }

}  // namespace

// Each library failure is written to the error stream; a null text prints as "unknown error".
void SoundEngine::ReportError(int code, const char* text) {
    std::fprintf(stderr, "OpenAL error! (%d) %s\n", code, text ? text : "unknown error");
    BreakIfDebugged();
}

// Returns whether result is AL_NO_ERROR, reporting it otherwise, so that callers can chain it as a
// condition.
bool SoundEngine::ERRCHECK(ALenum result) {
    if (result == AL_NO_ERROR) return true;
    ReportError(result, alGetString(result));
    return false;
}

// With no context there is no library state to ask, so every check passes and the silent engine
// reports nothing.
bool SoundEngine::Checked() { return context ? ERRCHECK(alGetError()) : true; }

bool SoundEngine::Init() {
    // The engine's "Load" may come more than once: what already runs (the
    // device, the sounds, the volumes set since) is kept.
    if (initialised) return true;
    // Resets the masters, channels and pause tracking before the device is opened, so a failed
    // open still leaves a consistent, silent engine.
    soundMaster = 0.5f;
    musicMaster = 0.5f;
    for (auto& c : effects) c = Channel{};
    for (auto& c : music) c = Channel{};
    paused.store(false);
    pausedSeen = false;

    ALCint major = 0, minor = 0;
    alcGetIntegerv(nullptr, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(nullptr, ALC_MINOR_VERSION, 1, &minor);
    // Packs the version as major in the high half and minor in the low half: version 1.0 gives
    // 0x00010000, which is below the required value, so it is reported, but start-up still goes
    // on.
    unsigned version = static_cast<unsigned>(major) << 16 | static_cast<unsigned>(minor);
    if (version < kRequiredVersion) {
        std::fprintf(stderr, "Error!  You are using an old version of OpenAL %08x.  This program requires %08x\n",
                     version, kRequiredVersion);
        BreakIfDebugged();
    }

    // Set before the device is opened, so a later Init does not retry an open that failed; only
    // Free clears it.
    initialised = true;
    device = alcOpenDevice(nullptr);
    if (!device) return true;  // no output device: the engine stays silent

    // One source per channel: ask the library for all 510 at once.
    const ALCint attributes[] = {ALC_MONO_SOURCES, kEffectChannels, ALC_STEREO_SOURCES, kMusicChannels, 0};
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // Without a context there is nothing to play on: silent, as without a device.
        ALCenum error = alcGetError(device);
        ReportError(error, alcGetString(device, error));
        if (context) alcDestroyContext(context);
        context = nullptr;
        alcCloseDevice(device);
        device = nullptr;
        return true;
    }
    // Clears any error left pending, so the first Checked reports only what the calls after it
    // caused.
    alGetError();
    alDistanceModel(AL_NONE);  // channels are not placed in space
    Checked();
    // Stops at the first source the library refuses. Channels after it keep a zero source, and
    // every other call skips a channel with no source.
    auto makeSources = [this](Channel* group, int count) {
        for (int i = 0; i < count; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (!Checked()) return;  // the library has no more to give
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            if (Checked()) group[i].source = source;
        }
    };
    // Music first: should the library give fewer sources than asked for, the
    // ten music channels still exist and only the last effect channels are missing.
    makeSources(music.data(), kMusicChannels);
    makeSources(effects.data(), kEffectChannels);
    // Runs only with a live context, so sounds stays empty whenever there is no device or context,
    // which is the test most calls use to do nothing.
    Load();
    return true;
}

// Unbinds the buffers from every source before deleting them, and resets the table so each sound's
// tried flag is clear and it is decoded again on its next play.
void SoundEngine::Load() {
    if (!context) return;
    if (!sounds.empty()) {
        // Loading again: the channels let go of the old buffers before they go.
        auto detach = [](Channel& c) {
            if (!c.source) return;
            alSourceStop(c.source);
            alSourcei(c.source, AL_BUFFER, 0);
            c.sound = -1;
        };
        std::for_each(effects.begin(), effects.end(), detach);
        std::for_each(music.begin(), music.end(), detach);
        for (auto& s : sounds) {
            if (s.buffer) alDeleteBuffers(1, &s.buffer);
        }
        Checked();
    }
    // Nothing is decoded here: each sound is decoded when it is first played
    // (or asked about), so start-up does not wait for the music and sounds
    // the game never plays take no memory. The decoded samples are held once,
    // by the library.
    sounds.assign(kSoundCount, Sound{});
}

// Reads resource kFirstResource plus index, decodes it and copies the 16-bit samples into a new
// buffer; the resource is freed before the result is looked at.
bool SoundEngine::Decode(int index) {
    if (!context || !InRange(index, static_cast<int>(sounds.size()))) return false;
    Sound& s = sounds[static_cast<std::size_t>(index)];
    // A sound is decoded once: a later call only reports whether that first attempt left a buffer.
    if (s.tried) return s.buffer != 0;
    s.tried = true;  // a sound that cannot be decoded is reported once, not on every play
    const unsigned short id = static_cast<unsigned short>(kFirstResource + index);
    unsigned long size = 0;
    const void* data = LoadInternalResource(id, &size);
    DecodedSound decoded;
    std::string reason;
    const bool ok = DecodeSound(data, size, decoded, reason);
    FreeInternalResource(data);
    if (!ok) {
        ReportError(AL_INVALID_VALUE,
                    ("sound resource " + std::to_string(id) + " cannot be decoded: " + reason).c_str());
        return false;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!Checked()) return false;
    alBufferData(buffer, decoded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, decoded.samples.data(),
                 static_cast<ALsizei>(decoded.samples.size() * sizeof(decoded.samples[0])), decoded.rate);
    if (!Checked()) {
        // Deletes the unusable buffer, and alGetError clears any error the delete raised, so the
        // next Checked starts clean.
        alDeleteBuffers(1, &buffer);
        alGetError();
        return false;
    }
    s.buffer = buffer;
    s.rate = decoded.rate;
    s.channels = decoded.channels;
    s.frames = static_cast<long>(decoded.Frames());
    return true;
}

bool SoundEngine::IsDecoded(int sound) const {
    return InRange(sound, static_cast<int>(sounds.size())) && sounds[static_cast<std::size_t>(sound)].buffer != 0;
}

// Error covers both a channel with no source and a failed state query; a source that has ended
// reads as Free, ready for reuse.
SoundEngine::State SoundEngine::StateOf(const Channel& c) {
    if (!c.source) return State::Error;
    ALint state = AL_INITIAL;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    if (!Checked()) return State::Error;
    if (state == AL_PLAYING) return State::Playing;
    if (state == AL_PAUSED) return State::Paused;
    return State::Free;  // never started, or its sound has ended
}

// Music plays return the channel index taken, or -1 when all ten are busy. Effect plays return 0
// whether or not a channel was free, and -1 only on an unknown sound, a failed decode or a library
// error.
int SoundEngine::Play(Channel* group, int count, float master, AudioList sound, float volume, bool loop,
                      bool musicGroup) {
    // Nothing is loaded, as with no device, so the call does nothing and reports success.
    if (sounds.empty()) return 0;
    if (sound < 0 || sound >= kSoundCount) {
        ReportError(AL_INVALID_VALUE, ("there is no sound " + std::to_string(static_cast<int>(sound))).c_str());
        return -1;
    }
    if (!Decode(sound)) return -1;  // it could not be loaded; that was reported then
    const Sound& s = sounds[static_cast<std::size_t>(sound)];
    for (int i = 0; i < count; ++i) {
        Channel& c = group[i];
        if (!c.source) continue;  // a channel the library never gave us
        State state = StateOf(c);
        if (state == State::Error) return -1;
        // Channels that are playing or paused are skipped; the first free one in index order is
        // taken.
        if (state != State::Free) continue;
        alSourcei(c.source, AL_BUFFER, static_cast<ALint>(s.buffer));
        alSourcef(c.source, AL_PITCH, 1.0f);  // a new sound plays at its own rate
        alSourcei(c.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(c.source, AL_GAIN, Gain(volume * master));
        c.volume = volume;
        c.sound = sound;
        alSourcePlay(c.source);
        if (!Checked()) return -1;
        return musicGroup ? i : 0;
    }
    return musicGroup ? -1 : 0;
}

int SoundEngine::PlayMusic(AudioList sound, float volume) {
    return Play(music.data(), kMusicChannels, Heard(musicMaster), sound, volume, true, true);
}

int SoundEngine::PlaySoundA(AudioList sound, float volume) {
    return Play(effects.data(), kEffectChannels, Heard(soundMaster), sound, volume, false, false);
}

int SoundEngine::PlaySoundLoop(AudioList sound, float volume) {
    return Play(effects.data(), kEffectChannels, Heard(soundMaster), sound, volume, true, false);
}

int SoundEngine::Act(Channel& c, Action action) {
    if (!c.source) return 0;
    State state = StateOf(c);
    if (state == State::Error) return -1;
    switch (action) {
        case Action::Stop:
            if (state == State::Playing || state == State::Paused) alSourceStop(c.source);
            break;
        case Action::Pause:
            if (state == State::Playing) alSourcePause(c.source);
            break;
        case Action::Continue:
            // alSourcePlay resumes a paused source from where it stopped instead of from the
            // start.
            if (state == State::Paused) alSourcePlay(c.source);
            break;
    }
    return Checked() ? 0 : -1;
}

// Always returns 0; a failing channel is reported by Act and does not stop the rest of the group.
int SoundEngine::ActAll(Channel* group, int count, Action action) {
    if (sounds.empty()) return 0;
    for (int i = 0; i < count; ++i) Act(group[i], action);  // errors are reported; the others still go
    return 0;
}

int SoundEngine::StopMusic(int channel) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return 0;
    return Act(music[static_cast<std::size_t>(channel)], Action::Stop);
}

int SoundEngine::PauseMusic(int channel) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return 0;
    return Act(music[static_cast<std::size_t>(channel)], Action::Pause);
}

int SoundEngine::ContinueMusic(int channel) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return 0;
    return Act(music[static_cast<std::size_t>(channel)], Action::Continue);
}

int SoundEngine::StopAllMusic() { return ActAll(music.data(), kMusicChannels, Action::Stop); }
int SoundEngine::PauseAllMusic() { return ActAll(music.data(), kMusicChannels, Action::Pause); }
int SoundEngine::ContinueAllMusic() { return ActAll(music.data(), kMusicChannels, Action::Continue); }
int SoundEngine::StopSounds() { return ActAll(effects.data(), kEffectChannels, Action::Stop); }
int SoundEngine::PauseSounds() { return ActAll(effects.data(), kEffectChannels, Action::Pause); }
int SoundEngine::ContinueSounds() { return ActAll(effects.data(), kEffectChannels, Action::Continue); }

bool SoundEngine::IsMusicChannelPlaying(int channel) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return false;
    // A paused channel still holds its sound: it counts as playing.
    State state = StateOf(music[static_cast<std::size_t>(channel)]);
    return state == State::Playing || state == State::Paused;
}

bool SoundEngine::IsMusicChannelPaused(int channel) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return false;
    return StateOf(music[static_cast<std::size_t>(channel)]) == State::Paused;
}

int SoundEngine::ApplyMaster(Channel* group, int count, float master) {
    int result = 0;
    for (int i = 0; i < count; ++i) {
        Channel& c = group[i];
        if (!c.source) continue;
        State state = StateOf(c);
        if (state == State::Error) {
            result = -1;
            continue;
        }
        if (state == State::Free) continue;
        // A playing channel's gain is recomputed from its stored volume, e.g. volume 0.8 under
        // master 0.5 gives 0.4. A negative stored volume means the master alone is used.
        alSourcef(c.source, AL_GAIN, Gain(c.volume >= 0.0f ? c.volume * master : master));
        if (!Checked()) result = -1;
    }
    return result;
}

int SoundEngine::SetMusicVolume(float master) {
    if (sounds.empty()) return 0;
    musicMaster = master;
    return ApplyMaster(music.data(), kMusicChannels, Heard(musicMaster));
}

int SoundEngine::SetSoundVolume(float master) {
    if (sounds.empty()) return 0;
    soundMaster = master;
    return ApplyMaster(effects.data(), kEffectChannels, Heard(soundMaster));
}

// Only a channel that is playing or paused takes the new volume; on a free channel it is ignored,
// since the next Play sets its own.
int SoundEngine::SetChannelVolume(Channel* group, int count, int channel, float volume, float master) {
    if (sounds.empty() || !InRange(channel, count)) return 0;
    Channel& c = group[channel];
    if (!c.source) return 0;
    State state = StateOf(c);
    if (state == State::Error) return -1;
    if (state == State::Free) return 0;
    c.volume = volume;
    alSourcef(c.source, AL_GAIN, Gain(volume * master));
    return Checked() ? 0 : -1;
}

int SoundEngine::SetMusicChannelVolume(int channel, float volume) {
    return SetChannelVolume(music.data(), kMusicChannels, channel, volume, Heard(musicMaster));
}

int SoundEngine::SetSoundChannelVolume(int channel, float volume) {
    return SetChannelVolume(effects.data(), kEffectChannels, channel, volume, Heard(soundMaster));
}

int SoundEngine::SetMusicChannelFrequency(int channel, float hertz) {
    if (sounds.empty() || !InRange(channel, kMusicChannels)) return 0;
    Channel& c = music[static_cast<std::size_t>(channel)];
    if (!c.source) return 0;
    State state = StateOf(c);
    if (state == State::Error) return -1;
    // A free channel, or one that holds no sound, has no rate to scale, so the call does nothing.
    if (state == State::Free || c.sound < 0) return 0;
    if (!std::isfinite(hertz) || hertz < 0.0f) {
        ReportError(AL_INVALID_VALUE, alGetString(AL_INVALID_VALUE));
        return -1;
    }
    // The library's pitch is a factor of the sound's own rate.
    alSourcef(c.source, AL_PITCH, hertz / static_cast<float>(sounds[static_cast<std::size_t>(c.sound)].rate));
    return Checked() ? 0 : -1;
}

void SoundEngine::Update() {
    // pausedSeen is only read and written here, so the gains are reapplied once for each change of
    // the pause flag rather than on every update.
    const bool now = paused.load();
    const bool changed = now != pausedSeen;
    pausedSeen = now;
    // The masters stay the player's setting; only what is heard changes.
    if (changed && !sounds.empty()) {
        ApplyMaster(music.data(), kMusicChannels, Heard(musicMaster));
        ApplyMaster(effects.data(), kEffectChannels, Heard(soundMaster));
    }
    // The library mixes on its own thread: there is nothing more to drive.
}

void SoundEngine::Free() {
    if (context) {
        // The AL calls that follow act on the current context, so this engine's context is made
        // current before its sources and buffers are deleted.
        alcMakeContextCurrent(context);
        auto release = [](Channel& c) {
            if (!c.source) return;
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        };
        std::for_each(effects.begin(), effects.end(), release);
        std::for_each(music.begin(), music.end(), release);
        for (Sound& s : sounds) {
            if (s.buffer) alDeleteBuffers(1, &s.buffer);
        }
        Checked();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    sounds.clear();
    for (auto& c : effects) c = Channel{};
    for (auto& c : music) c = Channel{};
    // Cleared last, so that a later Init rebuilds the device, context, channels and sound table
    // from the start.
    initialised = false;
}

ALuint SoundEngine::MusicSource(int channel) const {
    return InRange(channel, kMusicChannels) ? music[static_cast<std::size_t>(channel)].source : 0;
}

ALuint SoundEngine::EffectSource(int channel) const {
    return InRange(channel, kEffectChannels) ? effects[static_cast<std::size_t>(channel)].source : 0;
}

// Decodes the sound first, so its rate, frames or channel count are known before it is ever
// played; an index out of range gives 0.
int SoundEngine::SoundRate(int sound) {
    Decode(sound);
    return InRange(sound, static_cast<int>(sounds.size())) ? sounds[static_cast<std::size_t>(sound)].rate : 0;
}

long SoundEngine::SoundFrames(int sound) {
    Decode(sound);
    return InRange(sound, static_cast<int>(sounds.size())) ? sounds[static_cast<std::size_t>(sound)].frames : 0;
}

int SoundEngine::SoundChannels(int sound) {
    Decode(sound);
    return InRange(sound, static_cast<int>(sounds.size())) ? sounds[static_cast<std::size_t>(sound)].channels : 0;
}
