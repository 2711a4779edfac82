#include "outside/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "outside/runtime/errors.h"

namespace rt {
namespace {

int fail(int err, std::string_view path) {
    int code = kFileSystemError;
    std::string why = std::strerror(err);
    if (err == ENOENT || err == ENOTDIR) code = kFileNotFound;
    else if (err == EACCES || err == EPERM) code = kAccessDenied;
    else if (err == ELOOP) code = kAccessDenied, why = "es un enlace simbólico";
    else if (err == EISDIR || err == ENXIO) code = kAccessDenied, why = "no es un archivo común";
    set_error(code, std::to_string(err), why + ": " + std::string(path), path);
    return code;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens without blocking (a FIFO without a writer would wait for ever) and keeps the descriptor
// only when it is a regular file; the test is on the opened file, so nothing can be swapped in.
int open_regular(std::string_view path, int flags, int& fd) {
    const std::string name(path);
    fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno, path);
    struct stat st {};
    const int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
    if (err == 0) return 0;
    ::close(fd);
    fd = -1;
    return fail(err, path);
}

}  // namespace

int read_file(std::string_view path, std::string& bytes, Links links) {
    int raw = -1;
    if (const int rc = open_regular(path, O_RDONLY | (links == Links::Refuse ? O_NOFOLLOW : 0), raw)) return rc;
    Descriptor fd(raw);
    std::string out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, path);
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    bytes = std::move(out);
    clear_error();
    return 0;
}

int write_file(std::string_view path, std::string_view bytes) {
    int raw = -1;
    // No O_TRUNC: what stands at the path is emptied only once it is known to be a regular file.
    if (const int rc = open_regular(path, O_WRONLY | O_CREAT | O_NOFOLLOW, raw)) return rc;
    Descriptor fd(raw);
    if (::ftruncate(fd.get(), 0) != 0) return fail(errno, path);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, path);
        }
        done += static_cast<std::size_t>(n);
    }
    clear_error();
    return 0;
}

}  // namespace rt
