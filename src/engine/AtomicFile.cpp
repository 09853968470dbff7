#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& p, const char* what) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Closes on every path out of a function.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary files of this target that an interrupted write left behind. One younger than a minute
// may belong to another program's write in flight and is left to it.
void RemoveLeftovers(const fs::path& dir, const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code entryEc;
        if (!it->is_regular_file(entryEc) || it->last_write_time(entryEc) > stale || entryEc) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace

bool AtomicFile::EnsureFolder(const fs::path& dir, std::string& error) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    if (dir.has_parent_path() && dir.parent_path() != dir && !EnsureFolder(dir.parent_path(), error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Describe(dir, "cannot create folder");
        return false;
    }
    return true;
}

bool AtomicFile::Write(const fs::path& file, std::string_view bytes, unsigned mode, std::string& error) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!EnsureFolder(dir, error)) return false;
    RemoveLeftovers(dir, file);
    // A fresh, uniquely named temporary file: two processes writing the same file never share
    // one, and a leftover from an interrupted write is never picked up again.
    std::string pattern = file.string() + ".tmp-XXXXXX";
    Fd out(::mkostemp(pattern.data(), O_CLOEXEC));
    const fs::path tmp = pattern;
    if (out.fd < 0) {
        error = Describe(file, "cannot create a temporary file for");
        return false;
    }
    // The umask may have taken bits away; the caller's mode is what it asked for.
    if (::fchmod(out.fd, static_cast<mode_t>(mode)) != 0 || !WriteAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        error = Describe(tmp, "cannot write");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(out.Release()) != 0) {
        error = Describe(tmp, "cannot close");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = Describe(file, "cannot replace");
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder entry is on disk.
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) ::fsync(folder.fd);
    return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& file, bool privateOnly, std::string& error) {
    Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.fd < 0) {
        // ENOTDIR: part of the folder path is a file, so there is no such file either.
        if (errno != ENOENT && errno != ENOTDIR) error = Describe(file, "cannot open");
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        error = Describe(file, "cannot inspect");
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    if (privateOnly) {
        if (st.st_uid != ::geteuid()) {
            error = file.string() + " belongs to another user; refusing to read it";
            return std::nullopt;
        }
        if ((st.st_mode & 077) != 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            error = file.string() + " has mode " + mode +
                    " and may be read by other users; refusing to read it (make it 0600 or remove it)";
            return std::nullopt;
        }
    }
    std::string data;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe(file, "cannot read");
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& file, std::string& error) {
    fs::path target = file;
    target += ".corrupt";
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = file;
        target += ".corrupt." + std::to_string(n);
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = Describe(file, "cannot move aside");
        return std::nullopt;
    }
    return target;
}

}  // namespace engine
