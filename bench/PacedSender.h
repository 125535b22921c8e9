#pragma once
// A flood for the network benchmarks: datagrams from a socket of its own on a
// loopback address to a target, at a fixed rate, on a thread of its own,
// until it is ended, a count or a time is reached. Each datagram is made and
// sent by the caller's function (given the socket, the target and the
// datagram's number). Everything stays on 127.0.0.0/8.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace bench {

class PacedSender {
public:
    using Send = std::function<void(int fd, const sockaddr_in& to, long n)>;
    PacedSender(const std::string& from, const std::string& to, unsigned short port, int rate, long limit,
                double seconds, Send send)
        : send(std::move(send)), rate(rate), limit(limit), seconds(seconds) {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = inet_addr(from.c_str());
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = inet_addr(to.c_str());
        worker = std::thread([this] { Run(); });
    }
    ~PacedSender() {
        stop = true;
        worker.join();
        ::close(fd);
    }
    PacedSender(const PacedSender&) = delete;
    PacedSender& operator=(const PacedSender&) = delete;
    long Sent() const { return sent.load(); }

private:
    void Run() {
        const auto start = std::chrono::steady_clock::now();
        long n = 0;
        while (!stop.load() && n < limit) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > seconds) break;
            if (double(n) > elapsed * rate) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            send(fd, target, n);
            sent = ++n;
        }
    }
    Send send;
    int rate;
    long limit;
    double seconds;
    int fd = -1;
    sockaddr_in target{};
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread worker;
};

}  // namespace bench
