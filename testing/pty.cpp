/*
 * Opens both sides of a pseudo-terminal, talks through the device side and closes what is left at
 * the end.
 */
#include "testing/pty.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

Pty::Pty() {
    char name[256] = {};
    if (::openpty(&device_, &port_, name, nullptr, nullptr) == 0) name_ = name;
}

Pty::~Pty() {
    if (device_ >= 0) ::close(device_);
    if (port_ >= 0) ::close(port_);
}

std::string Pty::received() const {
    std::string out;
    char buffer[256];
    for (;;) {
        pollfd p{device_, POLLIN, 0};
        // A silence of 200 ms ends the read with what has come so far.
        if (::poll(&p, 1, 200) <= 0) return out;
        ssize_t n = ::read(device_, buffer, sizeof buffer);
        if (n <= 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

void Pty::send(std::string_view bytes) const {
    EXPECT_EQ(::write(device_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void Pty::hang_up() {
    if (device_ >= 0) ::close(device_);
    // Set to -1 so that the destructor does not close the same descriptor number again.
    device_ = -1;
}
