// Writes a Windows icon file from square pictures, one entry a picture:
// 256-pixel ones as PNG, smaller ones as 32-bit bitmaps with their alpha
// and a transparency mask, which every reader of icons draws as meant.
//
//   suslik-make-ico OUT.ico IN.png...

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::string& out, unsigned value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The picture as an icon's bitmap: a BITMAPINFOHEADER of twice the height
// (colours and mask), the BGRA rows bottom up, then the mask, one bit a
// pixel (1: transparent), each row padded to 32 bits.
std::string bitmapEntry(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskStride = (size + 31) / 32 * 4;
    std::string out;
    put32(out, 40);
    put32(out, std::uint32_t(size));
    put32(out, std::uint32_t(2 * size));
    put16(out, 1);  // planes
    put16(out, 32); // bits a pixel
    put32(out, 0);  // uncompressed
    put32(out, std::uint32_t(size * size * 4 + maskStride * size));
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // resolution, colours
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out += char(qBlue(pixel));
            out += char(qGreen(pixel));
            out += char(qRed(pixel));
            out += char(qAlpha(pixel));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::string row(std::size_t(maskStride), '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[std::size_t(x / 8)] = char(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: suslik-make-ico OUT.ico IN.png...\n", stderr);
        return 2;
    }
    std::vector<int> sizes;
    std::vector<std::string> entries;
    for (int i = 2; i < argc; ++i) {
        const QImage picture(QString::fromLocal8Bit(argv[i]));
        if (picture.isNull() || picture.width() != picture.height() || picture.width() > 256) {
            std::fprintf(stderr, "suslik-make-ico: %s is no square picture of at most 256 pixels\n", argv[i]);
            return 1;
        }
        sizes.push_back(picture.width());
        if (picture.width() == 256) {
            std::ifstream in(argv[i], std::ios::binary);
            entries.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            entries.push_back(bitmapEntry(picture));
        }
    }

    std::string ico;
    put16(ico, 0); // reserved
    put16(ico, 1); // an icon, not a cursor
    put16(ico, unsigned(entries.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const char side = char(sizes[i] == 256 ? 0 : sizes[i]); // 0 stands for 256
        ico += side;
        ico += side;
        ico += char(0); // no palette
        ico += char(0);
        put16(ico, 1);  // planes
        put16(ico, 32); // bits a pixel
        put32(ico, std::uint32_t(entries[i].size()));
        put32(ico, offset);
        offset += std::uint32_t(entries[i].size());
    }
    for (const std::string& entry : entries)
        ico += entry;

    std::ofstream out(argv[1], std::ios::binary);
    out << ico;
    if (!out.flush()) {
        std::fprintf(stderr, "suslik-make-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
