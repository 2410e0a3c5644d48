#pragma once
// Serial transport used by the meter link and the upgrader: one small interface, a POSIX termios
// implementation, and the list of ports present on the system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fm {

// Line settings the protocols use. Always 8 data bits, no parity, 1 stop bit, no flow control in
// either direction, DTR and RTS held inactive.
struct SerialSettings {
    int baud = 38400;
    int interCharTimeoutMs = 500; // read(): longest gap between two bytes of one read
    int totalTimeoutMs = 500;     // read(): longest time for one whole read
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual void setName(const std::string& name) = 0;
    virtual const std::string& name() const = 0;
    // Opening an open port does nothing and succeeds.
    virtual bool open() = 0;
    // False when the system reported an error while closing (the port is closed anyway).
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool configure(const SerialSettings& settings) = 0;
    // Drops whatever is waiting to be read and whatever is not yet sent.
    virtual void clearBuffers() = 0;
    // Returns the number of bytes written (short on error).
    virtual size_t write(const uint8_t* data, size_t count) = 0;
    size_t write(const std::string& text) {
        return write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // Never blocks: what has arrived, up to max bytes.
    virtual size_t readAvailable(uint8_t* buffer, size_t max) = 0;
    virtual size_t bytesWaiting() = 0;
    // Waits at most timeoutMs for something to read. False when nothing arrived (also on a dead
    // line: the wait then still lasts its time, so callers never spin).
    virtual bool waitReadable(int timeoutMs) = 0;
    // Blocking read of count bytes within the configured time-outs; returns how many arrived.
    virtual size_t read(uint8_t* buffer, size_t count) = 0;
    // Last error as text (empty when none).
    virtual std::string lastError() const = 0;
    // True once the line is gone: the other end hung up (a pseudo-terminal's device closed, an
    // adapter pulled) or a write failed. Nothing more will arrive; opening the port again clears it.
    virtual bool lineLost() const { return false; }
};

class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort() = default;
    explicit PosixSerialPort(std::string name) : name_(std::move(name)) {}
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    void setName(const std::string& name) override { name_ = name; }
    const std::string& name() const override { return name_; }
    bool open() override;
    bool close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool configure(const SerialSettings& settings) override;
    void clearBuffers() override;
    size_t write(const uint8_t* data, size_t count) override;
    using SerialPort::write;
    size_t readAvailable(uint8_t* buffer, size_t max) override;
    size_t bytesWaiting() override;
    bool waitReadable(int timeoutMs) override;
    size_t read(uint8_t* buffer, size_t count) override;
    std::string lastError() const override { return error_; }
    bool lineLost() const override { return lost_; }
    int fd() const { return fd_; }

private:
    bool apply();
    std::string name_;
    int fd_ = -1;
    SerialSettings settings_;
    std::string error_;
    bool lost_ = false;
};

// Puts an open terminal into the raw 8N1 mode the protocols use, no flow control, at the given
// baud rate; DTR and RTS are dropped where the device has them (a pseudo-terminal has not: that is
// not an error). Returns false with errno set when the terminal refuses the settings.
bool makeRawSerial(int fd, int baud);

// Device paths of the serial ports present (from /sys/class/tty), sorted, plus the configured path
// when it exists and is not listed yet (a USB adapter under another name, a pseudo-terminal).
std::vector<std::string> listSerialPorts(const std::string& configuredPath = std::string());

} // namespace fm
