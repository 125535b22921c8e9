/*
 * Wraps POSIX IPv4 UDP sockets. Address keeps a sockaddr_in together with a text form and a port,
 * and Socket and UDPSocket open, configure, send and receive, turning failures into small negative
 * codes. A process-wide seam, once installed, takes over every SendTo, and Mutex records the
 * kernel thread id of whoever holds it.
 */
#include "networking/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/Fatal.h"

namespace Networking {

namespace {
// Null until SetDatagramSeam installs one. SendTo reads it on each call, so installing or removing
// a seam applies from the next datagram.
std::atomic<DatagramSeam*> currentSeam{nullptr};

// A would-block, time-out or interrupted call gives -1, which means nothing arrived or try again;
// every other errno gives -2. The callers use -3 for a call that moved zero bytes.
int MapError(int err) {
    if (err == EWOULDBLOCK || err == EAGAIN || err == ETIMEDOUT || err == EINTR) return -1;
    return -2;
}

std::string Dotted(in_addr a) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
}  // namespace

// ---------------------------------------------------------------- Address

Address::Address() {
    // Zeroed first so that sin_zero and any padding copy as zeros.
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
}

// Copies only the family, port and address, and keeps the port as given, in network byte order.
Address::Address(const sockaddr_in& a) : Address() {
    addr.sin_family = a.sin_family;
    addr.sin_port = a.sin_port;
    addr.sin_addr = a.sin_addr;
    text = Dotted(a.sin_addr);
    port = a.sin_port;
}

Address::Address(const std::string& ip, unsigned short p) : Address() { SetAddress(ip, p); }

void Address::SetAddress(const Address& other) {
    addr = other.addr;
    text = other.text;
    port = other.port;
}

// The text keeps the string exactly as given; it is not rebuilt from the parsed address.
void Address::SetAddress(const std::string& ip, unsigned short p) {
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    port = p;
    addr.sin_port = htons(p);
    addr.sin_addr.s_addr = inet_addr(ip.c_str());
    text = ip;
}

// INADDR_ANY lets a bind take every local interface; the text here is a label, not an address.
void Address::SetToAny(unsigned short p) {
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    port = p;
    addr.sin_port = htons(p);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    text = "Any";
}

void Address::SetToBroadcast(unsigned short p) {
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    port = p;
    addr.sin_port = htons(p);
    addr.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    text = "Broadcasting..";
}

// The port comes back in network byte order, and callers use ntohs to print it.
unsigned short Address::GetPort() const { return addr.sin_port; }

std::string Address::GetIP() const { return Dotted(addr.sin_addr); }

// Rebuilds the cached text from the binary address, so it matches again after GetAddr() was
// written directly, as ReceiveFrom does.
const std::string& Address::CalcIP() {
    text = Dotted(addr.sin_addr);
    return text;
}

// ---------------------------------------------------------------- seam

DatagramSeam* SetDatagramSeam(DatagramSeam* seam) { return currentSeam.exchange(seam); }

// Without a source this is a plain sendto. With one, sendmsg carries an IP_PKTINFO control message
// whose ipi_spec_dst chooses the local address the datagram leaves from. MSG_NOSIGNAL keeps a
// failed send from raising SIGPIPE.
long RawSendTo(int handle, const sockaddr_in& to, const char* data, unsigned int len, const in_addr* source) {
    if (!source) return ::sendto(handle, data, len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    iovec part{const_cast<char*>(data), len};
    // CMSG_SPACE sizes the buffer for one in_pktinfo with its padding, and alignas keeps it
    // aligned for the cmsghdr that CMSG_FIRSTHDR places at its start.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = const_cast<sockaddr_in*>(&to);
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &part;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst = *source;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    return ::sendmsg(handle, &msg, MSG_NOSIGNAL);
}

// ---------------------------------------------------------------- Socket

Socket::Socket(const Socket& other)
    : handle(other.handle.load()),
      port(other.port.load()),
      blocking(other.blocking),
      broadcasting(other.broadcasting),
      hasSource(other.hasSource),
      source(other.source) {}

// Copies the descriptor number, not the socket, so both objects then refer to the same open
// descriptor.
Socket& Socket::operator=(const Socket& other) {
    handle = other.handle.load();
    port = other.port.load();
    blocking = other.blocking;
    broadcasting = other.broadcasting;
    hasSource = other.hasSource;
    source = other.source;
    return *this;
}

// SOCK_CLOEXEC keeps the descriptor out of programs started with exec. SO_BROADCAST itself is set
// by SetBroadcasting.
bool Socket::OpenForBroadcasting(unsigned short p) {
    port = p;
    handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    hasSource = false;
    return handle.load() != INVALID;
}

// A closed socket, or any poll error other than EINTR, counts as readable, so the caller goes on
// to its read and meets the failure there. A waitMs of 0 only checks.
bool Socket::Readable(int waitMs) const {
    const int h = handle.load();
    if (h == INVALID) return true;
    pollfd p{h, POLLIN, 0};
    const int r = ::poll(&p, 1, waitMs);
    return r > 0 || (r < 0 && errno != EINTR);
}

// With SO_RCVTIMEO set, a blocking read that times out fails with EAGAIN, which MapError turns
// into -1.
void Socket::SetRecvTimeout(long seconds, long microseconds) {
    timeval tv{seconds, microseconds};
    if (::setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) ShowMessage("Error", "Cannot set timeout");
}

void Socket::SetBlocking(bool block) {
    // The flags are read first so that only O_NONBLOCK changes. When F_GETFL fails, the
    // descriptor's mode is left untouched.
    int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags >= 0) ::fcntl(handle, F_SETFL, block ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
    blocking = block;
}

void Socket::SetBroadcasting(bool broadcast) {
    int on = broadcast ? 1 : 0;
    ::setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    broadcasting = broadcast;
}

bool Socket::SetReuseAddress(bool reuse) {
    int on = reuse ? 1 : 0;
    return ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool Socket::BindSocket(const Address& address) {
    const sockaddr_in& a = address.GetAddr();
    return ::bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// A source of INADDR_ANY means no source: sends then use a plain sendto and the kernel picks the
// local address.
void Socket::SetSendSource(const Address& from) {
    source = from.GetAddr().sin_addr;
    hasSource = source.s_addr != htonl(INADDR_ANY);
}

// ---------------------------------------------------------------- UDPSocket

bool UDPSocket::Open(unsigned short p) {
    // The state is reset to blocking, with no broadcast and no source, before the socket is
    // opened.
    port = p;
    hasSource = false;
    blocking = true;
    broadcasting = false;
    handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle.load() == INVALID) {
        char text[96];
        std::snprintf(text, sizeof text, " * Failed to open port! error: %ld.", long(errno));
        ShowMessage(text, "Network Engine: ");
        return false;
    }
    return true;
}

void UDPSocket::Close() {
    // The exchange makes closing happen once: a second Close, or one racing it on another thread,
    // sees INVALID and does nothing.
    int h = handle.exchange(INVALID);
    if (h != INVALID) ::close(h);
}

// Without an address, send works only on a socket fixed to its peer by Associate.
int UDPSocket::Send(const char* data, unsigned int len) {
    long n = ::send(handle, data, len, MSG_NOSIGNAL);
    if (n < 0) return MapError(errno);
    if (n == 0) return -3;
    return int(n);
}

int UDPSocket::Receive(char* buf, unsigned int len) {
    long n = ::recv(handle, buf, len, 0);
    if (n < 0) return MapError(errno);
    if (n == 0) return -3;
    return int(n);
}

int UDPSocket::SendTo(const Address& to, const char* data, unsigned int len) {
    const in_addr* from = hasSource ? &source : nullptr;
    // When a seam is set it gets the same arguments the raw send would. A negative answer from
    // either is mapped through errno in the same way.
    DatagramSeam* seam = currentSeam.load();
    long n =
        seam ? seam->SendTo(handle, to.GetAddr(), data, len, from) : RawSendTo(handle, to.GetAddr(), data, len, from);
    if (n < 0) return MapError(errno);
    if (n == 0) return -3;
    return int(n);
}

// Answers the length read. It answers -1 when nothing came in time or the datagram was empty or
// too large, -2 for a closed or invalid handle, and -3 when the wait itself failed.
int UDPSocket::ReceiveFrom(Address& from, char* buf, unsigned int len, int waitMs) {
    int h = handle;
    if (h == INVALID) return -2;
    if (waitMs != WAIT_INFINITE) {
        pollfd p{h, POLLIN, 0};
        int r = ::poll(&p, 1, waitMs);
        if (r == 0) return -1;
        if (r < 0) return errno == EINTR ? -1 : -3;
        // POLLNVAL means the descriptor was closed after its number was loaded.
        if (p.revents & POLLNVAL) return -2;
    }
    sockaddr_in a{};
    socklen_t alen = sizeof a;
    // MSG_TRUNC answers the datagram's real length, so one too large for the
    // buffer is seen and dropped rather than read cut short. After a wait
    // the read never waits: another thread reading the socket may have
    // taken the datagram the wait saw.
    const int flags = MSG_TRUNC | (waitMs != WAIT_INFINITE ? MSG_DONTWAIT : 0);
    long n = ::recvfrom(h, buf, len, flags, reinterpret_cast<sockaddr*>(&a), &alen);
    if (n < 0) return MapError(errno);
    // The sender is recorded even for a datagram that is then dropped, and the socket's port field
    // takes the sender's port in network order.
    from.GetAddr() = a;
    from.CalcIP();
    port = a.sin_port;
    // With a 64-byte buffer, a 100-byte datagram fills all 64 bytes but n is 100, so the call
    // answers -1.
    if (n == 0 || static_cast<unsigned long>(n) > len) return -1;
    return int(n);
}

// Sends the 4-byte word 1 and waits up to 2000 ms for a reply of up to 64 bytes from anyone. A
// send failure of -2 or -3 returns at once, while -1 still goes on to the wait.
int UDPSocket::Connect(Address& to) {
    std::uint32_t hello = 1;
    int r = SendTo(to, reinterpret_cast<const char*>(&hello), 4);
    if (r == -2 || r == -3) return r;
    char reply[64];
    Address from;
    r = ReceiveFrom(from, reply, sizeof reply, 2000);
    return r;
}

bool UDPSocket::Associate(const Address& to) {
    const sockaddr_in& a = to.GetAddr();
    // Connecting a UDP socket fixes its peer, so that Send and Receive work without an address and
    // only that peer's datagrams are read.
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        char text[96];
        std::snprintf(text, sizeof text, " * Failed to Associate! error: %ld.", long(errno));
        ShowMessage(text, "Network Engine: ");
        return false;
    }
    return true;
}

// Waits up to 1000 ms on this socket for a 4-byte word, then connects a newly opened socket to its
// sender. An odd word, such as Connect's 1, gets 3 on the new socket, and the caller then owns
// that socket. Any other word gets 8 and the answer null, as do a failed open, wait or
// association.
Socket* UDPSocket::Accept(Address& from) {
    auto* s = new UDPSocket();
    if (!s->Open(port)) {
        delete s;
        return nullptr;
    }
    std::uint32_t word = 0;
    int r = ReceiveFrom(from, reinterpret_cast<char*>(&word), 4, 1000);
    if (r < 0 || !s->Associate(from)) {
        s->Close();
        delete s;
        return nullptr;
    }
    if (word & 1) {
        std::uint32_t three = 3;
        s->Send(reinterpret_cast<const char*>(&three), 4);
        return s;
    }
    std::uint32_t eight = 8;
    s->Send(reinterpret_cast<const char*>(&eight), 4);
    s->Close();
    delete s;
    return nullptr;
}

// ---------------------------------------------------------------- Mutex

void Mutex::Enter() const {
    section.lock();
    // The holder is written only after the lock is taken and cleared before it is let go, so while
    // the lock is held it names the holding thread.
    holder = long(::syscall(SYS_gettid));
}

void Mutex::Leave() const {
    holder = -1;
    section.unlock();
}

}  // namespace Networking
