/*
 * Accepts loopback connections on one background thread, reads each request up to the end of its
 * headers, stores its first line and sends a fixed reply. The thread's socket waits also watch a
 * pipe, so a byte written there ends them. One mutex guards the request list and both flags, and
 * one condition variable carries news both ways: arrivals to the test, release or stop to the
 * thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

/// A socket bound to 127.0.0.1 at a port the system picks; `port` gets the port.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then overwrites the address with the port it
    // chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first, because close may change errno before the message is built.
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::string("bind: ") + std::strerror(error));
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string LoopbackAddress(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Mode mode) : mode_(mode) {
    listener_ = BindLoopback(port_);
    // Listening starts before the constructor returns, so a client can connect at once;
    // connections queue while the thread is busy with another.
    if (::listen(listener_, 64) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a held Handle cannot check the flag, miss the notification and
        // then sleep for good.
        stopping_ = true;
    }
    changed_.notify_all();
    const char byte = 0;
    // Nothing reads this byte, so the pipe stays readable and ends the poll in Handle as well as
    // the next one in Serve.
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LoopbackHttpServer::Address() const {
    return LoopbackAddress(port_);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
    std::vector<std::string> targets;
    for (const std::string& line : Requests()) {
        // For "GET /collect?v=1 HTTP/1.1" the first space is at 3 and the last at 16, so 12
        // characters are taken from index 4.
        const std::size_t start = line.find(' ') + 1;
        targets.push_back(line.substr(start, line.rfind(' ') - start));
    }
    return targets;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Checks the count before sleeping, so requests that came earlier count too; the result is
    // false when the limit passes first.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

std::string LoopbackHttpServer::RefusingAddress() {
    // The port is free the moment its socket closes without listening; the system hands out
    // ports in turn, so it stays free for the short life of a test.
    int port = 0;
    ::close(BindLoopback(port));
    return LoopbackAddress(port);
}

void LoopbackHttpServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // An interrupted poll leaves revents at the zeros set above, so the loop falls through to
        // the continue and polls again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Handle(connection);
            ::close(connection);
        }
    }
}

void LoopbackHttpServer::Handle(int connection) {
    std::string received;
    // The headers may arrive in several reads, so bytes gather until the blank line; a client that
    // closes before it is not recorded.
    while (received.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0) {
            return;
        }
        char buffer[4096];
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(received.substr(0, received.find("\r\n")));
        changed_.notify_all();
        if (mode_ == Mode::Hold) {
            // The wait gives up the mutex, so Requests() and Release() still work while a request
            // is held.
            changed_.wait(lock, [&] { return released_ || stopping_; });
            if (stopping_) {
                return;
            }
        }
    }
    static constexpr char kAnswer[] =
        "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // The size minus one leaves out the terminating null, and MSG_NOSIGNAL keeps a client that has
    // already gone from raising SIGPIPE.
    [[maybe_unused]] const ssize_t written =
        ::send(connection, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
}

}  // namespace testing_support
