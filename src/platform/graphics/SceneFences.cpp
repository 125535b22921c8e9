#include "platform/graphics/SceneFences.h"

SceneFences::Calls SceneFences::GLCalls() {
    return Calls{
        [] { return glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); },
        [](GLsync sync) {
            const GLenum status = glClientWaitSync(sync, 0, 0);
            return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
        },
        [](GLsync sync, std::uint64_t timeoutNs) { glClientWaitSync(sync, 0, timeoutNs); },
        [](GLsync sync) { glDeleteSync(sync); },
        [] { glFinish(); },
    };
}

std::uint64_t SceneFences::Hold() {
    // Only a rasteriser that stopped drawing lets so many pile up: wait a
    // while for the newest, which lets go of every older one.
    if (held.size() >= kMostHeld && held.back().probe != nullptr) {
        gl.wait(held.back().probe, kPileWaitNs);
        LetGoOfFinished();
    }
    const std::uint64_t ticket = firstTicket + held.size();
    // The first sync ends the scene; the second, with nothing drawn between,
    // is made on the same fence.
    Scene scene;
    scene.kept = gl.fence();
    scene.probe = gl.fence();
    held.push_back(scene);
    LetGoOfFinished();
    return ticket;
}

void SceneFences::WaitFor(std::uint64_t ticket, std::uint64_t timeoutNs) {
    // A ticket no longer held was let go of because a later scene was seen
    // drawn, and scenes are drawn in order.
    if (ticket < firstTicket || ticket - firstTicket >= held.size()) return;
    if (GLsync probe = held[ticket - firstTicket].probe; probe != nullptr) gl.wait(probe, timeoutNs);
    LetGoOfFinished();
}

void SceneFences::LetGoOfFinished() {
    // The newest scene seen drawn stays held: its own last signaller may
    // still hold its lock.
    for (std::size_t i = held.size(); i-- > 1;) {
        if (held[i].probe == nullptr || !gl.signalled(held[i].probe)) continue;
        for (std::size_t k = 0; k < i; ++k) Remove(held[k]);
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(i));
        firstTicket += i;
        return;
    }
}

void SceneFences::Remove(const Scene& scene) {
    if (scene.kept != nullptr) gl.remove(scene.kept);
    if (scene.probe != nullptr) gl.remove(scene.probe);
}

void SceneFences::ReleaseAll() {
    if (held.empty()) return;
    // Once the driver has finished every scene, none of its threads is inside
    // an earlier fence's lock, and the last fence is still the driver's own.
    gl.finish();
    for (const Scene& scene : held) Remove(scene);
    firstTicket += held.size();
    held.clear();
}
