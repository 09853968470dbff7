/*
 * Builds a whole PNG in memory and then puts it on disk. Encode turns the pixels into raw
 * scanlines, wraps those in a zlib stream and hands the stream to Chunk, which adds the length and
 * checksum that PNG asks for. Two checksums are at work: Adler-32 covers the raw scanlines inside
 * the zlib stream, CRC-32 covers each chunk around it. Save checks the picture size before calling
 * Encode, which indexes the pixels without checking.
 */
#include "platform/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

// Each entry is the CRC of one byte value, worked out bit by bit with the reflected polynomial, so
// Crc32 can go a byte at a time. The static local is built once, on first use.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Most significant byte first, as PNG and the Adler-32 trailer need: 720 (0x2D0) becomes 00 00 02
// D0.
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data only, while the CRC covers the four type letters and the data; that
// is why the two are joined in one body first.
void Chunk(std::string& out, const char type[5], const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    Put32(out, PngWriter::Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

}  // namespace

// The XOR on entry undoes the one on exit, so passing an earlier result as `crc` continues the sum
// over the next piece of data.
std::uint32_t PngWriter::Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc) {
    const auto& t = CrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = t[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Two sums modulo 65521, the low half of bytes and the high half of running totals. From the start
// value 1, the single byte 97 gives a = 98 and b = 98, so 0x00620062.
std::uint32_t PngWriter::Adler32(const unsigned char* data, std::size_t size, std::uint32_t adler) {
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::string PngWriter::Encode(int width, int height, const std::vector<std::uint32_t>& argb) {
    // Raw scanlines: a filter byte (0, none) and RGBA bytes per row.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
            raw.push_back(static_cast<char>((p >> 24) & 0xFF));
        }
    }
    // The zlib stream: header, stored blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::string z;
    z.push_back(static_cast<char>(0x78));
    z.push_back(static_cast<char>(0x01));
    std::size_t pos = 0;
    // Runs at least once, so empty data still gets a final block. 70000 raw bytes give a block of
    // 65535 and a last one of 4465.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        z.push_back(static_cast<char>(last ? 1 : 0));
        // A stored block carries its length and the complement of it, both low byte first: length
        // 5 is written 05 00 FA FF.
        z.push_back(static_cast<char>(len & 0xFF));
        z.push_back(static_cast<char>((len >> 8) & 0xFF));
        z.push_back(static_cast<char>(~len & 0xFF));
        z.push_back(static_cast<char>((~len >> 8) & 0xFF));
        z.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    Put32(z, Adler32(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(width));
    Put32(ihdr, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end the string early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

bool PngWriter::Save(const std::filesystem::path& path, int width, int height, const std::vector<std::uint32_t>& argb,
                     std::string& error) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "picture size does not match its pixels";
        return false;
    }
    const std::string bytes = Encode(width, height, argb);
    // The temporary file sits beside the target, so the rename stays within one directory.
    std::filesystem::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state tested
        // next. The enclosing block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + tmp.string();
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot move the picture to " + path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
