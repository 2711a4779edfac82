/*
 * Drives serial ports through termios and poll, with time-outs and line texts in the
 * comma-separated form of device-control strings. Com_Abrir enters a port in a process-wide list,
 * and the calls that take a handle look it up there first, so a descriptor opened elsewhere is
 * refused. A line is normally set next with Com_Estado, which also resets the time-outs; reads and
 * writes then work on a copy of the entry, without holding the list's lock while they wait.
 * Failures leave their errno code in a variable of the calling thread, which Com_TextoError turns
 * into words.
 */
#include "core/services/serial_port.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "outside/runtime/text.h"

namespace {

// The time-outs of one handle, in the order their text gives them.
struct Timeouts {
    // Milliseconds; the multipliers count per byte asked for. Left at 0, as after opening, they
    // set no limit.
    unsigned long interval = 0, multiplier = 0, constant = 0, write_multiplier = 0, write_constant = 0;
};

// The handle is the file descriptor itself, widened to long.
struct Port {
    long handle;
    Timeouts timeouts;
    int wake = -1;                 // an event descriptor that an aborting purge signals
    unsigned long aborts = 0;      // purges that aborted the reads so far
};

// The handles in the order they were opened.
struct PortList {
    // Guards the list and the fields of its ports. It is not recursive, so no function may call
    // another that takes it while holding it.
    std::mutex mutex;
    std::vector<Port> ports;
};
// Built on first use, which the language makes safe between threads.
PortList& port_list() {
    static PortList list;
    return list;
}

// Failures set it and successes do not reset it, so it has a meaning only after a call that
// answered failure.
thread_local int last_error = 0;

int fail(int code) {
    last_error = code;
    return code;
}

// The port as it stands when the handle is listed; the handle is then a descriptor of ours.
std::optional<Port> listed_port(long handle) {
    auto& list = port_list();
    std::lock_guard lock(list.mutex);
    for (const Port& p : list.ports)
        if (p.handle == handle) return p;
    fail(EBADF);
    return std::nullopt;
}

// Answers a copy: a later Com_Timeouts does not alter a transfer already under way.
std::optional<Timeouts> listed(long handle) {
    auto p = listed_port(handle);
    if (!p) return std::nullopt;
    return p->timeouts;
}

// True when a purge aborted the reads of the handle since `aborts` was taken.
bool aborted_since(long handle, unsigned long aborts) {
    auto p = listed_port(handle);
    // A handle closed in the meantime counts as aborted too.
    return !p || p->aborts != aborts;
}

constexpr unsigned long kForever = std::numeric_limits<std::uint32_t>::max();
// In the order of Timeouts. A read of 10 bytes gets 150 * 10 + 150 = 1650 ms in all and 100 ms
// between arrivals; a write of 10 gets 2750 ms.
constexpr std::string_view kDefaultTimeouts = "100,150,150,250,250";

struct Speed {
    unsigned baud;
    speed_t code;
};
// Searched both ways: by baud when a text is parsed, by code when a port is read back.
constexpr Speed kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};
// The two-digit speeds of the old device-control texts ("96,N,8,1").
constexpr std::pair<unsigned, unsigned> kShortSpeeds[] = {
    {11, 110}, {15, 150}, {30, 300}, {60, 600}, {12, 1200}, {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200},
};

struct Line {
    Speed speed{};
    char parity = 'N';
    int data_bits = 8;
    bool two_stop = false;   // with 5 data bits: one and a half
    char flow = 0;           // X, P or none
};

// Blanks around the number are allowed; a sign, an empty text or more than 10 digits is refused.
// Ranges are left to the caller.
std::optional<unsigned long> whole_number(std::string_view text) {
    text = rt::trim_left(rt::clip(text));
    if (text.empty() || text.size() > 10) return std::nullopt;
    unsigned long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    return n;
}

// Empty fields are kept, so "9600,,8" gives three and an empty text gives one. The views point
// into the caller's text, which must outlive them.
std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        std::size_t comma = text.find(',');
        out.push_back(rt::trim_left(rt::clip(text.substr(0, comma))));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// 0 for anything but a single character, which the callers take as not valid.
char upper_letter(std::string_view field) {
    if (field.size() != 1) return 0;
    char c = field[0];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "baud,parity,data,stop[,X|,P]" by the device-control rules: known speeds (or their two-digit
// forms), parity N O E M S, 5 to 8 data bits, stop bits 1, 1.5 (with 5 data bits) or 2.
std::optional<Line> parse_line(std::string_view text) {
    auto fields = split_commas(rt::first_chars(rt::clip(text), 255));
    if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
    Line line;
    auto baud = whole_number(fields[0]);
    if (!baud) return std::nullopt;
    // At most one replacement happens, since the full speeds start at 110 and the short forms end
    // at 96. The real speeds 50 and 75 are not short forms and stay.
    for (auto [short_form, full] : kShortSpeeds)
        if (*baud == short_form) baud = full;
    auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds), [&](const Speed& s) { return s.baud == *baud; });
    if (speed == std::end(kSpeeds)) return std::nullopt;
    line.speed = *speed;
    line.parity = upper_letter(fields[1]);
    if (!line.parity || std::string_view("NOEMS").find(line.parity) == std::string_view::npos) return std::nullopt;
    auto data = whole_number(fields[2]);
    if (!data || *data < 5 || *data > 8) return std::nullopt;
    line.data_bits = static_cast<int>(*data);
    // "8,2" and "5,1.5" pass; "5,2" and "8,1.5" are refused.
    if (fields[3] == "1") line.two_stop = false;
    else if (fields[3] == "1.5" && line.data_bits == 5) line.two_stop = true;
    else if (fields[3] == "2" && line.data_bits != 5) line.two_stop = true;
    else return std::nullopt;
    // A fifth field, once there, must name a flow control: the trailing comma of "9600,N,8,1,"
    // makes an empty one and the text is refused.
    if (fields.size() == 5) {
        line.flow = upper_letter(fields[4]);
        if (line.flow != 'X' && line.flow != 'P') return std::nullopt;
    }
    return line;
}

tcflag_t size_flag(int bits) {
    switch (bits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

// Raw bytes both ways, as a device handle reads and writes them.
termios with_line(termios t, const Line& line) {
    // Bits are cleared before any is set, so nothing of the port's former line mixes with the new
    // one.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CREAD turns the receiver on; CLOCAL ignores the modem's carrier line, so a cable without it
    // works.
    t.c_cflag |= CREAD | CLOCAL | size_flag(line.data_bits);
    // CMSPAR makes the parity bit constant: 1 (mark) with PARODD, 0 (space) without.
    switch (line.parity) {
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        case 'E': t.c_cflag |= PARENB; break;
        case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case 'S': t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    if (line.parity != 'N') t.c_iflag |= INPCK;
    if (line.two_stop) t.c_cflag |= CSTOPB;
    if (line.flow == 'X') t.c_iflag |= IXON | IXOFF;
    if (line.flow == 'P') t.c_cflag |= CRTSCTS;
    // A read returns as soon as one byte is there; the time-outs are kept by poll in Com_Leer, not
    // by the driver.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, line.speed.code);
    cfsetospeed(&t, line.speed.code);
    return t;
}

std::string line_text(const termios& t) {
    speed_t code = cfgetospeed(&t);
    auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds), [&](const Speed& s) { return s.code == code; });
    // A speed outside the table reads back as 0.
    std::string out = std::to_string(speed == std::end(kSpeeds) ? 0 : speed->baud) + ",";
    if (!(t.c_cflag & PARENB)) out += "N";
    else if (t.c_cflag & CMSPAR) out += (t.c_cflag & PARODD) ? "M" : "S";
    else out += (t.c_cflag & PARODD) ? "O" : "E";
    int bits = 8;
    switch (t.c_cflag & CSIZE) {
        case CS5: bits = 5; break;
        case CS6: bits = 6; break;
        case CS7: bits = 7; break;
        default: break;
    }
    out += "," + std::to_string(bits) + ",";
    out += !(t.c_cflag & CSTOPB) ? "1" : bits == 5 ? "1.5" : "2";
    // Software flow control counts when both directions have it; a mixed setting gets no fifth
    // field.
    const bool xon = (t.c_iflag & IXON) && (t.c_iflag & IXOFF);
    const bool no_xon = !(t.c_iflag & IXON) && !(t.c_iflag & IXOFF);
    if (xon && !(t.c_cflag & CRTSCTS)) out += ",X";
    else if (no_xon && (t.c_cflag & CRTSCTS)) out += ",P";
    return out;
}

// The settings that must hold after applying a line: a driver may refuse some silently.
bool same_line(const termios& a, const termios& b) {
    // Speed, data bits, parity and stop bits decide; flow control is not compared.
    const tcflag_t kept = CSIZE | PARENB | PARODD | CSTOPB;
    return cfgetospeed(&a) == cfgetospeed(&b) && (a.c_cflag & kept) == (b.c_cflag & kept);
}

// The text reads back to the same values through parse_timeouts, and with five numbers of up to 10
// digits it stays within the 63 characters that Com_Timeouts takes.
std::string timeouts_text(const Timeouts& t) {
    return std::to_string(t.interval) + "," + std::to_string(t.multiplier) + "," + std::to_string(t.constant) + "," +
           std::to_string(t.write_multiplier) + "," + std::to_string(t.write_constant);
}

// A value of a time-outs text, converted as a whole number (leading digits; none counts as 0).
unsigned long timeout_value(std::string_view field) {
    field = rt::trim_left(field);
    unsigned long long n = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        // Capped at every digit, so a long number ends at kForever and cannot overflow. "12ms"
        // gives 12, "-5" gives 0.
        n = std::min<unsigned long long>(n * 10 + static_cast<unsigned>(c - '0'), kForever);
    }
    return static_cast<unsigned long>(n);
}

// The time-outs text's own reading: the first value before the first comma, the next three each
// while it is not empty and a comma follows it, the fifth after the fourth comma.
Timeouts parse_timeouts(std::string_view text) {
    unsigned long v[5] = {0, 0, 0, 0, 0};
    std::size_t comma = text.find(',');
    // A text without any comma leaves all five at 0, even "100".
    if (comma != std::string_view::npos) {
        v[0] = timeout_value(text.substr(0, comma));
        std::string_view rest = text.substr(comma + 1);
        int read = 1;
        for (; read < 4; ++read) {
            std::size_t next = rest.find(',');
            // The values from here on stay 0: "100,150" gives 100 and four zeros, because no comma
            // follows the 150.
            if (next == std::string_view::npos || next == 0) break;
            v[read] = timeout_value(rest.substr(0, next));
            rest.remove_prefix(next + 1);
        }
        // The fifth value is read only when the three before it were.
        if (read == 4) v[4] = timeout_value(rest);
    }
    return {v[0], v[1], v[2], v[3], v[4]};
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, for poll: -1 with none, never below 0.
int left_ms(std::optional<Clock::time_point> deadline) {
    if (!deadline) return -1;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    // A deadline already past gives 0, so poll still looks once without waiting.
    return static_cast<int>(std::clamp<long long>(ms, 0, std::numeric_limits<int>::max()));
}

std::optional<Clock::time_point> deadline_of(unsigned long multiplier, unsigned long constant, std::size_t bytes) {
    // Both at 0 mean no deadline, not one that has already passed.
    if (multiplier == 0 && constant == 0) return std::nullopt;
    unsigned long long ms = static_cast<unsigned long long>(multiplier) * bytes + constant;
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Writes all of it unless the write time-out ends it first; the bytes written.
long write_bytes(long handle, const Timeouts& t, std::string_view bytes) {
    const int fd = static_cast<int>(handle);
    // Fixed once for the whole call, so partial writes and interrupted waits do not extend it.
    auto deadline = deadline_of(t.write_multiplier, t.write_constant, bytes.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, left_ms(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            fail(errno);
            break;
        }
        if (ready == 0) {
            fail(ETIMEDOUT);
            break;
        }
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        // The driver may take a part of the bytes; the loop goes on with the rest.
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

// The user's own character classes; the C library's UTF-8 ones when the environment names none.
locale_t user_ctype() {
    // Chosen once per process and kept to its end. It is null when neither locale can be made, and
    // char_class then finds no classes.
    static locale_t l = [] {
        locale_t own = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        // Another character set is passed over, since the characters to classify are Unicode code
        // points.
        if (own && std::string_view(nl_langinfo_l(CODESET, own)) == "UTF-8") return own;
        if (own) freelocale(own);
        return newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    }();
    return l;
}

// The character's classes as the type-1 bits number them; nullopt when it has none (not a character).
std::optional<unsigned> char_class(char32_t c) {
    locale_t l = user_ctype();
    if (c > 0x10FFFF || !l) return std::nullopt;
    auto w = static_cast<wint_t>(c);
    // Set for every code point in range, so a mask with 0x200 matches them all. 'A' gives 0x381:
    // defined, letter, hexadecimal digit and upper case.
    unsigned bits = 0x200;   // defined
    if (iswupper_l(w, l)) bits |= 0x1;
    if (iswlower_l(w, l)) bits |= 0x2;
    if (iswdigit_l(w, l)) bits |= 0x4;
    if (iswspace_l(w, l)) bits |= 0x8;
    if (iswpunct_l(w, l)) bits |= 0x10;
    if (iswcntrl_l(w, l)) bits |= 0x20;
    if (iswblank_l(w, l)) bits |= 0x40;
    if (iswxdigit_l(w, l)) bits |= 0x80;
    if (iswalpha_l(w, l)) bits |= 0x100;
    return bits;
}

}  // namespace

namespace core {

// Answers the normal form without touching a port: "96,n,8,1" becomes "9600,N,8,1", the form
// line_text gives too.
std::optional<std::string> line_settings(std::string_view text) {
    auto line = parse_line(text);
    if (!line) return std::nullopt;
    std::string out = std::to_string(line->speed.baud) + "," + line->parity + "," + std::to_string(line->data_bits) + ",";
    out += !line->two_stop ? "1" : line->data_bits == 5 ? "1.5" : "2";
    if (line->flow) out += std::string(",") + line->flow;
    return out;
}

// "\\.\COM3:" loses its prefix and colon and becomes "/dev/ttyS2", as COM ports count from 1 and
// ttyS from 0. COM0 and numbers above 256 are taken as plain device names; a name with a slash is
// a path and stays.
std::string serial_device_path(std::string_view name) {
    std::string_view n = rt::trim_left(rt::clip(name));
    if (n.starts_with("\\\\.\\")) n.remove_prefix(4);
    if (n.ends_with(':')) n.remove_suffix(1);
    if (n.size() > 3 && rt::compare_nocase(n.substr(0, 3), "COM") == 0)
        if (auto number = whole_number(n.substr(3)); number && *number >= 1 && *number <= 256)
            return "/dev/ttyS" + std::to_string(*number - 1);
    if (n.find('/') != std::string_view::npos) return std::string(n);
    return "/dev/" + std::string(n);
}

// Answers the bytes that came, also when a failure ends the read. A time-out is no error: `error`
// stays 0 and the text is just shorter than `max`.
std::string Com_Leer(long handle, std::size_t max, int* error) {
    if (error) *error = 0;
    auto port = listed_port(handle);
    if (!port) {
        if (error) *error = EBADF;
        return {};
    }
    const Timeouts* t = &port->timeouts;
    const int fd = static_cast<int>(handle);
    std::string out;
    // An interval of "forever" with no total time-out answers what has come, at once.
    const bool at_once = t->interval == kForever && t->multiplier == 0 && t->constant == 0;
    // The total time is worked out from `max`, not from what arrives. With at_once the deadline
    // has passed from the start, so the loop goes on only while bytes are already waiting.
    auto deadline = at_once ? std::optional(Clock::now()) : deadline_of(t->multiplier, t->constant, max);
    const bool uses_interval = t->interval != 0 && t->interval != kForever;
    auto failed = [&](int code) {
        fail(code);
        if (error) *error = code;
    };
    char buffer[4096];
    while (out.size() < max) {
        int wait = left_ms(deadline);
        // The interval counts from the first byte on: before that, only the total time-out ends
        // the wait.
        if (uses_interval && !out.empty())
            wait = wait < 0 ? static_cast<int>(t->interval) : std::min(wait, static_cast<int>(t->interval));
        // The second descriptor lets Com_Purgar wake a read that is waiting for the port.
        pollfd p[2] = {{fd, POLLIN, 0}, {port->wake, POLLIN, 0}};
        int ready = ::poll(p, port->wake >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            failed(errno);
            break;
        }
        if (ready == 0) break;
        if (p[1].revents & POLLIN) {
            // Takes the signal off the event; otherwise poll would return at once on every round.
            std::uint64_t signalled = 0;
            (void)!::read(port->wake, &signalled, sizeof signalled);
            // A purge from before this read began must not end it.
            if (aborted_since(handle, port->aborts)) {
                failed(ECANCELED);
                break;
            }
            // The signal was an old one and the port has nothing: reading now would block past the
            // time-outs.
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        }
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, max - out.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Poll saw the port ready but no byte came, as after a hang-up: reported as EIO, or the
        // loop would spin.
        if (n <= 0) {
            failed(n < 0 ? errno : EIO);
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::size_t serial_open_count() {
    auto& list = port_list();
    std::lock_guard lock(list.mutex);
    return list.ports.size();
}

}  // namespace core

// Answers the handle, or -1 with the reason in last_error. The device is opened without blocking
// so that a missing carrier cannot hold the call.
long Com_Abrir(std::string_view name) {
    const std::string path = core::serial_device_path(name);
    // Never created: a name that is no device must not leave a file behind.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return -1;
    }
    int why = 0;
    // Three conditions in turn: a terminal device, an exclusive lock that answers EBUSY when
    // taken, and blocking mode restored for the transfers.
    if (!::isatty(fd)) why = ENOTTY;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) why = errno == EWOULDBLOCK ? EBUSY : errno;   // not shared
    else if (int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) why = errno;
    if (why) {
        ::close(fd);
        // `why` was kept apart because close may change errno.
        fail(why);
        return -1;
    }
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        // Recorded before the close below, which may change errno.
        fail(errno);
        ::close(fd);
        return -1;
    }
    auto& list = port_list();
    std::lock_guard lock(list.mutex);
    // The time-outs start at 0, so a read waits without limit until Com_Estado or Com_Timeouts
    // sets them.
    list.ports.push_back({fd, {}, wake, 0});
    return fd;
}

// 1 when closed, 0 when not. With `all` at 1 the handle is ignored and the answer is 1 even for an
// empty list.
int Com_Cerrar(long handle, std::uint8_t all) {
    auto& list = port_list();
    std::lock_guard lock(list.mutex);
    if (all == 1) {
        for (const Port& p : list.ports) {
            ::close(static_cast<int>(p.handle));
            ::close(p.wake);
        }
        list.ports.clear();
        return 1;
    }
    auto it = std::find_if(list.ports.begin(), list.ports.end(), [&](const Port& p) { return p.handle == handle; });
    if (it == list.ports.end()) {
        fail(EBADF);
        return 0;
    }
    // On Linux an interrupted close has released the descriptor all the same, so EINTR counts as
    // closed.
    if (::close(static_cast<int>(handle)) != 0 && errno != EINTR) {
        fail(errno);
        return 0;
    }
    ::close(it->wake);
    // Still under the lock: the system may give the number out again at once, and Com_Abrir can
    // list it only after this entry has gone.
    list.ports.erase(it);
    return 1;
}

// With read_back at 1 answers the port's present line and ignores the text; otherwise applies the
// text. Empty means failure.
std::string Com_Estado(long handle, std::uint8_t read_back, std::string_view text) {
    if (!listed(handle)) return {};
    const int fd = static_cast<int>(handle);
    termios now{};
    if (::tcgetattr(fd, &now) != 0) {
        fail(errno);
        return {};
    }
    if (read_back == 1) return line_text(now);
    auto line = parse_line(text);
    if (!line) {
        fail(EINVAL);
        return {};
    }
    // Every new line brings back the default time-outs, so a caller's own must be set after this
    // call.
    Com_Timeouts(handle, 0, kDefaultTimeouts);
    termios wanted = with_line(now, *line);
    termios applied{};
    // tcsetattr succeeds when it could make any of the changes, so the settings are read back and
    // compared.
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0 || ::tcgetattr(fd, &applied) != 0) {
        fail(errno);
        return {};
    }
    if (!same_line(wanted, applied)) {
        ::tcsetattr(fd, TCSANOW, &now);   // half a line is no line: the port stays as it was
        fail(EINVAL);
        return {};
    }
    // The caller's own spelling comes back, such as "96,N,8,1"; a read-back gives "9600,N,8,1".
    return std::string(rt::clip(text));
}

std::string Com_Timeouts(long handle, std::uint8_t read_back, std::string_view text) {
    auto& list = port_list();
    std::lock_guard lock(list.mutex);
    auto it = std::find_if(list.ports.begin(), list.ports.end(), [&](const Port& p) { return p.handle == handle; });
    if (it == list.ports.end()) {
        fail(EBADF);
        return {};
    }
    if (read_back == 1) return timeouts_text(it->timeouts);
    std::string_view given = rt::first_chars(rt::clip(text), 63);
    // Replaces all five values: those the text does not reach become 0 and do not keep their
    // former setting. Transfers that start later use them.
    it->timeouts = parse_timeouts(given);
    return std::string(given);
}

long Com_Escribir(long handle, std::string_view data, std::uint8_t line_end, long length, long, int) {
    auto t = listed(handle);
    if (!t) return 0;
    // A negative length sends the data without trailing blanks; otherwise blanks count and the
    // length is cut to the data. "AB  " sends 2 bytes with -1 and 4 with 9.
    std::size_t n = length < 0 ? rt::clip(data).size() : std::min(static_cast<std::size_t>(length), data.size());
    long written = write_bytes(handle, *t, data.substr(0, n));
    // After a short write the line end is left out, so the answer stays the count of data bytes
    // sent.
    if (static_cast<std::size_t>(written) < n) return written;
    // Two bytes more, with a time-out of their own; the answer can therefore be greater than
    // `length`.
    if (line_end) written += write_bytes(handle, *t, "\n\f");
    return written;
}

// The bits combine: 0x2 ends waiting reads, 0x4 drops output not yet sent, 0x8 drops input not yet
// read.
void Com_Purgar(long handle, unsigned flags) {
    if (!listed(handle)) return;
    if (flags & 0x2) {
        auto& list = port_list();
        std::lock_guard lock(list.mutex);
        for (Port& p : list.ports)
            if (p.handle == handle) {
                // Counted before the signal and under the lock, so a read that wakes finds the new
                // count. One that starts later takes this count as its base and is not ended by
                // the leftover signal.
                ++p.aborts;
                const std::uint64_t one = 1;
                (void)!::write(p.wake, &one, sizeof one);
            }
    }
    const bool output = flags & 0x4, input = flags & 0x8;
    if (output || input) ::tcflush(static_cast<int>(handle), output && input ? TCIOFLUSH : output ? TCOFLUSH : TCIFLUSH);
}

std::string Com_TextoError(long code, std::uint8_t use_last) {
    if (use_last == 1) code = last_error;
    char buffer[512];
    // The GNU form answers a pointer that need not be `buffer`, so the text is taken from the
    // result.
    std::string text = ::strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    if (text.starts_with("Unknown error")) return {};
    return std::string(rt::first_chars(text, 259));
}

// Removes the characters that have any class of the mask and answers how many are left, in
// characters, not bytes: mask 0x4 turns "A1é2" into "Aé" and answers 2. An empty text or mask
// answers 0 and leaves the destination untouched.
long Com_FiltrarTexto(std::string& destination, unsigned mask, std::string_view text) {
    if (text.empty() || mask == 0) return 0;
    // Gathered apart and moved at the end, so `text` may be a view of the destination itself.
    std::string kept;
    long count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t c = rt::next_char(text, pos);
        auto bits = char_class(c);
        // A character without classes is dropped whatever the mask.
        if (bits && (*bits & mask) == 0) {
            kept.append(text.substr(start, pos - start));
            ++count;
        }
    }
    destination = std::move(kept);
    return count;
}
