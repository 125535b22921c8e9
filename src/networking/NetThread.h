#pragma once
// The engine's receive thread: a numbered thread object (ids count up from 0
// over the whole process) that runs one body until told to stop.
#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>

namespace Networking {

class BaseThread {
public:
    BaseThread();
    BaseThread(const BaseThread& other) : id(other.id) {}
    BaseThread& operator=(const BaseThread& other) {
        id = other.id;
        return *this;
    }
    virtual ~BaseThread() = default;
    virtual bool IsRunning() const = 0;
    virtual void Stop(bool wait) = 0;
    bool operator==(const BaseThread& other) const { return id == other.id; }
    int Id() const { return id; }

private:
    int id;
};

template <class Param>
class Thread : public BaseThread {
public:
    using Body = void (*)(Param, const std::atomic<bool>& stop);
    explicit Thread(Body body) : body(body) {}
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() override { Stop(true); }

    static_assert(std::is_reference_v<Param>, "the thread keeps a reference to what it runs on");

    // Starts the body unless it runs already.
    void Start(Param param) {
        if (worker.joinable()) {
            if (running.load()) return;
            worker.join();  // the body ended on its own (its socket failed)
        }
        stopFlag = false;
        running = true;
        worker = std::thread([this, target = std::ref(param)]() { Run(target); });
    }
    bool IsRunning() const override { return running.load(); }
    // Sets the stop flag; with wait, waits for the body to return (the body
    // looks at the flag at least every few milliseconds).
    void Stop(bool wait) override {
        stopFlag = true;
        if (wait && worker.joinable()) worker.join();
    }

private:
    void Run(Param param) {
        body(param, stopFlag);
        running = false;
    }
    Body body;
    std::thread worker;
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> running{false};
};

}  // namespace Networking
