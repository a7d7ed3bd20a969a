#pragma once

// The far end of a pseudo-terminal, driven by the test itself.

#include "image/bytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace sendolin::testing {

class RawPty {
  public:
    RawPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        device_ = ptsname(master_);
    }
    ~RawPty() {
        if (master_ >= 0) close(master_);
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    const std::string& device() const { return device_; }
    void put(const Bytes& b) const {
        ASSERT_EQ(write(master_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }
    /// What has arrived, waiting up to `timeout_ms` for the first byte.
    Bytes take(int timeout_ms) const {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return {};
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        return got > 0 ? Bytes(buffer, static_cast<std::size_t>(got)) : Bytes();
    }

  private:
    int master_ = -1;
    std::string device_;
};

} // namespace sendolin::testing
