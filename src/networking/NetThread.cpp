/*
 * Each BaseThread takes the next process-wide id, starting from 0.
 */
#include "networking/NetThread.h"

namespace Networking {

namespace {
std::atomic<int> threadCounter{-1};
}  // namespace

BaseThread::BaseThread() : id(++threadCounter) {}

}  // namespace Networking
