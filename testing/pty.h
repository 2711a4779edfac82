#pragma once
// A pseudo-terminal pair for the tests of what reads or writes a port: the test plays the device
// on one side, and the code under test opens the other by its name.
#include <string>
#include <string_view>

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // The port side's name; empty when no pair could be made.
    const std::string& name() const { return name_; }
    // What the device received so far.
    std::string received() const;
    // Sends bytes as the device; a short write fails the test.
    void send(std::string_view bytes) const;
    // The device goes away: its side closes, and the port's reads fail from then on.
    void hang_up();

private:
    int device_ = -1, port_ = -1;
    std::string name_;
};
