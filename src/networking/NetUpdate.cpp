// The per-frame update: received messages, sync points, the bytes-per-second
// meter, discovery, the server's ping and flow control, time-outs, resends and
// the connect retry, and last the sending of every waiting pack.
#include <algorithm>

#include "framework/Time.h"
#include "networking/Messages.h"
#include "networking/NetEngine.h"

namespace Networking {

void NetEngine::Update(unsigned int ms) {
    frameTime = ms;
    ExecuteMessages();
    UpdateSyncEvents();
    CalcBPS();
    BroadcastServer();
    UpdateServer();
    UpdateClients();
    ListenForServer();
    SendAllMessages();
}

// ---------------------------------------------------------------- sync points

void NetEngine::AddSyncEvent(const std::string& name, const std::string& eventName, int timeLeft) {
    syncPoints.Add(name, eventName, timeLeft);
}

void NetEngine::AddHandOverPoint(const std::string& name, const std::string& eventName, int timeLeft) {
    syncPoints.AddHandOver(name, eventName, timeLeft);
}

void NetEngine::SendSync(const std::string& name) {
    if (IsServer()) {
        SetSync(name, 0);
        return;
    }
    if (IsClient()) {
        NetMessage::MSG_Sync sync(name);
        PrivateSendNetMessage(sync, true, false);
    }
}

void NetEngine::SetSync(const std::string& name, unsigned int id) { syncPoints.Arrive(name, id); }

// One point completes an update, and one runs out of time.
void NetEngine::UpdateSyncEvents() {
    if (const auto complete = syncPoints.TakeComplete(GetClientList()); complete && raiseEvent) raiseEvent(*complete);
    const auto late = syncPoints.TakeLate(frameTime);
    if (!late || !late->handOver) return;
    for (unsigned int id : GetClientList())
        if (id != 0 && std::find(late->arrived.begin(), late->arrived.end(), id) == late->arrived.end()) KillClient(id);
    if (raiseEvent) raiseEvent(late->eventName);
}

// ---------------------------------------------------------------- meter and ping

void NetEngine::CalcBPS() { meter.Read(IsServer()); }

std::uint16_t NetEngine::NewPing() {
    std::uint16_t n = static_cast<std::uint16_t>(pingNumber.load() + 1);
    pingSentTime = TimeGetTime();
    pingNumber = n;
    return n;
}

void NetEngine::SendPing() {
    PrivateNetMessage::PMSG_Ping ping(NewPing());
    SendNetMessageNow(ping);
}

void NetEngine::SendKeepAlive() {
    SendPing();
    SendAllMessages();
}

void NetEngine::UpdateServer() {
    if (!IsServer()) return;
    pingTimer += int(frameTime);
    if (pingTimer > 200) {
        pingTimer = 0;
        SendPing();
        for (unsigned int i = 1; i <= config.maxClients; ++i) {
            unsigned int rtt;
            {
                std::lock_guard hold(slots[i].lock);
                if (!slots[i].inUse) continue;
                rtt = slots[i].rtt;
            }
            PrivateNetMessage::PMSG_SetRTT message(rtt);
            PrivateSendNetMessageToClient(static_cast<unsigned char>(i), message, false, false);
        }
    }
    meter.SteerFlow(frameTime, config.sendBudget);
}

// ---------------------------------------------------------------- time-outs

// A peer is timed out after the time-out of silence, measured on the clock
// from the last datagram the receiving side heard from it: neither a slow
// frame nor a slow game thread counts against a peer whose datagrams arrive.
std::int32_t NetEngine::Silence(const PeerSlot& slot) {
    return static_cast<std::int32_t>(TimeGetTime() - slot.lastHeard.load());
}

bool NetEngine::TimedOut(PeerSlot& slot) {
    slot.timeLeft = config.timeOut - std::max(Silence(slot), 0);
    return slot.timeLeft < 0;
}

// Nor does a receive thread that got no processor: the datagrams it has not
// read wait on the game socket, and before a peer is called silent they are
// read here, through the receiving side's own path and lock. A proven
// datagram of the peer makes it heard; a stranger's proves nothing, so a
// flood of them keeps no silent peer. The work is bounded: a socket flooded
// faster than it is read cannot hold the frame, and a silent peer is dropped
// at the same update as without the look.
void NetEngine::HearWhatWaits() {
    bool silent = false;
    for (unsigned int i = 0; i <= config.maxClients && !silent; ++i) {
        std::lock_guard hold(slots[i].lock);
        silent = slots[i].inUse && Silence(slots[i]) > config.timeOut;
    }
    if (silent) DrainReceive(READ_BEFORE_SILENCE);
}

void NetEngine::UpdateClients() {
    HearWhatWaits();
    if (!hosting.load() && numClients.load() == 0)
        UpdateServerLink();
    else
        UpdateClientSlots();
}

void NetEngine::UpdateServerLink() {
    bool timedOut = false;
    bool retry = false;
    {
        PeerSlot& server = slots[0];
        std::lock_guard hold(server.lock);
        if (server.inUse) {
            meter.SetAverageRtt(server.rtt);
            if (TimedOut(server)) {
                timedOut = true;  // dropped below, once the slot's lock is released
            } else {
                ResendDue(server);
                // Until the server gives an id the connection words go
                // again now and then: a lost word, or a server that was
                // full, must not leave the client waiting for nothing.
                if (server.connecting) {
                    connectRetryTimer -= int(frameTime);
                    retry = connectRetryTimer <= 0;
                }
            }
        } else if (server.connecting) {
            connectRetryTimer -= int(frameTime);
            retry = connectRetryTimer <= 0;
        }
    }
    if (timedOut) {
        Disconnect();
        if (onKillServer) onKillServer();
    } else if (retry) {
        SendConnectMessage();
    }
}

void NetEngine::UpdateClientSlots() {
    unsigned int live = 0, counted = 0, rttSum = 0;
    std::vector<unsigned char> announced, killed;
    for (unsigned int i = 1; i <= config.maxClients; ++i) {
        PeerSlot& slot = slots[i];
        std::lock_guard hold(slot.lock);
        if (!slot.inUse) continue;
        ++counted;
        rttSum += slot.rtt;
        if (!TimedOut(slot)) {
            ++live;
            if (slot.isNew && !slot.connecting) {
                slot.isNew = false;
                mostRecentClient = static_cast<unsigned char>(i);
                announced.push_back(static_cast<unsigned char>(i));
            }
            ResendDue(slot);
        } else {
            slot.Kill();
            killed.push_back(static_cast<unsigned char>(i));
        }
    }
    numClients = static_cast<unsigned char>(live);
    if (counted > 0) meter.SetAverageRtt(rttSum / counted);
    // Game code is called back only after every slot lock is released.
    for (unsigned char id : announced) {
        Log("** New client with ID %d\n", int(id));
        if (onNewClient) onNewClient(static_cast<char>(id));
    }
    for (unsigned char id : killed) {
        Log("** Killing client with ID %d\n", int(id));
        if (onKillClient) onKillClient(static_cast<char>(id));
    }
    if (live == 0 && !hosting.load()) Disconnect();
}

}  // namespace Networking
